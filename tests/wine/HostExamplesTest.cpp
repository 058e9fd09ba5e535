// The example scenes do what they are there to show, in the English
// edition through the real windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/DialogControls.h"
#include "tests/wine/WineHost.h"

namespace {

// Each row of the table names a scene, the menu entry to run and the scripted box answers and
// dialog actions. The scene's text goes to RunWineMenu, and the checks read the JSON record that
// comes back: result, boxes, errors and dialog state. The second test reads cube.json once and
// starts two separate runs from that text, so Center begins with the unturned cube and not with
// what Simple left.
TEST(HostExamples, EachSceneShowsItsCase) {
    struct Case {
        const char* scene;
        int menu;
        std::vector<std::string> answers;
        std::vector<std::string> actions;
        int result;
        const char* firstBox;  // text of the first box
        int checkedRadio;      // the direction the dialog offers first, or 0 for no dialog
    };
    const Case cases[] = {
        {"cube.json", 0, {}, {}, 1, "Done", IDC_RADIO_FACE},
        {"cube.json", 1, {}, {}, 1, "Done", 0},
        {"cube.json", 2, {"yes"}, {}, 1, "Move local center.\n object too?", 0},
        {"empty.json", 0, {}, {}, 0, "No objects", 0},
        {"no-current.json", 1, {}, {}, 0, "No current object", 0},
        {"hierarchy.json", 0, {}, {}, 1, "Done", IDC_RADIO_FACE},
        {"hierarchy.json", 1, {}, {}, 1, "Done", 0},
        {"dialog-gravity.json", 0, {}, {}, 1, "Done", IDC_RADIO_CENTER_OF_GRAVITY},
        {"dialog-line.json", 0, {}, {}, 1, "Done", IDC_RADIO_LINE},
        {"dialog-face.json", 0, {}, {}, 1, "Done", IDC_RADIO_FACE},
        {"dialog-mirror.json", 0, {}, {}, 1, "Done", IDC_RADIO_MIRROR},
        {"dialog-another.json", 0, {}, {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", "ok"}, 1, "Done", IDC_RADIO_MIRROR},
    };
    for (const Case& c : cases) {
        WineScript script;
        script.answers = c.answers;
        script.dialogActions = c.actions;
        const std::string text = ReadWineFile(WineSourcePath(std::string("examples/") + c.scene));
        ASSERT_FALSE(text.empty()) << c.scene << " is readable";
        const WineRun run = RunWineMenu("en", text, c.menu, script);
        const std::string where = std::string(c.scene) + ", menu " + std::to_string(c.menu);
        EXPECT_EQ(run.record.result, c.result) << where << ": result";
        // This has to stop the test before the next line takes element 0: run is const, and
        // nlohmann's const operator[] does no bounds check on an empty array.
        ASSERT_FALSE(run.output["boxes"].empty()) << where << ": a box was shown";
        EXPECT_EQ(run.output["boxes"][0]["text"], c.firstBox) << where << ": the first box";
        EXPECT_TRUE(run.output["errors"].empty()) << where << ": " << run.output["errors"].dump();
        // A 0 row expects a JSON null under "dialog". The continue keeps the lookups below, which
        // need an object with controls, from being made on that null.
        if (!c.checkedRadio) {
            EXPECT_TRUE(run.output["dialog"].is_null()) << where << ": no dialog";
            continue;
        }
        ASSERT_TRUE(run.output["dialog"].is_object()) << where << ": the dialog opened";
        EXPECT_EQ(run.output["dialog"]["controls"][ControlKey(c.checkedRadio)]["checked"], true)
            << where << ": the direction offered first is " << c.checkedRadio;
    }
}

// What the README says of examples/cube.json: its selected face's normal
// points along +Z, Simple aims +Y along it, Center moves the origin to its
// centre.
TEST(HostExamples, TheCubeDoesWhatTheReadmeSays) {
    const std::string cube = ReadWineFile(WineSourcePath("examples/cube.json"));
    ASSERT_FALSE(cube.empty()) << "cube.json is readable";
    const WineRun simple = RunWineMenu("en", cube, 1, WineScript());
    const nlohmann::json& turned = simple.output["scene"]["objects"][0];
    const float rotation[3] = {0.0f, 90.0f, 0.0f};
    const float yAxis[3] = {0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        // The angle is compared within 1e-4 and the axis below within 1e-6, because the results
        // are floats that need not hit the round values exactly.
        EXPECT_NEAR(turned["rotation"][i].get<float>(), rotation[i], 1e-4f) << "Simple: rotation (0, 90, 0), " << i;
        // "global" is a flat array, and elements 4 to 6 are where the object's own +Y axis points,
        // here (0, 0, 1).
        EXPECT_NEAR(turned["global"][4 + i].get<float>(), yAxis[i], 1e-6f) << "Simple: +Y along +Z, element " << i;
    }
    WineScript yes;
    yes.answers = {"yes"};
    const WineRun center = RunWineMenu("en", cube, 2, yes);
    const nlohmann::json& moved = center.output["scene"]["objects"][0];
    EXPECT_EQ(moved["translation"], nlohmann::json::parse("[0, 0, 1]")) << "Center: the origin at the face's centre";
    // The first corner is at (-1, -1, -1) in the scene as read, so a z of 0 shows that it moved by
    // the same +1 along Z as the origin did.
    EXPECT_EQ(moved["vertices"][0], nlohmann::json::parse("[-1, -1, 0]")) << "Center with Yes: the shape moves along";
}

}  // namespace
