// The example scenes do what they are there to show, in the English
// edition through the real windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/DialogControls.h"
#include "tests/wine/WineHost.h"

namespace {

TEST(HostExamples, EachSceneShowsItsCase) {
    struct Case {
        const char* scene;
        int menu;
        std::vector<std::string> answers;
        std::vector<std::string> actions;
        int result;
        const char* firstBox;     // text of the first box
        int checkedRadio;          // the direction the dialog offers first, or 0 for no dialog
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
        ASSERT_FALSE(run.output["boxes"].empty()) << where << ": a box was shown";
        EXPECT_EQ(run.output["boxes"][0]["text"], c.firstBox) << where << ": the first box";
        EXPECT_TRUE(run.output["errors"].empty()) << where << ": " << run.output["errors"].dump();
        if (!c.checkedRadio) {
            EXPECT_TRUE(run.output["dialog"].is_null()) << where << ": no dialog";
            continue;
        }
        ASSERT_TRUE(run.output["dialog"].is_object()) << where << ": the dialog opened";
        EXPECT_EQ(run.output["dialog"]["controls"][ControlKey(c.checkedRadio)]["checked"], true)
            << where << ": the direction offered first is " << c.checkedRadio;
    }
}

}  // namespace
