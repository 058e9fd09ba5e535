// vossimer-host: loads a plug-in, runs one or more of its menu entries in
// turn on a scene file with their windows answered from the command line,
// and prints what happened as JSON.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/files/SceneJson.h"
#include "host/picture/RenderScene.h"
#include "host/program/HostArguments.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostRunner.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Render.h"
#include "host/program/Win32RunOutput.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32Validator.h"
#include "host/program/Win32Watchdog.h"
#include "host/session/HostSession.h"

namespace {

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "vossimer-host: %s\n", message.c_str());
    return code;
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

// " on the display D" when DISPLAY names one, for a window that can't be made.
std::string DisplayWords() {
    const wchar_t* display = _wgetenv(L"DISPLAY");
    return display && *display ? " on the display " + Utf8FromWide(display) : std::string();
}

long long CounterNow() {
    long long now = 0;
    QueryPerformanceCounter(&now);
    return now;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The one-line reasons end in a plain line feed, as everything else in
    // the terminal the wrapper runs in.
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(Utf8FromWide(argv[i]));
    HostArguments args;
    std::string error;
    if (words.empty()) return Fail(HostUsage(), 2);
    if (!ParseHostArguments(words, _wgetenv(L"VOSSIMER_OWN_DISPLAY") != nullptr, &args, &error)) return Fail(error, 2);
    if (args.help) {
        std::printf("%s\n", HostUsage().c_str());
        return 0;
    }
    if (!args.validate.empty()) return RunValidator(args);
    if (!args.edition.empty()) args.plugin = EditionPluginPath(ProgramFolder() + "\\..\\..", args.edition);
    gRunOutput.out = args.out;
    // A person takes as long as they take.
    if (!StartWatchdog(args.interactive ? 0 : args.timeoutSeconds, EndRunReport)) {
        return Fail("cannot start the watchdog's thread", 3);
    }

    StageTimings& timings = gRunOutput.timings;
    std::vector<std::string> loadWarnings;  // how odd parts of the scene were read, for the run's warnings
    if (!args.list && !args.scene.empty()) {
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
    if (!args.interactive && !CreateHostWindow()) return Fail("cannot create the main window" + DisplayWords(), 3);
    WatchStage("loading the plug-in");
    PluginModule plugin;
    if (!LoadPluginModule(args.plugin, &plugin, &error)) return Fail(error, 3);
    WatchStage("starting the plug-in (MQCheckVersion, MQInit)");
    if (!StartPlugin(plugin, args.hostVersion, &error)) return Fail(error, 3);
    if (args.list) {
        WatchStage("listing the plug-in");
        if (!WriteOutput(args.out, PluginInfoText(ReadPluginInfo(plugin, args.hostVersion)))) {
            return Fail("cannot write " + TypedPath(args.out) + ": " + PathProblem(args.out), 4);
        }
        return 0;
    }

    // A person's settings last between sessions, as they do in the real host.
    std::string lastingFolder;
    if (args.interactive && !LastingHostFolder(&lastingFolder)) {
        return Fail("cannot make the window's folder in the application data folder", 3);
    }
    if (args.interactive && args.settingsDir.empty()) args.settingsDir = lastingFolder + "\\Settings";
    const bool ownFolder = args.settingsDir.empty();
    if (ownFolder && !MakeSettingsFolder(&args.settingsDir)) return Fail("cannot make a settings folder", 3);
    if (ownFolder) gRunOutput.settingsFolder = args.settingsDir;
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
    gRunOutput.commandStarted = true;
    const long long commandStart = CounterNow();
    RunRecord record;
    std::vector<RunRecord> runs;  // each entry of a run from the command line, in order
    if (args.interactive) {
        UseHostWindowState(lastingFolder + "\\window.txt", !args.viewGiven);
        if (!OpenHostWindow(plugin, args.scene, args.view)) {
            if (ownFolder) RemoveSettingsFolder(args.settingsDir);
            return Fail("cannot create the main window" + DisplayWords(), 3);
        }
        // The commands given on the command line run first, each answered from its own options when it has any.
        for (const MenuRun& menu : args.menus) {
            const AutomationScript& script = menu.script;
            const bool scripted = !script.answers.empty() || !script.dialogActions.empty();
            RunHostWindowCommand(menu.menuIndex, scripted ? &script : nullptr);
        }
        RunHostWindow();
        record = HostWindowLastRun();
        runs = HostWindowRuns();
        // The session's time is the person's; what is timed is the commands'.
        timings.command = 0.0;
        for (const RunRecord& run : runs) timings.command += run.milliseconds;
    } else {
        // One after another on the same document, the plug-in loaded throughout, as the real host runs them.
        for (const MenuRun& menu : args.menus) {
            runs.push_back(RunMenu(plugin, menu));
            runs.back().entry = MenuEntryText(plugin, menu.menuIndex);
        }
        record = runs.back();
        timings.command = MillisecondsSince(commandStart);
    }
    record.warnings.insert(record.warnings.begin(), warnings.begin(), warnings.end());
    gRunOutput.record = &record;
    gRunOutput.runs = &runs;
    if (ownFolder) RemoveSettingsFolder(args.settingsDir);
    // A session's record is long (the whole scene at close): it goes only where --out says.
    if (!args.interactive || !args.out.empty()) {
        WatchStage("writing the output");
        if (!WriteRunOutput(record, runs)) {
            return Fail("cannot write " + TypedPath(args.out) + ": " + PathProblem(args.out), 4);
        }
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
