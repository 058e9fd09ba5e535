// The bundled host's automation of the plug-in's real windows: message
// boxes answered from the script, the options dialog recorded as it opened
// and driven as a person would, and its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/program/Win32SettingsFolders.h"
#include "tests/DialogControls.h"
#include "tests/wine/WineHost.h"

namespace {

// Reads a scene from the source tree's examples folder. A function that returns a value can't use
// ASSERT, so an unreadable file is reported here and the empty text still goes on to the caller,
// whose own checks then fail as well.
std::string Example(const std::string& name) {
    const std::string text = ReadWineFile(WineSourcePath("examples/" + name));
    EXPECT_FALSE(text.empty()) << "examples/" << name << " is readable";
    return text;
}

TEST(HostAutomation, CenterQuestionIsAnsweredFromTheScript) {
    struct Case {
        std::vector<std::string> answers;
        // 1 when the question was answered Yes or No, 0 when the command was cancelled.
        int result;
        const char* answer;  // the question's answer as recorded
        size_t boxes;        // the question and, after Yes or No, the closing message
    };
    // clang-format off
    const Case cases[] = {
        {{"yes"}, 1, "yes", 2},
        {{"no"}, 1, "no", 2},
        {{"cancel"}, 0, "cancel", 1},
        {{"esc"}, 0, "cancel", 1},  // the Escape key answers Cancel
        {{}, 0, "cancel", 1},  // unscripted, with more than OK: Cancel
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new script for each case, so that no answer is carried over from the case before.
        WineScript script;
        script.answers = c.answers;
        // Menu entries count from 0 in the order Dialog, Simple, Center, so 2 is Center.
        const WineRun run = RunWineMenu("en", Example("cube.json"), 2, script);
        const std::string where = c.answers.empty() ? std::string("no answer") : c.answers[0];
        EXPECT_EQ(run.record.result, c.result) << where << ": the Center command's result";
        // This has to stop the test when it fails: the lines below index box 0, and reading past
        // the end of a const JSON array is undefined behaviour.
        ASSERT_EQ(run.output["boxes"].size(), c.boxes) << where << ": boxes " << run.output["boxes"].dump();
        EXPECT_EQ(run.output["boxes"][0]["text"], "Move local center.\n object too?") << where << ": the question";
        // 0x23 is MB_ICONQUESTION (0x20) plus MB_YESNOCANCEL (0x03). The Cancel button is what
        // gives the Escape key something to press.
        EXPECT_EQ(run.output["boxes"][0]["type"], 0x23) << where << ": question icon, Yes, No, Cancel";
        EXPECT_EQ(run.output["boxes"][0]["answer"], c.answer) << where << ": the button pressed";
        // A box answered without a script is not an error: the case with no answers must pass here
        // too. The warning it causes is checked by FallbacksAndIgnoredStepsAreWarnedOf.
        EXPECT_TRUE(run.output["errors"].empty()) << where << ": " << run.output["errors"].dump();
    }
}

TEST(HostAutomation, AnswerTheBoxLacksIsReportedAndTheDefaultPressed) {
    WineScript script;
    script.answers = {"yes"};
    // Simple on a scene without objects shows one box with nothing but OK, so the scripted yes has
    // no button to press.
    const WineRun run = RunWineMenu("en", Example("empty.json"), 1, script);
    ASSERT_EQ(run.output["boxes"].size(), 1u) << "the No objects box";
    EXPECT_EQ(run.output["boxes"][0]["answer"], "ok") << "an OK box can only be closed with OK";
    // An answer that can't be given counts as an error, unlike an answer that is merely absent or
    // left over, which is a warning. The run still ends, because the box is closed with its
    // default button.
    ASSERT_EQ(run.output["errors"].size(), 1u) << "the impossible answer is reported: " << run.output["errors"].dump();
    EXPECT_NE(run.output["errors"][0].get<std::string>().find("no yes button"), std::string::npos)
        << "the report names the missing button: " << run.output["errors"][0];
}

TEST(HostAutomation, DialogIsRecordedAsItOpened) {
    // Three objects, the second current: the combo box lists them in
    // document order with the second selected; the third name is Japanese.
    nlohmann::json scene = nlohmann::json::parse(Example("dialog-another.json"));
    // Indices count from 0, so this makes Pillar the current object. The scene is parsed and
    // dumped again just for this change; the names pass through as UTF-8.
    scene["current"] = 1;
    WineScript script;
    // The record describes the dialog before the first action, so Cancel only serves to end the
    // run.
    script.dialogActions = {"cancel"};
    const WineRun run = RunWineMenu("en", scene.dump(), 0, script);
    const nlohmann::json& dialog = run.output["dialog"];
    // Without a dialog the entry is not an object, and looking up a key in it would throw instead
    // of failing with a message.
    ASSERT_TRUE(dialog.is_object()) << "the options dialog opened";
    EXPECT_EQ(dialog["comboItems"], nlohmann::json::parse(R"(["Cube", "Pillar", "球"])"))
        << "names in document order, read back as Unicode";
    EXPECT_EQ(dialog["comboSelected"], 1) << "the current object preselected";
    std::vector<std::string> ids;
    // A nlohmann::json object iterates in the string order of its keys, not in the order in which
    // the controls were recorded.
    for (auto control = dialog["controls"].begin(); control != dialog["controls"].end(); ++control) {
        ids.push_back(control.key());
    }
    std::vector<std::string> expected;
    // Listed in the string order of the keys, because the comparison below is of whole vectors. A
    // newly recorded control has to be inserted at its sorted place, or the test fails although
    // the control is there.
    for (int id : {IDC_RADIO_ANOTHER_LOCAL, IDC_RADIO_CENTER_OF_GRAVITY, IDC_RADIO_FACE, IDC_RADIO_MIRROR,
                   IDC_CHECK_TRANSFORM, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_CHECK_MOVE,
                   IDC_CHECK_ROTATE, IDC_CHECK_SIZE, IDC_RADIO_LINE, IDC_COMBO_OBJECTS}) {
        expected.push_back(ControlKey(id));
    }
    EXPECT_EQ(ids, expected) << "one entry per recorded control";
    // Nothing selected: Mirror checked with its axes and Move enabled.
    EXPECT_EQ(dialog["controls"][ControlKey(IDC_RADIO_MIRROR)], nlohmann::json::parse(R"({"enabled": true, "checked": true})"))
        << "Mirror";
    EXPECT_EQ(dialog["controls"][ControlKey(IDC_RADIO_CENTER_OF_GRAVITY)]["enabled"], false)
        << "Center of Gravity needs a selection";
    EXPECT_EQ(dialog["controls"][ControlKey(IDC_RADIO_ANOTHER_LOCAL)]["enabled"], true)
        << "Another Local with three objects";
    EXPECT_EQ(dialog["controls"][ControlKey(IDC_COMBO_OBJECTS)]["enabled"], false)
        << "the combo box waits for Another Local";
    EXPECT_EQ(dialog["controls"][ControlKey(IDC_COMBO_OBJECTS)]["checked"], false) << "the combo box is never checked";
    EXPECT_EQ(dialog["end"], "cancel") << "ended by the script";
    EXPECT_EQ(run.record.result, 0) << "a cancelled dialog gives 0";
}

TEST(HostAutomation, DialogActionsActAsAPersonWould) {
    struct Case {
        const char* scene;
        std::vector<std::string> actions;
        int result;
        // Tells apart the endings that all give result 0: "cancel" for the button, "esc" for the
        // key and "close" for closing the window. The action click:2 presses the button with the
        // identifier IDCANCEL, so it is recorded as "cancel".
        const char* end;
        // Counts the OK presses that left the dialog open, the automation's own included. In the
        // second Mirror case the scripted ok is refused, then the ok pressed because the script
        // has run out, which makes 2; Cancel then ends the dialog.
        int refusedOk;
    };
    // clang-format off
    const Case cases[] = {
        {"cube.json", {}, 1, "ok", 0},  // no action: OK
        {"cube.json", {"cancel"}, 0, "cancel", 0},
        {"cube.json", {"esc"}, 0, "esc", 0},
        {"cube.json", {"close"}, 0, "close", 0},
        {"cube.json", {"click:2"}, 0, "cancel", 0},
        // Mirror without an axis is refused until one is checked.
        {"dialog-mirror.json", {Click(IDC_CHECK_MIRROR_X), "ok", Click(IDC_CHECK_MIRROR_Y), "ok"}, 1, "ok", 1},
        // A disabled radio button ignores the click: Mirror stays without an
        // axis, so both OKs are refused and the run ends with Cancel.
        {"dialog-mirror.json", {Click(IDC_CHECK_MIRROR_X), Click(IDC_RADIO_CENTER_OF_GRAVITY), "ok"}, 0, "cancel", 2},
        // Another Local needs an object: a cleared choice is refused.
        {"dialog-another.json", {Click(IDC_RADIO_ANOTHER_LOCAL), "select:-1", "ok", "select:2", "ok"}, 1, "ok", 1},
        // Actions after the end are not applied.
        {"cube.json", {"esc", "ok"}, 0, "esc", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        WineScript script;
        script.dialogActions = c.actions;
        const WineRun run = RunWineMenu("en", Example(c.scene), 0, script);
        std::string where = c.scene;
        // The scene with all its actions identifies the case, since several cases share a scene.
        for (const std::string& action : c.actions) where += " " + action;
        ASSERT_TRUE(run.output["dialog"].is_object()) << where << ": the dialog opened";
        EXPECT_EQ(run.record.result, c.result) << where << ": the Dialog command's result";
        EXPECT_EQ(run.output["dialog"]["end"], c.end) << where << ": how the dialog ended";
        EXPECT_EQ(run.output["dialog"]["refusedOk"], c.refusedOk) << where << ": OK presses refused";
        // An accepted dialog is followed by one closing box. A dialog left in another way must
        // show none, so an extra box fails here even if the result is right.
        EXPECT_EQ(run.output["boxes"].size(), c.result ? 1u : 0u) << where << ": Done after OK only";
        EXPECT_TRUE(run.output["errors"].empty()) << where << ": " << run.output["errors"].dump();
    }
}

TEST(HostAutomation, AnotherObjectChosenInTheComboIsTheOneTakenOver) {
    WineScript script;
    // The order matters: the combo box is disabled until Another Local is chosen, and a select on
    // a disabled list is ignored. Index 1 is Pillar, in document order.
    script.dialogActions = {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", "ok"};
    const WineRun run = RunWineMenu("en", Example("dialog-another.json"), 0, script);
    ASSERT_EQ(run.record.result, 1) << "Another Local with Pillar is accepted";
    const nlohmann::json& objects = run.output["scene"]["objects"];
    // Both rotations come from the scene after the run, so the test needs no numbers from the
    // example file.
    EXPECT_EQ(objects[0]["rotation"], objects[1]["rotation"]) << "Cube takes over Pillar's rotation";
}

TEST(HostAutomation, ScreenshotShowsTheDialogAsItOpened) {
    std::string folder;
    ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder for the picture";
    WineScript script;
    // The picture is of the dialog as it opened, so the action that ends it has no part in it.
    script.dialogActions = {"cancel"};
    script.screenshotPath = folder + "\\dialog.png";
    const WineRun run = RunWineMenu("ja", Example("dialog-face.json"), 0, script);
    EXPECT_TRUE(run.output["errors"].empty()) << "the picture was written: " << run.output["errors"].dump();
    const std::string png = ReadWineFile(script.screenshotPath);
    // 33 bytes are the signature (8) and the complete IHDR chunk: length (4), type (4), data (13)
    // and checksum (4). More than that must be there, and the fixed offsets below are then within
    // the string.
    ASSERT_GT(png.size(), 33u) << "a PNG file with its header";
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8)) << "PNG signature";
    EXPECT_EQ(png.substr(12, 4), "IHDR") << "the header chunk first";
    // PNG stores its integers with the highest byte first: 00 00 02 1A is 2 * 256 + 26 = 538. Each
    // char goes through uint8_t first, because a signed char such as 0x90 would otherwise be
    // extended to 0xFFFFFF90 and spoil the higher bytes.
    const auto dimension = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    // 287 x 217 dialog units: several hundred pixels each way at any font.
    EXPECT_GT(dimension(16), 300u) << "the dialog's width";
    // The width starts at byte 16, after the signature, the chunk's length and its type; the
    // height follows 4 bytes later.
    EXPECT_GT(dimension(20), 200u) << "the dialog's height";
    RemoveSettingsFolder(folder);
}

}  // namespace

namespace {

// Every fallback the automation takes and every script step it can't carry
// out is a warning of the run's output; a run that needs none has none.
TEST(HostAutomation, FallbacksAndIgnoredStepsAreWarnedOf) {
    struct Case {
        const char* what;
        const char* scene;
        int menu;
        std::vector<std::string> answers;
        std::vector<std::string> actions;
        // Asks for a picture. The one case that sets it runs Simple, which opens no dialog to take
        // a picture of.
        bool screenshot;
        std::vector<std::string> warnings;  // a part of each warning, in order; empty: none
    };
    // clang-format off
    const Case cases[] = {
        {"a fully scripted run", "cube.json", kCenterEntry, {"yes", "ok"}, {}, false, {}},
        {"a plain Dialog run", "cube.json", kDialogEntry, {}, {}, false, {}},
        {"the question with the script run out", "cube.json", kCenterEntry, {}, {}, false,
         {"box 1 (\"Move local center.\n object too?\") answered cancel: no --answer was left for it"}},
        {"answers beyond the boxes", "cube.json", kSimpleEntry, {"ok", "yes", "no"}, {}, false,
         {"2 --answer left over, no box was left for them: yes, no"}},
        {"select beyond the list", "dialog-another.json", kDialogEntry, {},
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:7", "cancel"}, false,
         {"select:7 is beyond the list of 3 objects: the choice is cleared"}},
        {"select on the disabled list", "cube.json", kDialogEntry, {}, {"select:0", "cancel"}, false,
         {"select:0 ignored: the object list is disabled"}},
        {"click on a disabled radio button", "dialog-mirror.json", kDialogEntry, {},
         {Click(IDC_RADIO_CENTER_OF_GRAVITY), "cancel"}, false, {"click:1002 ignored: the control is disabled"}},
        {"actions after the dialog ended", "cube.json", kDialogEntry, {}, {"esc", "ok", "cancel"}, false,
         {"the dialog ended before 2 --dialog actions, not applied: ok, cancel"}},
        {"actions for a command without dialog", "cube.json", kSimpleEntry, {"ok"}, {"ok"}, false,
         {"no dialog opened for 1 --dialog actions, not applied: ok"}},
        {"no action ends the dialog", "dialog-mirror.json", kDialogEntry, {}, {Click(IDC_CHECK_MIRROR_Z)}, false,
         {"no --dialog action ended the dialog: pressed ok"}},
        {"OK refused at the end", "dialog-mirror.json", kDialogEntry, {}, {Click(IDC_CHECK_MIRROR_X)}, false,
         {"no --dialog action ended the dialog and ok was refused: pressed cancel"}},
        {"a picture of a run without dialog", "cube.json", kSimpleEntry, {"ok"}, {}, true,
         {"no dialog opened: --screenshot ", " was not written"}},
    };
    // clang-format on
    std::string folder;
    // One folder serves all cases. Its name differs from run to run, which is why the screenshot
    // warning is checked by the parts before and after the path.
    ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder for pictures";
    for (const Case& c : cases) {
        WineScript script;
        // Simple shows one box for the cube, so of the answers ok, yes and no it uses the first,
        // and the warning counts and names the 2 that are left.
        script.answers = c.answers;
        script.dialogActions = c.actions;
        if (c.screenshot) script.screenshotPath = folder + "\\none.png";
        const WineRun run = RunWineMenu("en", Example(c.scene), c.menu, script);
        const nlohmann::json& warnings = run.output["warnings"];
        // Fallbacks and ignored steps must stay warnings; none of these cases may give an error.
        EXPECT_TRUE(run.output["errors"].empty()) << c.what << ": " << run.output["errors"].dump();
        if (c.warnings.empty()) {
            EXPECT_TRUE(warnings.empty()) << c.what << ": no fallback, no warning: " << warnings.dump();
            // There is no warning to look into, and warnings[0] below needs one.
            continue;
        }
        // Exactly one, so that a single cause is not reported twice, for instance as both a
        // refused OK and an unfinished script.
        ASSERT_EQ(warnings.size(), 1u) << c.what << ": one warning: " << warnings.dump();
        for (const std::string& part : c.warnings) {
            EXPECT_NE(warnings[0].get<std::string>().find(part), std::string::npos)
                << c.what << ": says \"" << part << "\": " << warnings[0];
        }
    }
    RemoveSettingsFolder(folder);
}

}  // namespace
