// vossimer-host: loads a plug-in, runs one of its menu entries on a scene
// file with its windows answered from the command line, and prints what
// happened as JSON.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/HostDocument.h"
#include "host/SceneJson.h"
#include "host/Win32HostRunner.h"
#include "host/Win32Text.h"

namespace {

// Printed when no arguments are given; a bad option gets a message of its own. An option added to
// ParseArguments has to be added here by hand.
const char kUsage[] =
    "usage: vossimer-host (--edition en|ja | --plugin PATH) [--list] --scene FILE.json --menu dialog|simple|center|N "
    "[--answer ok|yes|no|cancel|esc]... [--dialog ACTION]... [--settings-dir DIR] [--host-version HEX] [--out FILE.json] "
    "[--interactive] [--screenshot FILE.png] [--no-vertex-log]";

// The command line, parsed. Written by ParseArguments.
struct Arguments {
    std::string plugin;        // UTF-8 path of the DLL
    bool list = false;         // print the plug-in's answers only
    std::string scene;         // UTF-8 path of the scene file
    // Needed because menuIndex can't tell "not given" from a choice: 0 is the dialog entry.
    bool hasMenu = false;      // --menu was given
    MenuRun run;               // menu index, script, interactive
    std::string settingsDir;   // UTF-8; empty: a fresh temporary folder
    unsigned int hostVersion = kDefaultHostVersion;  // passed to MQCheckVersion
    std::string out;           // UTF-8; empty: standard output
    bool vertexLog = true;     // false: vertex, face-point and selection calls are left out of "calls" (large scenes)
};

// Milliseconds spent in each stage of one run, from QueryPerformanceCounter.
// Written by wmain; printed as "timings".
struct StageTimings {
    double loadScene = 0.0;   // reading and parsing the scene file
    double command = 0.0;     // MQModifyObject with its boxes and dialog answered
    double writeScene = 0.0;  // turning the record and the document into the output text
};

// Returns `code` so that wmain can report and leave in one statement. The codes are 2 for bad
// arguments or input, 3 when the window, plug-in or settings folder can't be set up, and 4 when
// the output can't be written.
int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "vossimer-host: %s\n", message.c_str());
    return code;
}

// Names map to 0, 1 and 2; other text must be a decimal number to its last character, so "3"
// passes and "3x" does not. `index` is unchanged on failure.
int ParseMenu(const std::string& text, int* index) {
    if (text == "dialog") *index = 0;
    else if (text == "simple") *index = 1;
    else if (text == "center") *index = 2;
    else {
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // Empty text needs its own test: strtol then stops at the terminator, which would look
        // like a complete number 0.
        if (text.empty() || *end != '\0') return 0;
        *index = int(value);
    }
    return 1;
}

// Base 16 takes an optional prefix, so "10" and "0x10" both give 16.
int ParseHex(const std::string& text, unsigned int* value) {
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 16);
    if (text.empty() || *end != '\0') return 0;
    *value = static_cast<unsigned int>(parsed);
    return 1;
}

// Tells ParseArguments whether to consume the next word. An option with a value must be listed
// here as well as have a branch there, or it is refused as unknown.
bool TakesValue(const std::string& option) {
    for (const char* known : {"--edition", "--plugin", "--scene", "--menu", "--answer", "--dialog", "--settings-dir",
                              "--host-version", "--out", "--screenshot"}) {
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
        if (!TakesValue(option)) {
            *error = "unknown option " + option;
            return 0;
        }
        if (i + 1 >= words.size()) {
            *error = option + " needs a value";
            return 0;
        }
        // Steps over the value, so the loop goes on at the next option. The value is taken
        // whatever it looks like: "--out --list" names a file "--list".
        const std::string& value = words[++i];
        if (option == "--edition") {
            if (value != "en" && value != "ja") {
                *error = "--edition is en or ja, not " + value;
                return 0;
            }
            // Shares its field with --plugin, so whichever of the two comes last on the command
            // line wins.
            args->plugin = EditionPluginPath(ProgramFolder() + "\\..\\..", value);
        } else if (option == "--plugin") {
            args->plugin = value;
        } else if (option == "--scene") {
            args->scene = value;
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
            // Repeated options add up in the order given, as do the dialog actions below; the
            // other options keep their last value.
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
                *error = "--host-version is a hexadecimal number, not " + value;
                return 0;
            }
        } else if (option == "--out") {
            args->out = value;
        } else {
            // The only listed option left is --screenshot. A new name in TakesValue without a
            // branch above would end up here as the screenshot path.
            args->run.script.screenshotPath = value;
        }
    }
    if (args->plugin.empty()) {
        *error = "--edition or --plugin is needed";
        return 0;
    }
    // With --list no menu is run, so neither a scene nor a menu is required.
    if (!args->list && (args->scene.empty() || !args->hasMenu)) {
        *error = "--scene and --menu are needed";
        return 0;
    }
    return 1;
}

// Appends to `text`, so the caller passes it empty. Binary mode hands over the bytes as they are.
int ReadFile(const std::string& path, std::string* text) {
    FILE* file = _wfopen(WideFromUtf8(path).c_str(), L"rb");
    if (!file) return 0;
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text->append(buffer, read);
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart, and
    // must be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

int WriteOutput(const std::string& path, const std::string& text) {
    if (path.empty()) {
        // In text mode Windows would write each "\n" as "\r\n", and the output would differ from
        // the one --out writes.
        _setmode(_fileno(stdout), _O_BINARY);
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // The flush comes first in the condition so that it runs even after a short write; it
        // reveals errors that buffering has hidden until now.
        return std::fflush(stdout) == 0 && written;
    }
    FILE* file = _wfopen(WideFromUtf8(path).c_str(), L"wb");
    if (!file) return 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands before the && so that the file is closed after a short write too. Its result
    // counts, since the last buffered bytes go out here.
    return std::fclose(file) == 0 && written;
}

// The performance counter, declared here so that this file stays free of
// the Windows headers.
extern "C" __declspec(dllimport) int __stdcall QueryPerformanceCounter(long long* count);
extern "C" __declspec(dllimport) int __stdcall QueryPerformanceFrequency(long long* frequency);

// `start` is a CounterNow value. With 10,000,000 ticks a second, 25,000 ticks give 2.5 ms.
double MillisecondsSince(long long start) {
    long long now = 0;
    long long frequency = 1;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now - start) * 1000.0 / double(frequency);
}

// Raw ticks with no fixed origin: only differences mean anything.
long long CounterNow() {
    long long now = 0;
    QueryPerformanceCounter(&now);
    return now;
}

// The `replace` handler puts the replacement character in place of invalid UTF-8, where the
// default would throw.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// The run's output with "timings" as its last field, in the same layout:
// the timed text, large for a large scene, is made only once.
std::string WithTimings(std::string text, const StageTimings& timings) {
    char fields[256];
    std::snprintf(fields, sizeof fields,
                  ",\n  \"timings\": {\n    \"loadScene\": %.3f,\n    \"command\": %.3f,\n    \"writeScene\": %.3f\n  }\n}\n",
                  timings.loadScene, timings.command, timings.writeScene);
    // The outermost closing brace is the last one that directly follows a line break: nested ones
    // are indented, and line breaks inside JSON strings are escaped. The text is cut there, and
    // `fields` supplies the comma, the new field and the brace again. Text without such a brace
    // comes back unchanged.
    const size_t end = text.rfind("\n}");
    if (end == std::string::npos) return text;
    return text.replace(end, std::string::npos, fields);
}

}  // namespace

// Goes from arguments to scene, window, plug-in, settings folder, run and output, leaving through
// Fail at the first step that doesn't work. With --list it skips the scene and stops once the
// plug-in's answers are written.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(Utf8FromWide(argv[i]));
    Arguments args;
    std::string error;
    if (words.empty()) return Fail(kUsage, 2);
    if (!ParseArguments(words, &args, &error)) return Fail(error, 2);

    StageTimings timings;
    std::vector<std::string> loadWarnings;  // how odd parts of the scene were read, for the run's warnings
    // Read before the plug-in is loaded, so a malformed scene ends the program without running any
    // plug-in code.
    if (!args.list) {
        const long long loadStart = CounterNow();
        std::string text;
        if (!ReadFile(args.scene, &text)) return Fail("cannot read the scene " + args.scene, 2);
        if (!ReadScene(text, HostNameFromUtf8, &gHostSession.document, &loadWarnings, &error)) {
            return Fail("malformed scene " + args.scene + ": " + error, 2);
        }
        timings.loadScene = MillisecondsSince(loadStart);
    }

    if (!CreateHostWindow()) return Fail("cannot create the main window", 3);
    PluginModule plugin;
    if (!LoadPluginModule(args.plugin, &plugin, &error)) return Fail(error, 3);
    if (!StartPlugin(plugin, args.hostVersion, &error)) return Fail(error, 3);
    if (args.list) {
        if (!WriteOutput(args.out, Dump(PluginInfoJson(plugin, args.hostVersion)))) {
            return Fail("cannot write " + args.out, 4);
        }
        return 0;
    }

    // Noted before MakeSettingsFolder fills settingsDir, after which the two cases look alike.
    // Only a folder made here is removed; one named by the user stays.
    const bool ownFolder = args.settingsDir.empty();
    if (ownFolder && !MakeSettingsFolder(&args.settingsDir)) return Fail("cannot make a settings folder", 3);
    if (!AnsiPathFromUtf8(args.settingsDir, &gHostSession.systemPath)) {
        // This exit comes after the folder was made, so it has to clean up itself.
        if (ownFolder) RemoveSettingsFolder(args.settingsDir);
        return Fail("the settings folder " + args.settingsDir + " has characters outside the ANSI code page", 2);
    }
    // Set before RunMenu, as the session's calls are recorded during the run.
    gHostSession.logVertexCalls = args.vertexLog;
    const long long commandStart = CounterNow();
    RunRecord record = RunMenu(plugin, args.run);
    // Warnings from loading go in front of the run's own, keeping the order in which they arose.
    record.warnings.insert(record.warnings.begin(), loadWarnings.begin(), loadWarnings.end());
    timings.command = MillisecondsSince(commandStart);
    if (ownFolder) RemoveSettingsFolder(args.settingsDir);
    const long long writeStart = CounterNow();
    std::string text = RunText(record, gHostSession, Utf8FromCodePage932);
    // Taken before WithTimings, which needs the number; writing the file or standard output is
    // therefore not included.
    timings.writeScene = MillisecondsSince(writeStart);
    if (!WriteOutput(args.out, WithTimings(std::move(text), timings))) return Fail("cannot write " + args.out, 4);
    return 0;
}
