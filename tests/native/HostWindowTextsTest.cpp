// The window's words and its kept state, natively: the title with its mark
// for unsaved changes, the selection's counts in the status line, and the
// file of what lasts between sessions read back, with its bad lines left at
// their defaults.
#include <gtest/gtest.h>

#include <string>

#include "host/program/HostWindowSettings.h"
#include "host/program/HostWindowTexts.h"

namespace {

TEST(HostWindowTexts, TitleNamesTheSceneFileAndMarksUnsavedChanges) {
    // clang-format off
    const struct { const char* path; bool dirty; const char* title; } cases[] = {
        {"",                          false, "untitled - Vossimer host"},
        {"",                          true,  "* untitled - Vossimer host"},
        {"Z:\\home\\me\\cube.json",   false, "cube.json - Vossimer host"},
        {"/home/me/scenes/two.obj",   true,  "* two.obj - Vossimer host"},
        {"plain.json",                false, "plain.json - Vossimer host"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(WindowTitleText(c.path, c.dirty), c.title) << c.path << " " << c.dirty;
}

TEST(HostWindowTexts, SelectionStatusCountsWhatIsSelectedInTheKind) {
    SelectionCounts none;
    EXPECT_EQ(SelectionStatusText(kSelectLines, none), "select lines: nothing selected");
    SelectionCounts one;
    one.faces = 1;
    EXPECT_EQ(SelectionStatusText(kSelectFaces, one), "select faces: 1 face");
    SelectionCounts many;
    many.vertices = 4;
    many.lines = 1;
    many.faces = 2;
    EXPECT_EQ(SelectionStatusText(kSelectVertices, many), "select vertices: 4 vertices, 1 line, 2 faces");
    EXPECT_EQ(FrameStatusText(12.4), "frame 12 ms");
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
    EXPECT_EQ(OrbitViewText(kept.view), OrbitViewText(view));

    // clang-format off
    const char* const refused[] = {"size 100 700\n", "size 1000 100\n", "size 20000 700\n", "size wide\n",
                                   "view nonsense\n", ""};
    // clang-format on
    for (const char* text : refused) {
        const KeptWindowState fallback = ParseKeptWindowState(text);
        EXPECT_EQ(fallback.width, 900) << text;
        EXPECT_EQ(fallback.height, 640) << text;
        EXPECT_FALSE(fallback.hasView) << text;
    }
}

}  // namespace
