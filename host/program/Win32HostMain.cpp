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
#include "host/program/Win32Clock.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32MenuRun.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32Render.h"
#include "host/program/Win32RunOutput.h"
#include "host/program/Win32RunWindow.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32Validator.h"
#include "host/program/Win32Watchdog.h"
#include "host/session/HostSession.h"

namespace {

// One run of the program and what its steps hand on to the next. Written by
// the steps of wmain, in turn, on the host's thread; read by the next steps,
// and by the watchdog's report through gRunOutput while wmain runs.
struct HostRun {
    HostArguments args;                     // the command line as parsed
    int exitCode = 0;                       // what wmain returns once a step stops the run
    std::vector<std::string> loadWarnings;  // how odd parts of the scene were read, for the run's warnings
    PluginModule plugin;                    // the plug-in, loaded and started
    std::string lastingFolder;              // an interactive run's lasting folder, UTF-8; empty: none
    bool ownFolder = false;                 // the settings folder is the run's own, removed at its end
    std::vector<std::string> warnings;      // the warnings before the first command's own
    HostDocument before;                    // the document before the commands, for the picture
    RunRecord record;                       // the last command's record
    std::vector<RunRecord> runs;            // each entry of the run, in order
};

// Stops the run with a one-line reason on standard error and the exit code `code`.
bool Fail(HostRun* run, const std::string& message, int code) {
    std::fprintf(stderr, "vossimer-host: %s\n", message.c_str());
    run->exitCode = code;
    return false;
}

// Stops the run with status 4 for a file that could not be written; called
// right after the write, whose error says why.
bool FailToWrite(HostRun* run, const std::string& path) {
    const std::string problem = WriteProblem(path);
    return Fail(run, "cannot write " + TypedPath(path) + ": " + problem, 4);
}

// Stops the run with exit code 0: what was asked for is done.
bool Finish(HostRun* run) {
    run->exitCode = 0;
    return false;
}

int WriteOutput(const std::string& path, const std::string& text) {
    if (path.empty()) {
        _setmode(_fileno(stdout), _O_BINARY);
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        return std::fflush(stdout) == 0 && written;
    }
    return WriteWholeFile(path, text.data(), text.size());
}

// " on the display D" when DISPLAY names one, for a window that can't be made.
std::string DisplayWords() {
    const wchar_t* display = _wgetenv(L"DISPLAY");
    return display && *display ? " on the display " + Utf8FromWide(display) : std::string();
}

// The command line, or the usage (printed, for --help) or the reason it is refused.
bool ReadArguments(int argc, wchar_t** argv, HostRun* run) {
    HostArguments& args = run->args;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(Utf8FromWide(argv[i]));
    std::string error;
    if (words.empty()) return Fail(run, HostUsage(), 2);
    if (!ParseHostArguments(words, _wgetenv(L"VOSSIMER_OWN_DISPLAY") != nullptr, &args, &error)) {
        return Fail(run, error, 2);
    }
    if (args.help) {
        std::printf("%s\n", HostUsage().c_str());
        return Finish(run);
    }
    // A validation is a run of its own: its processes and checks, its lines and exit status.
    if (!args.validate.empty()) {
        run->exitCode = RunValidator(args);
        return false;
    }
    if (!args.edition.empty()) args.plugin = EditionPluginPath(ProgramFolder() + "\\..\\..", args.edition);
    gRunOutput.out = args.out;
    return true;
}

bool StartWatching(HostRun* run) {
    // A person takes as long as they take.
    if (!StartWatchdog(run->args.interactive ? 0 : run->args.timeoutSeconds, EndRunReport)) {
        return Fail(run, "cannot start the watchdog's thread", 3);
    }
    return true;
}

// The scene file into gHostSession.document, with the selection the command line gives.
bool LoadScene(HostRun* run) {
    const HostArguments& args = run->args;
    if (args.list || args.scene.empty()) return true;
    WatchStage("loading the scene");
    const long long loadStart = CounterNow();
    std::string text, error;
    if (!ReadWholeFile(args.scene, &text)) {
        return Fail(run, "cannot read the scene " + TypedPath(args.scene) + ": " + PathProblem(args.scene), 2);
    }
    if (!ReadSceneFile(args.scene, text, HostNameFromUtf8, &gHostSession.document, &run->loadWarnings, &error)) {
        return Fail(run, "malformed scene " + TypedPath(args.scene) + ": " + error, 2);
    }
    if (!ApplyCommandLineSelection(args.selection, HostNameFromUtf8, &gHostSession.document, &run->loadWarnings, &error)) {
        return Fail(run, error, 2);
    }
    gRunOutput.timings.loadScene = MillisecondsSince(loadStart);
    return true;
}

// The main window of a run from the command line, then the plug-in, loaded and started.
bool LoadAndStartPlugin(HostRun* run) {
    const HostArguments& args = run->args;
    std::string error;
    // An interactive run's main window is the host window, made once the plug-in's menu is known.
    if (!args.interactive && !CreateHostWindow()) return Fail(run, "cannot create the main window" + DisplayWords(), 3);
    WatchStage("loading the plug-in");
    if (!LoadPluginModule(args.plugin, &run->plugin, &error)) return Fail(run, error, 3);
    WatchStage("starting the plug-in (MQCheckVersion, MQInit)");
    if (!StartPlugin(run->plugin, args.hostVersion, &error)) return Fail(run, error, 3);
    return true;
}

// --list: what the plug-in says of itself, and nothing more.
bool ListPlugin(HostRun* run) {
    const HostArguments& args = run->args;
    if (!args.list) return true;
    WatchStage("listing the plug-in");
    if (!WriteOutput(args.out, PluginInfoText(ReadPluginInfo(run->plugin, args.hostVersion)))) {
        return FailToWrite(run, args.out);
    }
    return Finish(run);
}

// The settings folder the plug-in is given: the one named, the window's lasting one, or one of the run's own.
bool UseSettingsFolder(HostRun* run) {
    HostArguments& args = run->args;
    // A person's settings last between sessions, as they do in the real host.
    if (args.interactive && !LastingHostFolder(&run->lastingFolder)) {
        return Fail(run, "cannot make the window's folder in the application data folder", 3);
    }
    if (args.interactive && args.settingsDir.empty()) args.settingsDir = run->lastingFolder + "\\Settings";
    run->ownFolder = args.settingsDir.empty();
    if (run->ownFolder && !MakeSettingsFolder(&args.settingsDir)) return Fail(run, "cannot make a settings folder", 3);
    if (run->ownFolder) gRunOutput.settingsFolder = args.settingsDir;
    if (!AnsiPathFromUtf8(args.settingsDir, &gHostSession.systemPath)) {
        if (run->ownFolder) RemoveSettingsFolder(args.settingsDir);
        return Fail(
            run, "the settings folder " + TypedPath(args.settingsDir) + " has characters outside the ANSI code page", 2);
    }
    run->warnings = run->loadWarnings;
    if (!run->ownFolder && !FolderExists(args.settingsDir + "\\Object")) {
        run->warnings.push_back("the settings folder " + TypedPath(args.settingsDir) +
                                " has no Object folder: the Dialog command stops without a word when it can't open "
                                "Object\\Vossimer.ini there");
    }
    return true;
}

// The session in the host window: the commands given on the command line first, then a person's.
bool RunWindowSession(HostRun* run) {
    const HostArguments& args = run->args;
    UseHostWindowState(run->lastingFolder + "\\window.txt", !args.viewGiven);
    // The host speaks the plug-in's language: its edition's, or that of the interface version it answers.
    UseHostWindowLanguage(HostLanguageOf(args.edition, run->plugin.checkVersion(args.hostVersion)));
    if (!OpenHostWindow(run->plugin, args.scene, args.view)) {
        if (run->ownFolder) RemoveSettingsFolder(args.settingsDir);
        return Fail(run, "cannot create the main window" + DisplayWords(), 3);
    }
    // Each answered from its own options when it has any.
    for (const MenuRun& menu : args.menus) {
        const AutomationScript& script = menu.script;
        const bool scripted = !script.answers.empty() || !script.dialogActions.empty();
        RunHostWindowCommand(menu.menuIndex, scripted ? &script : nullptr);
    }
    RunHostWindow();
    run->record = HostWindowLastRun();
    run->runs = HostWindowRuns();
    // The session's time is the person's; what is timed is the commands'.
    gRunOutput.timings.command = 0.0;
    for (const RunRecord& one : run->runs) gRunOutput.timings.command += one.milliseconds;
    return true;
}

// One after another on the same document, the plug-in loaded throughout, as the real host runs them.
void RunScriptedCommands(HostRun* run, long long commandStart) {
    for (const MenuRun& menu : run->args.menus) {
        run->runs.push_back(RunMenu(run->plugin, menu));
        run->runs.back().entry = MenuEntryText(run->plugin, menu.menuIndex);
    }
    run->record = run->runs.back();
    gRunOutput.timings.command = MillisecondsSince(commandStart);
}

// The menu entries, in the window or from the command line; their records then go where the report finds them.
bool RunCommands(HostRun* run) {
    const HostArguments& args = run->args;
    gHostSession.logVertexCalls = args.vertexLog;
    if (!args.render.empty()) run->before = CopyDocument(gHostSession.document);
    WatchStage("the command");
    gRunOutput.commandStarted = true;
    const long long commandStart = CounterNow();
    if (args.interactive) {
        if (!RunWindowSession(run)) return false;
    } else {
        RunScriptedCommands(run, commandStart);
    }
    run->record.warnings.insert(run->record.warnings.begin(), run->warnings.begin(), run->warnings.end());
    gRunOutput.record = &run->record;
    gRunOutput.runs = &run->runs;
    if (run->ownFolder) RemoveSettingsFolder(args.settingsDir);
    return true;
}

// The record, then the OBJ file and the picture, which a file that can't be written must not cost.
bool WriteResults(HostRun* run) {
    const HostArguments& args = run->args;
    // A session's record is long (the whole scene at close): it goes only where --out says.
    if (!args.interactive || !args.out.empty()) {
        WatchStage("writing the output");
        if (!WriteRunOutput(run->record, run->runs)) return FailToWrite(run, args.out);
    }
    if (!args.saveObj.empty()) {
        WatchStage("writing the OBJ file");
        std::string obj, error;
        // A coordinate that is not finite has no form in OBJ: no file, and the reason names the vertex.
        if (!ObjText(gHostSession.document, Utf8FromCodePage932, &obj, &error)) {
            return Fail(run, "cannot write " + TypedPath(args.saveObj) + ": " + error, 4);
        }
        if (!WriteWholeFile(args.saveObj, obj.data(), obj.size())) return FailToWrite(run, args.saveObj);
    }
    if (!args.render.empty()) {
        WatchStage("drawing the picture");
        const RenderPicture picture =
            BeforeAfterPicture(run->before, gHostSession.document, run->record, ViewCamera(args.view), args.renderWidth,
                               args.renderHeight, Utf8FromCodePage932);
        if (!WriteRenderPng(picture, args.render)) return FailToWrite(run, args.render);
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The one-line reasons end in a plain line feed, as everything else in
    // the terminal the wrapper runs in.
    _setmode(_fileno(stderr), _O_BINARY);
    HostRun run;
    if (!ReadArguments(argc, argv, &run)) return run.exitCode;
    if (!StartWatching(&run)) return run.exitCode;
    if (!LoadScene(&run)) return run.exitCode;
    if (!LoadAndStartPlugin(&run)) return run.exitCode;
    if (!ListPlugin(&run)) return run.exitCode;
    if (!UseSettingsFolder(&run)) return run.exitCode;
    if (!RunCommands(&run)) return run.exitCode;
    if (!WriteResults(&run)) return run.exitCode;
    return 0;
}
