// Runs a random menu entry on a random document with a random settings
// file, random answers to the boxes and a random dialog choice, and checks
// what a plug-in inside the modeler's process must never do:
//  - crash or touch memory it doesn't own (the sanitizers);
//  - call a host function outside those it may call, or hand the host a
//    missing object (gHostSession.errors);
//  - change the document in a run that returned 0;
//  - write an infinite or not-a-number coordinate, angle or matrix element
//    into a document whose stored values were all finite, whatever its
//    hierarchy (zero-scaled and singular ancestors, overflowing scalings);
//  - leave anything but seven lines of "0" or "1" after a confirmed dialog.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "geometry/LocalFrame.h"
#include "host/session/HostSession.h"
#include "host/validator/GeneratedDocuments.h"
#include "plugin/Exports.h"
#include "plugin/PlatformUi.h"
#include "resources/ResourceIds.h"
#include "tests/native/NativeHost.h"
#include "tests/native/ScriptedOptionsDialog.h"

namespace {

namespace fs = std::filesystem;

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz-commands: %s\n%s\n", what, detail.c_str());
    std::abort();
}

int ConsumeInt(void* state, int low, int high) {
    return static_cast<FuzzedDataProvider*>(state)->ConsumeIntegralInRange<int>(low, high);
}

float ConsumeFloat(void* state, float low, float high) {
    return static_cast<FuzzedDataProvider*>(state)->ConsumeFloatingPointInRange<float>(low, high);
}

// The input as the shared document generator's choices.
DocumentChoices InputChoices(FuzzedDataProvider& in) { return DocumentChoices{ConsumeInt, ConsumeFloat, &in}; }

// The settings folder of this process, reset for every input.
const fs::path& SettingsRoot() {
    static const fs::path root = fs::temp_directory_path() / ("vossimer-fuzz-" + std::to_string(::getpid()));
    return root;
}

fs::path SettingsFile() { return SettingsRoot() / "Object" / "Vossimer.ini"; }

void PrepareSettings(FuzzedDataProvider& in, int menu) {
    gHostSession.systemPath = SettingsRoot().string();
    // Only the Dialog command opens the file: spare the others the disk.
    if (menu != 0) return;
    std::error_code ignored;
    fs::remove_all(SettingsRoot(), ignored);
    fs::create_directories(SettingsRoot(), ignored);
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: break;                                                   // no Object folder: the file can't be opened
        case 1: gHostSession.systemPath = std::string(300, 'x'); break;  // a folder too long for the path
        case 2: fs::create_directories(SettingsRoot() / "Object", ignored); break;  // no file yet
        default: {
            fs::create_directories(SettingsRoot() / "Object", ignored);
            static const char kAlphabet[] = "0123 \n\r\t-+a";
            std::string text;
            const int length = in.ConsumeIntegralInRange<int>(0, 24);
            for (int i = 0; i < length; ++i) text += kAlphabet[in.ConsumeIntegralInRange<int>(0, sizeof kAlphabet - 2)];
            std::ofstream(SettingsFile(), std::ios::binary) << text;
        }
    }
}

void ScriptWindows(FuzzedDataProvider& in) {
    static const int kAnswers[] = {kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo, kAnswerNone};
    std::vector<int> answers(in.ConsumeIntegralInRange<int>(0, 3));
    for (int& answer : answers) answer = kAnswers[in.ConsumeIntegralInRange<int>(0, 4)];
    ScriptBoxAnswers(answers);

    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) {
        ScriptDialogCreationFailure();
        return;
    }
    static const int kIds[] = {IDC_RADIO_ANOTHER_LOCAL,
                               IDC_RADIO_CENTER_OF_GRAVITY,
                               IDC_RADIO_FACE,
                               IDC_RADIO_MIRROR,
                               IDC_CHECK_TRANSFORM,
                               IDC_CHECK_MIRROR_X,
                               IDC_CHECK_MIRROR_Y,
                               IDC_CHECK_MIRROR_Z,
                               IDC_CHECK_MOVE,
                               IDC_CHECK_ROTATE,
                               IDC_CHECK_SIZE,
                               IDC_RADIO_LINE,
                               IDC_COMBO_OBJECTS,
                               1,
                               2};
    std::vector<std::string> actions;
    const int count = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < count; ++i) {
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
            case 0: actions.push_back("select:" + std::to_string(in.ConsumeIntegralInRange<int>(-1, 7))); break;
            case 1: actions.push_back("ok"); break;
            case 2: actions.push_back("cancel"); break;
            case 3: actions.push_back(in.ConsumeBool() ? "esc" : "close"); break;
            default: actions.push_back("click:" + std::to_string(kIds[in.ConsumeIntegralInRange<int>(0, 14)]));
        }
    }
    ScriptDialogActions(actions);
}

bool Finite(float value) { return std::isfinite(value); }

void CheckRun(int menu, int result, const std::string& before, bool heldNonFinite) {
    std::string refused;
    for (const std::string& error : gHostSession.errors) {
        // The host reports a write that is not finite too; the check below
        // makes it a fault when the document was all finite.
        if (error.find(": not finite (") == std::string::npos) refused += error + "\n";
    }
    if (!refused.empty()) Fail("the plug-in made a call the host refuses", refused);
    if (result == 0 && DocumentSnapshot() != before) {
        Fail("a run that returned 0 changed the document",
             "menu " + std::to_string(menu) + "\nbefore:\n" + before + "after:\n" + DocumentSnapshot());
    }
    if (!heldNonFinite) {
        for (const HostCall& call : gHostSession.calls) {
            if (call.function != "MQObj_SetFloatArray" && call.function != "MQObj_SetVertex") continue;
            for (float v : call.values) {
                if (!Finite(v)) {
                    Fail("a write that is not finite", call.function + " code " + std::to_string(call.code) +
                                                           " in menu " + std::to_string(menu) + "\nbefore:\n" + before);
                }
            }
        }
    }
    if (menu == 0 && gScriptedDialog.end == "ok" && fs::exists(SettingsFile()) && gHostSession.systemPath.size() < 200) {
        std::ifstream file(SettingsFile(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const bool sevenLines = text.size() == 14 && [&] {
            for (int line = 0; line < 7; ++line) {
                if ((text[2 * line] != '0' && text[2 * line] != '1') || text[2 * line + 1] != '\n') return false;
            }
            return true;
        }();
        if (!sevenLines) Fail("the settings file after a confirmed dialog is not seven lines of 0 or 1", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    BindNativeHost();
    ResetNativeHost();
    const int menu = in.ConsumeIntegralInRange<int>(-1, 3);
    // Whatever an earlier command left in the carried orientation, taken
    // from the input so that every finding replays alone.
    DocumentChoices choices = InputChoices(in);
    const Point3 carried = PickPoint(&choices, 360.0f, true);
    // Whether the document may hold infinities and not-a-number values; most
    // don't, so that the checks on finite documents get inputs.
    const bool wild = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    gOrientationAngles = EulerAngles{carried.x, carried.y, carried.z};
    PrepareSettings(in, menu);
    BuildRandomDocument(&choices, RandomDocumentLimits(), wild, &gHostSession.document);
    ScriptWindows(in);
    const std::string before = DocumentSnapshot();
    const bool heldNonFinite = HoldsNonFinite(gHostSession.document);
    const int result = MQModifyObject(menu, HostDocumentHandle());
    CheckRun(menu, result, before, heldNonFinite);
    return 0;
}
