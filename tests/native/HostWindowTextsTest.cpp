// The window's words and its kept state, natively: the title with its mark
// for unsaved changes, the selection's counts in the status line, in each
// language, the choice of the language, and the
// file of what lasts between sessions read back, with its bad lines left at
// their defaults.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "host/program/HostWindowSettings.h"
#include "host/program/HostWindowTexts.h"

namespace {

TEST(HostWindowTexts, TitleNamesTheSceneFileAndMarksUnsavedChanges) {
    // clang-format off
    const struct { const HostWords* words; const char* path; bool dirty; const char* title; } cases[] = {
        {&kHostWordsEn, "",                          false, "untitled - Vossimer host"},
        {&kHostWordsEn, "",                          true,  "* untitled - Vossimer host"},
        {&kHostWordsEn, "Z:\\home\\me\\cube.json",   false, "cube.json - Vossimer host"},
        {&kHostWordsEn, "/home/me/scenes/two.obj",   true,  "* two.obj - Vossimer host"},
        {&kHostWordsEn, "plain.json",                false, "plain.json - Vossimer host"},
        {&kHostWordsJa, "",                          true,  "* 無題 - Vossimerホスト"},
        {&kHostWordsJa, "/home/me/cube.json",        false, "cube.json - Vossimerホスト"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The title takes the part of the path after its last slash or backslash, so a Windows
        // path and a Unix path to cube.json give the same name. An empty path gives the language's
        // word for an untitled scene, and the mark for unsaved changes goes in front of the name.
        EXPECT_EQ(WindowTitleText(*c.words, c.path, c.dirty), c.title) << c.path << " " << c.dirty;
    }
}

TEST(HostWindowTexts, SelectionStatusCountsWhatIsSelectedInTheKind) {
    // The kind chooses the opening words alone: with vertices as the kind, `many` still lists its
    // line and two faces. Counts of zero are left out, and English takes the singular for 1.
    SelectionCounts none;
    SelectionCounts one;
    one.faces = 1;
    SelectionCounts many;
    many.vertices = 4;
    many.lines = 1;
    many.faces = 2;
    // clang-format off
    const struct { const HostWords* words; SelectionKind kind; SelectionCounts counts; const char* status; } cases[] = {
        {&kHostWordsEn, kSelectLines,    none, "select lines: nothing selected"},
        {&kHostWordsEn, kSelectFaces,    one,  "select faces: 1 face"},
        {&kHostWordsEn, kSelectVertices, many, "select vertices: 4 vertices, 1 line, 2 faces"},
        {&kHostWordsJa, kSelectLines,    none, "辺を選択: 何も選択されていません"},
        {&kHostWordsJa, kSelectVertices, many, "頂点を選択: 頂点 4、辺 1、面 2"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(SelectionStatusText(*c.words, c.kind, c.counts), c.status) << c.status;
    // The time is rounded to the nearest millisecond: 12.4 gives 12 and 12.6 gives 13.
    EXPECT_EQ(FrameStatusText(kHostWordsEn, 12.4), "frame 12 ms");
    EXPECT_EQ(FrameStatusText(kHostWordsJa, 12.6), "描画 13 ms");
}

TEST(HostWords, TheEditionOrTheInterfaceVersionChoosesTheLanguage) {
    // clang-format off
    const struct { const char* edition; unsigned int version; HostLanguage language; } cases[] = {
        {"ja", 0x311,                     kHostJapanese},
        {"en", kJapaneseInterfaceVersion, kHostEnglish},
        {"",   kJapaneseInterfaceVersion, kHostJapanese},
        {"",   0x311,                     kHostEnglish},
        {"",   0,                         kHostEnglish},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A named edition wins over the interface version, which decides only when the edition is
        // empty. So "en" stays English even with the Japanese version number.
        EXPECT_EQ(HostLanguageOf(c.edition, c.version), c.language) << "edition '" << c.edition << "', " << c.version;
    }
    // The %s inside the first value must go out as it is. If the result were searched again from
    // the start, "denied" would land in the file name and the last %s would stay.
    EXPECT_EQ(FilledText("cannot write %s: %s", "a%s.json", "denied"), "cannot write a%s.json: denied")
        << "what fills a text is not looked into";
    EXPECT_EQ(FilledText("%s への変更を保存しますか？", "cube.json"), "cube.json への変更を保存しますか？");
}

TEST(HostWords, EveryTextOfBothLanguagesIsGiven) {
    // The tables are aggregates of text pointers: a text left out of one would be null.
    for (const HostWords* words : {&kHostWordsEn, &kHostWordsJa}) {
        // This reads the structure as an array of pointers, which holds as long as each member
        // before `caption` is a const char*. A text added there is checked with no change here; a
        // member of another type has to come after `caption`.
        const char* const* texts = reinterpret_cast<const char* const*>(words);
        const size_t count = offsetof(HostWords, caption) / sizeof(const char*);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(texts[i] && *texts[i]) << (words == &kHostWordsEn ? "en" : "ja") << " text " << i;
        }
        // The caption words are behind a pointer in a structure of their own and are named one by
        // one, so a new one has to be added to this list to be checked.
        const CaptionWords& caption = *words->caption;
        for (const char* text : {caption.noCurrentObject, caption.currentObject, caption.scaling, caption.rotation,
                                 caption.translation, caption.result, caption.box}) {
            EXPECT_TRUE(text && *text) << "a caption word";
        }
    }
}

TEST(HostWindowSettings, KeptStateReadsBackAndIgnoresWhatIsOutOfRange) {
    OrbitView view;
    view.azimuth = 12.5;
    view.elevation = -40.0;
    view.target = RenderVector{1.0, 2.0, 3.0};
    view.scale = 80.0;
    const KeptWindowState kept = ParseKeptWindowState(KeptWindowStateText(1000, 700, "Z:\\tmp\\cube.json", view));
    EXPECT_EQ(kept.width, 1000);
    EXPECT_EQ(kept.height, 700);
    EXPECT_EQ(kept.scene, "Z:\\tmp\\cube.json");
    ASSERT_TRUE(kept.hasView);
    // Comparing the texts compares the views to the digits that are written.
    EXPECT_EQ(OrbitViewText(kept.view), OrbitViewText(view));

    // clang-format off
    const char* const refused[] = {"size 100 700\n", "size 1000 100\n", "size 20000 700\n", "size wide\n",
                                   "view nonsense\n", ""};
    // clang-format on
    for (const char* text : refused) {
        // A bad size line resets both numbers: "size 100 700" gives 900 by 640 and does not keep
        // the 700. Empty text gives the same defaults.
        const KeptWindowState fallback = ParseKeptWindowState(text);
        EXPECT_EQ(fallback.width, 900) << text;
        EXPECT_EQ(fallback.height, 640) << text;
        EXPECT_FALSE(fallback.hasView) << text;
    }
}

}  // namespace
