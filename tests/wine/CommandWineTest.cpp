// The three commands through the real DLL of each edition under Wine: the
// boxes as the windows show them in Unicode, and the document afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/session/HostSession.h"
#include "tests/wine/WineHost.h"

namespace {

// The texts one edition shows, UTF-8.
struct EditionTexts {
    // kEditions fills this struct by position, so a field added, removed or moved here needs the
    // same change in both of its rows. The string also names the edition to RunWineMenuOnDocument.
    const char* edition;
    const char* caption;
    // The tests' case tables pick this and the other message fields through pointers to members,
    // so one table of cases serves both editions.
    const char* noSelect;
    const char* deficientSelect;
    const char* sameCoordinates;
    const char* manySelect;
    const char* done;
    const char* question;
    const char* centerAndObjectMoved;
    const char* centerMoved;
};

// clang-format off
const EditionTexts kEditions[] = {
    {"en", "Local Vossimer", "No select", "Deficient select", "Same coordinates", "Many select ", "Done",
     "Move local center.\n object too?", "Local center & \n object moved.", "Local center moved."},
    {"ja", "ローカルVossimer", "何も選択されていません", "頂点が1つしか選択されていません", "2点が同一箇所にあります。",
     "選択箇所が多すぎます。", "ローカル座標を設定しました。", "ローカル座標の中心を移動します。\nオブジェクトも移動させますか？",
     "ローカル座標の中心 および\nオブジェクトを移動しました。", "ローカル座標の中心のみ移動しました。"},
};
// clang-format on

// A document of one top-level object with the given vertices and faces.
HostDocument OneObject(std::vector<Point3> vertices, std::vector<std::vector<int>> faces = {}) {
    // The vectors come in by value and are moved on, so a caller's temporary lists are not copied
    // again. With current set to 0, the one object is also the current one.
    HostDocument document;
    document.objects.emplace_back(new HostObject);
    document.objects[0]->name = "Body";
    document.objects[0]->vertices = std::move(vertices);
    document.objects[0]->faces = std::move(faces);
    document.current = 0;
    return document;
}

// The index is not checked, so it must name an existing object. The reference points into the
// document and is of use for setting up selections only until that document is moved into a run.
HostObject& Object(HostDocument& document, int index) { return *document.objects[index]; }
// Reads the document a run leaves in the global session. A test has to look here afterwards,
// because its own HostDocument was moved into the run, and the next run puts another document in
// its place.
HostObject& SessionObject(int index) { return *gHostSession.document.objects[index]; }

// The boxes of a run as (text) with the edition's caption, owner and type checked.
std::vector<std::string> BoxTexts(const WineRun& run, const EditionTexts& texts) {
    // The texts keep the order in which the boxes appeared. The checks are EXPECT and not ASSERT,
    // so a wrong caption or owner is reported and the list still comes back complete for the
    // caller's comparison.
    std::vector<std::string> out;
    for (const BoxRecord& box : run.record.boxes) {
        EXPECT_EQ(box.caption, texts.caption) << "every box bears the edition's caption";
        EXPECT_TRUE(box.ownedByHost) << "every box is owned by the host's window";
        out.push_back(box.text);
    }
    return out;
}

TEST(CommandsUnderWine, SimpleCommandInBothEditions) {
    for (const EditionTexts& texts : kEditions) {
        SCOPED_TRACE(texts.edition);
        struct Case {
            const char* name;
            // A lambda without captures converts to this plain function pointer. Each edition gets
            // a newly built document from it, which matters because a run consumes the one it is
            // given.
            HostDocument (*build)();
            int result;
            // Names a field of EditionTexts, not a text. For the case "one vertex",
            // texts.*c.message reads deficientSelect from whichever edition the loop is on.
            const char* EditionTexts::*message;
        };
        // clang-format off
        const Case cases[] = {
            {"nothing selected", [] { return OneObject({{0, 0, 0}, {1, 0, 0}}); }, 0, &EditionTexts::noSelect},
            {"one vertex",
             [] {
                 HostDocument d = OneObject({{0, 0, 0}, {1, 0, 0}});
                 Object(d, 0).selectedVertices = {1};
                 return d;
             },
             0, &EditionTexts::deficientSelect},
            {"two coinciding vertices",
             [] {
                 // The two selected indices differ but their positions are equal, so the line
                 // between them has no length and gives no direction.
                 HostDocument d = OneObject({{1, 2, 3}, {1, 2, 3}});
                 Object(d, 0).selectedVertices = {0, 1};
                 return d;
             },
             0, &EditionTexts::sameCoordinates},
            {"five vertices",
             [] {
                 HostDocument d = OneObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}});
                 Object(d, 0).selectedVertices = {0, 1, 2, 3, 4};
                 return d;
             },
             0, &EditionTexts::manySelect},
            {"a line at one height",
             [] {
                 // The selected pair {0, 0} is the first line of face 0, from vertex 0 at the
                 // origin to vertex 1 at (2, 0, 0). Vertex 2 only completes the face and lies off
                 // that line.
                 HostDocument d = OneObject({{0, 0, 0}, {2, 0, 0}, {5, 5, 5}}, {{0, 1, 2}});
                 Object(d, 0).selectedLines = {{0, 0}};
                 return d;
             },
             1, &EditionTexts::done},
        };
        // clang-format on
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HostDocument document = c.build();
            WineScript script;
            script.answers = {"ok"};
            const WineRun run = RunWineMenuOnDocument(texts.edition, std::move(document), kSimpleEntry, script);
            EXPECT_EQ(run.record.result, c.result) << "the command's result";
            // Comparing whole vectors checks the number of boxes as well as the text: a missing
            // box or a second one fails here too.
            EXPECT_EQ(BoxTexts(run, texts), std::vector<std::string>{texts.*c.message}) << "the one box it shows";
            EXPECT_TRUE(run.record.hostErrors.empty()) << "the runner found no fault";
            // Only a run that returned 1 has turned the frame, so the refused cases skip the
            // angles. The small tolerance allows for float rounding in the computed degrees.
            if (c.result == 1) {
                EXPECT_NEAR(SessionObject(0).rotation.yaw, 90.0f, 1e-4f) << "yaw of a line along +X";
                EXPECT_NEAR(SessionObject(0).rotation.pitch, 90.0f, 1e-4f) << "pitch of a horizontal line";
            }
        }
    }
}

// Each answer to the question is followed through to the boxes and the moved data. Vertex 0 at x =
// 5 is the only selection, so the centre goes to 5. With "yes" the object moves along and the
// vertex ends at 5 + 5 = 10, with "no" it stays at 5, and with "cancel" the translation stays 0 as
// well.
TEST(CommandsUnderWine, CenterCommandInBothEditions) {
    for (const EditionTexts& texts : kEditions) {
        SCOPED_TRACE(texts.edition);
        struct Case {
            const char* answer;
            int result;
            std::vector<const char * EditionTexts::*> boxes;
            Point3 translation;
            Point3 firstVertex;
        };
        // clang-format off
        const Case cases[] = {
            {"yes", 1, {&EditionTexts::question, &EditionTexts::centerAndObjectMoved}, {5, 0, 0}, {10, 0, 0}},
            {"no", 1, {&EditionTexts::question, &EditionTexts::centerMoved}, {5, 0, 0}, {5, 0, 0}},
            {"cancel", 0, {&EditionTexts::question}, {0, 0, 0}, {5, 0, 0}},
        };
        // clang-format on
        for (const Case& c : cases) {
            SCOPED_TRACE(c.answer);
            HostDocument document = OneObject({{5, 0, 0}, {0, 1, 0}});
            Object(document, 0).selectedVertices = {0};
            WineScript script;
            // The answers are listed in the order the boxes appear: first the reply to the
            // question, then "ok" for the closing message. In the "cancel" case only the question
            // is expected, so the second answer has no box to go to.
            script.answers = {c.answer, "ok"};
            const WineRun run = RunWineMenuOnDocument(texts.edition, std::move(document), kCenterEntry, script);
            EXPECT_EQ(run.record.result, c.result) << "the command's result";
            std::vector<std::string> expected;
            for (const char* EditionTexts::*box : c.boxes) expected.push_back(texts.*box);
            EXPECT_EQ(BoxTexts(run, texts), expected) << "the question, then the closing message";
            // This is an ASSERT because the next check indexes boxes[0], which would read past the
            // end of an empty list.
            ASSERT_FALSE(run.record.boxes.empty()) << "the question was shown";
            // The value combines the Win32 flags MB_ICONQUESTION, 0x20, and MB_YESNOCANCEL, 0x03.
            EXPECT_EQ(run.record.boxes[0].type, 0x23u) << "question icon with Yes, No and Cancel";
            const HostObject& o = SessionObject(0);
            // Exact comparison works here, as 0, 5 and 10 have exact float values. The expected
            // points differ between the cases in x alone.
            EXPECT_EQ(o.translation.x, c.translation.x) << "local translation";
            EXPECT_EQ(o.vertices[0].x, c.firstVertex.x) << "the selected vertex";
        }
    }
}

TEST(CommandsUnderWine, DialogCommandInBothEditions) {
    for (const EditionTexts& texts : kEditions) {
        SCOPED_TRACE(texts.edition);
        struct Case {
            const char* name;
            HostDocument (*build)();
            // Steers the options dialog. The message boxes are answered separately through
            // script.answers, which is the same for each case.
            std::vector<std::string> actions;
            int result;
            std::vector<const char * EditionTexts::*> boxes;
            bool mirrored;  // Mirror X with Transform: the frame and vertex 0 are reflected
        };
        // clang-format off
        const Case cases[] = {
            {"a line, confirmed",
             [] {
                 HostDocument d = OneObject({{2, 0, 0}, {0, 0, 0}, {5, 5, 5}}, {{0, 1, 2}});
                 Object(d, 0).selectedLines = {{0, 0}};
                 return d;
             },
             {"ok"}, 1, {&EditionTexts::done}, false},
            {"cancelled",
             [] { return OneObject({{1, 2, 3}}); }, {"cancel"}, 0, {}, false},
            {"two coinciding vertices before the dialog",
             [] {
                 HostDocument d = OneObject({{1, 2, 3}, {1, 2, 3}});
                 Object(d, 0).selectedVertices = {0, 1};
                 return d;
             },
             {"ok"}, 0, {&EditionTexts::sameCoordinates}, false},
            {"a quadrilateral whose normals cancel",
             [] {
                 // The corners are listed in crossing order. Triangle 0, 1, 2 has a normal along
                 // +Z and triangle 0, 2, 3 one of equal length along -Z, so their sum is zero and
                 // no direction remains.
                 HostDocument d = OneObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2, 3}});
                 Object(d, 0).selectedFaces = {0};
                 return d;
             },
             {"ok"}, 0, {&EditionTexts::sameCoordinates}, false},
            {"mirror X with the shape",
             [] { return OneObject({{1, 2, 3}}); }, {"ok"}, 1, {&EditionTexts::done}, true},
        };
        // clang-format on
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HostDocument document = c.build();
            // Must be taken before the document is moved into the run below, since afterwards the
            // local variable no longer holds the scene.
            const std::string before = SceneText(document, KeepNameBytes);
            WineScript script;
            script.answers = {"ok"};
            script.dialogActions = c.actions;
            const WineRun run = RunWineMenuOnDocument(texts.edition, std::move(document), kDialogEntry, script);
            EXPECT_EQ(run.record.result, c.result) << "the command's result";
            std::vector<std::string> expected;
            for (const char* EditionTexts::*box : c.boxes) expected.push_back(texts.*box);
            EXPECT_EQ(BoxTexts(run, texts), expected) << "the boxes shown";
            EXPECT_TRUE(run.record.hostErrors.empty()) << "the runner found no fault";
            const std::string after = SceneText(gHostSession.document, KeepNameBytes);
            // The comparison covers the scene's whole text, so a refused or cancelled command may
            // not leave even a partial change. Successful runs are meant to alter the scene and
            // skip it.
            if (c.result == 0) {
                EXPECT_EQ(after, before) << "a refused run leaves the scene as it was";
            }
            // The rest applies to the last case only. It selects nothing and confirms the dialog
            // as it opens, and vertex 0 is expected to go from (1, 2, 3) to x = -1 with y still 2.
            if (!c.mirrored) continue;
            const HostObject& o = SessionObject(0);
            EXPECT_NEAR(o.vertices[0].x, -1.0f, 1e-6f) << "Mirror X with Transform reflects the vertex";
            EXPECT_NEAR(o.vertices[0].y, 2.0f, 1e-6f) << "and keeps its Y";
            EXPECT_EQ(o.scaling.x, -1.0f) << "the frame's X scaling is mirrored";
        }
    }
}

}  // namespace
