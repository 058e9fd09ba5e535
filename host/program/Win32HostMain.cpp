// vossimer-host: loads a plug-in, runs one of its menu entries on a scene
// file with its windows answered from the command line, and prints what
// happened as JSON.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/files/CommandLineSelection.h"
#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/files/SceneJson.h"
#include "host/picture/RenderScene.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostRunner.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Render.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32Watchdog.h"
#include "host/session/HostSession.h"

namespace {

const char kUsage[] =
    "usage: vossimer-host (--edition en|ja | --plugin PATH) [--list] --scene FILE.json|FILE.obj "
    "--menu dialog|simple|center|N [--current NAME|INDEX] [--select "
    "vertices:I,...|faces:I,...|lines:F/E,...[@OBJECT]]... "
    "[--answer ok|yes|no|cancel|esc]... [--dialog ACTION]... [--settings-dir DIR] [--host-version HEX] [--out "
    "FILE.json] "
    "[--interactive] [--screenshot FILE.png] [--no-vertex-log] [--render FILE.png] [--view iso|front|top|right] "
    "[--render-size WxH] [--timeout SECONDS] [--save-obj FILE.obj] [--help]";

// Seconds without progress after which a run is ended.
const unsigned int kDefaultTimeoutSeconds = 60;

// The command line, parsed. Written by ParseArguments.
struct Arguments {
    std::string plugin;                              // UTF-8 path of the DLL
    bool list = false;                               // print the plug-in's answers only
    std::string scene;                               // UTF-8 path of the scene file or OBJ file
    CommandLineSelection selection;                  // --current and --select, applied to the scene once read
    std::string saveObj;                             // UTF-8; empty: no OBJ file of the document after the run
    bool hasMenu = false;                            // --menu was given
    MenuRun run;                                     // menu index, script, interactive
    std::string settingsDir;                         // UTF-8; empty: a fresh temporary folder
    unsigned int hostVersion = kDefaultHostVersion;  // passed to MQCheckVersion
    std::string out;                                 // UTF-8; empty: standard output
    bool vertexLog = true;  // false: vertex, face-point and selection calls are left out of "calls" (large scenes)
    std::string render;     // UTF-8; empty: no before-and-after picture
    RenderViewKind view = kViewIso;         // the picture's view
    int renderWidth = kRenderDefaultWidth;  // the picture's size in pixels
    int renderHeight = kRenderDefaultHeight;
    unsigned int timeoutSeconds = kDefaultTimeoutSeconds;  // no progress for this long ends the run; 0 = never
    bool help = false;                                     // print the usage only
};

// Milliseconds spent in each stage of one run, from QueryPerformanceCounter.
// Written by wmain; printed as "timings".
struct StageTimings {
    double loadScene = 0.0;   // reading and parsing the scene file
    double command = 0.0;     // MQModifyObject with its boxes and dialog answered
    double writeScene = 0.0;  // turning the record and the document into the output text
};

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "vossimer-host: %s\n", message.c_str());
    return code;
}

int ParseMenu(const std::string& text, int* index) {
    if (text == "dialog") *index = 0;
    else if (text == "simple") *index = 1;
    else if (text == "center") *index = 2;
    else {
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0') return 0;
        *index = int(value);
    }
    return 1;
}

// Hexadecimal digits, with or without 0x, that fit in 32 bits.
int ParseHex(const std::string& text, unsigned int* value) {
    const size_t start = text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0 ? 2 : 0;
    if (start == text.size()) return 0;
    unsigned long long parsed = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return 0;
        parsed = parsed * 16 + unsigned(digit);
        if (parsed > 0xFFFFFFFFull) return 0;
    }
    *value = static_cast<unsigned int>(parsed);
    return 1;
}

// Decimal seconds, at most a day.
int ParseSeconds(const std::string& text, unsigned int* value) {
    if (text.empty() || text.size() > 5) return 0;
    unsigned int parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        parsed = parsed * 10 + unsigned(c - '0');
    }
    if (parsed > 86400) return 0;
    *value = parsed;
    return 1;
}

bool TakesValue(const std::string& option) {
    for (const char* known : {"--edition", "--plugin", "--scene", "--menu", "--answer", "--dialog", "--settings-dir",
                              "--host-version", "--out", "--screenshot", "--render", "--view", "--render-size",
                              "--timeout", "--current", "--select", "--save-obj"}) {
        if (option == known) return true;
    }
    return false;
}

// Fills `args`; 0 with the reason in `error`.
int ParseArguments(const std::vector<std::string>& words, Arguments* args, std::string* error) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& option = words[i];
        if (option == "--list") {
            args->list = true;
            continue;
        }
        if (option == "--interactive") {
            args->run.interactive = true;
            continue;
        }
        if (option == "--no-vertex-log") {
            args->vertexLog = false;
            continue;
        }
        if (option == "--help") {
            args->help = true;
            return 1;
        }
        if (!TakesValue(option)) {
            *error = "unknown option " + option;
            return 0;
        }
        if (i + 1 >= words.size()) {
            *error = option + " needs a value";
            return 0;
        }
        const std::string& value = words[++i];
        if (option == "--edition") {
            if (value != "en" && value != "ja") {
                *error = "--edition is en or ja, not " + value;
                return 0;
            }
            args->plugin = EditionPluginPath(ProgramFolder() + "\\..\\..", value);
        } else if (option == "--plugin") {
            args->plugin = value;
        } else if (option == "--scene") {
            args->scene = value;
        } else if (option == "--current") {
            if (!ParseObjectChoice(value, &args->selection.current)) {
                *error = "--current is an object's name or index, not an empty text";
                return 0;
            }
        } else if (option == "--select") {
            SelectionRequest request;
            if (!ParseSelectionRequest(value, &request, error)) return 0;
            args->selection.requests.push_back(request);
        } else if (option == "--save-obj") {
            args->saveObj = value;
        } else if (option == "--menu") {
            if (!ParseMenu(value, &args->run.menuIndex)) {
                *error = "--menu is dialog, simple, center or a number, not " + value;
                return 0;
            }
            args->hasMenu = true;
        } else if (option == "--answer") {
            if (!IsAnswerName(value)) {
                *error = "--answer is ok, yes, no, cancel or esc, not " + value;
                return 0;
            }
            args->run.script.answers.push_back(value);
        } else if (option == "--dialog") {
            if (!IsDialogAction(value)) {
                *error = "--dialog is click:ID, select:INDEX, ok, cancel, esc or close, not " + value;
                return 0;
            }
            args->run.script.dialogActions.push_back(value);
        } else if (option == "--settings-dir") {
            args->settingsDir = value;
        } else if (option == "--host-version") {
            if (!ParseHex(value, &args->hostVersion)) {
                *error = "--host-version is a hexadecimal number of 32 bits at most, not " + value;
                return 0;
            }
        } else if (option == "--timeout") {
            if (!ParseSeconds(value, &args->timeoutSeconds)) {
                *error = "--timeout is a number of seconds from 0 (none) to 86400, not " + value;
                return 0;
            }
        } else if (option == "--out") {
            args->out = value;
        } else if (option == "--render") {
            args->render = value;
        } else if (option == "--view") {
            if (!ParseRenderView(value, &args->view)) {
                *error = "--view is iso, front, top or right, not " + value;
                return 0;
            }
        } else if (option == "--render-size") {
            if (!ParseRenderSize(value, &args->renderWidth, &args->renderHeight)) {
                *error = "--render-size is WIDTHxHEIGHT, each 16 to 8192, not " + value;
                return 0;
            }
        } else {
            args->run.script.screenshotPath = value;
        }
    }
    if (args->plugin.empty()) {
        *error = "--edition or --plugin is needed";
        return 0;
    }
    // The wrapper's own virtual display is one nobody sees: a person could not answer.
    if (args->run.interactive && _wgetenv(L"VOSSIMER_OWN_DISPLAY")) {
        *error = "--interactive needs a display: DISPLAY is not set";
        return 0;
    }
    // The interactive window can start without a command: its menu runs them.
    if (!args->list && (args->scene.empty() || (!args->hasMenu && !args->run.interactive))) {
        *error = "--scene and --menu are needed";
        return 0;
    }
    return 1;
}

int WriteOutput(const std::string& path, const std::string& text) {
    if (path.empty()) {
        _setmode(_fileno(stdout), _O_BINARY);
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        return std::fflush(stdout) == 0 && written;
    }
    return WriteWholeFile(path, text.data(), text.size());
}

// The performance counter, declared here so that this file stays free of
// the Windows headers.
extern "C" __declspec(dllimport) int __stdcall QueryPerformanceCounter(long long* count);
extern "C" __declspec(dllimport) int __stdcall QueryPerformanceFrequency(long long* frequency);

double MillisecondsSince(long long start) {
    long long now = 0;
    long long frequency = 1;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now - start) * 1000.0 / double(frequency);
}

long long CounterNow() {
    long long now = 0;
    QueryPerformanceCounter(&now);
    return now;
}

std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// The run's output with "timings" as its last field, in the same layout:
// the timed text, large for a large scene, is made only once.
std::string WithTimings(std::string text, const StageTimings& timings) {
    char fields[256];
    std::snprintf(
        fields, sizeof fields,
        ",\n  \"timings\": {\n    \"loadScene\": %.3f,\n    \"command\": %.3f,\n    \"writeScene\": %.3f\n  }\n}\n",
        timings.loadScene, timings.command, timings.writeScene);
    const size_t end = text.rfind("\n}");
    if (end == std::string::npos) return text;
    return text.replace(end, std::string::npos, fields);
}

// What a timeout's report needs of the run. Written by wmain; read by
// ReportTimeout on the watchdog's thread.
struct RunState {
    std::string out;              // where the output goes; empty: standard output
    bool commandStarted = false;  // the document is loaded and the plug-in has been called
};

RunState gRunState;

// The output so far of a run the watchdog ends: the calls made, the boxes
// passed, the document as it stands, and the timeout in "errors".
void ReportTimeout(const std::string& error) {
    if (!gRunState.commandStarted) return;
    RunRecord record;
    for (const BoxCall& call : gPluginImportLog.boxes) {
        BoxRecord box;
        box.type = call.flags;
        box.ownedByHost = call.ownedByHost;
        box.answer = AnswerName(call.answer);
        box.caption = Utf8FromCodePage932(call.caption);
        box.text = Utf8FromCodePage932(call.text);
        record.boxes.push_back(box);
    }
    record.hostErrors.push_back(error);
    WriteOutput(gRunState.out, RunText(record, gHostSession, Utf8FromCodePage932));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The one-line reasons end in a plain line feed, as everything else in
    // the terminal the wrapper runs in.
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(Utf8FromWide(argv[i]));
    Arguments args;
    std::string error;
    if (words.empty()) return Fail(kUsage, 2);
    if (!ParseArguments(words, &args, &error)) return Fail(error, 2);
    if (args.help) {
        std::printf("%s\n", kUsage);
        return 0;
    }
    gRunState.out = args.out;
    // A person takes as long as they take.
    if (!StartWatchdog(args.run.interactive ? 0 : args.timeoutSeconds, ReportTimeout)) {
        return Fail("cannot start the watchdog's thread", 3);
    }

    StageTimings timings;
    std::vector<std::string> loadWarnings;  // how odd parts of the scene were read, for the run's warnings
    if (!args.list) {
        WatchStage("loading the scene");
        const long long loadStart = CounterNow();
        std::string text;
        if (!ReadWholeFile(args.scene, &text)) {
            return Fail("cannot read the scene " + TypedPath(args.scene) + ": " + PathProblem(args.scene), 2);
        }
        if (!ReadSceneFile(args.scene, text, HostNameFromUtf8, &gHostSession.document, &loadWarnings, &error)) {
            return Fail("malformed scene " + TypedPath(args.scene) + ": " + error, 2);
        }
        if (!ApplyCommandLineSelection(args.selection, HostNameFromUtf8, &gHostSession.document, &loadWarnings, &error)) {
            return Fail(error, 2);
        }
        timings.loadScene = MillisecondsSince(loadStart);
    }

    // An interactive run's main window is the host window, made once the plug-in's menu is known.
    if (!args.run.interactive && !CreateHostWindow()) return Fail("cannot create the main window", 3);
    WatchStage("loading the plug-in");
    PluginModule plugin;
    if (!LoadPluginModule(args.plugin, &plugin, &error)) return Fail(error, 3);
    WatchStage("starting the plug-in (MQCheckVersion, MQInit)");
    if (!StartPlugin(plugin, args.hostVersion, &error)) return Fail(error, 3);
    if (args.list) {
        WatchStage("listing the plug-in");
        if (!WriteOutput(args.out, Dump(PluginInfoJson(plugin, args.hostVersion)))) {
            return Fail("cannot write " + TypedPath(args.out) + ": " + PathProblem(args.out), 4);
        }
        return 0;
    }

    const bool ownFolder = args.settingsDir.empty();
    if (ownFolder && !MakeSettingsFolder(&args.settingsDir)) return Fail("cannot make a settings folder", 3);
    if (!AnsiPathFromUtf8(args.settingsDir, &gHostSession.systemPath)) {
        if (ownFolder) RemoveSettingsFolder(args.settingsDir);
        return Fail("the settings folder " + TypedPath(args.settingsDir) + " has characters outside the ANSI code page", 2);
    }
    std::vector<std::string> warnings = loadWarnings;
    if (!ownFolder && !FolderExists(args.settingsDir + "\\Object")) {
        warnings.push_back("the settings folder " + TypedPath(args.settingsDir) +
                           " has no Object folder: the Dialog command stops without a word when it can't open "
                           "Object\\Vossimer.ini there");
    }
    gHostSession.logVertexCalls = args.vertexLog;
    const HostDocument before = args.render.empty() ? HostDocument() : CopyDocument(gHostSession.document);
    WatchStage("the command");
    gRunState.commandStarted = true;
    const long long commandStart = CounterNow();
    RunRecord record;
    if (args.run.interactive) {
        if (!OpenHostWindow(plugin, args.scene, args.view)) {
            if (ownFolder) RemoveSettingsFolder(args.settingsDir);
            return Fail("cannot create the main window", 3);
        }
        // A first command given on the command line is answered from it when answers or actions are given.
        const AutomationScript& script = args.run.script;
        const bool scripted = !script.answers.empty() || !script.dialogActions.empty();
        if (args.hasMenu) RunHostWindowCommand(args.run.menuIndex, scripted ? &script : nullptr);
        RunHostWindow();
        record = HostWindowLastRun();
    } else {
        record = RunMenu(plugin, args.run);
    }
    timings.command = MillisecondsSince(commandStart);
    record.warnings.insert(record.warnings.begin(), warnings.begin(), warnings.end());
    if (ownFolder) RemoveSettingsFolder(args.settingsDir);
    WatchStage("writing the output");
    const long long writeStart = CounterNow();
    std::string text = RunText(record, gHostSession, Utf8FromCodePage932);
    timings.writeScene = MillisecondsSince(writeStart);
    if (!WriteOutput(args.out, WithTimings(std::move(text), timings))) {
        return Fail("cannot write " + TypedPath(args.out) + ": " + PathProblem(args.out), 4);
    }
    // The OBJ file and the picture come after the record, which a file that can't be written must not cost.
    if (!args.saveObj.empty()) {
        WatchStage("writing the OBJ file");
        const std::string obj = ObjText(gHostSession.document, Utf8FromCodePage932);
        if (!WriteWholeFile(args.saveObj, obj.data(), obj.size())) {
            return Fail("cannot write " + TypedPath(args.saveObj) + ": " + PathProblem(args.saveObj), 4);
        }
    }
    if (!args.render.empty()) {
        WatchStage("drawing the picture");
        const RenderPicture picture = BeforeAfterPicture(before, gHostSession.document, record, ViewCamera(args.view),
                                                         args.renderWidth, args.renderHeight, Utf8FromCodePage932);
        if (!WriteRenderPng(picture, args.render)) {
            return Fail("cannot write " + TypedPath(args.render) + ": " + PathProblem(args.render), 4);
        }
    }
    return 0;
}
