/*
 * Runs one part of a DLL's validation inside a child process and writes the outcome to stdout as
 * lines that the parent reads. RunValidatorPart fills gPart from the arguments and the order
 * string, starts the watchdog and the host window, then hands over to one of four part functions.
 * A part works through numbered steps, printing a begin line, faults or a verdict, and an end
 * line, so a process that dies leaves its unfinished step visible and another can go on from
 * gPart.from. Plug-ins are loaded from temporary copies, and their menu runs act on the shared
 * gHostSession, which must be read before the next run replaces it.
 */
#include "host/program/Win32ValidatorParts.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "host/program/Win32Clock.h"
#include "host/program/Win32ExportProbe.h"
#include "host/program/Win32MenuRun.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32RunWindow.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32Watchdog.h"
#include "host/session/HostCallThread.h"
#include "host/session/HostSession.h"
#include "host/validator/DocumentBits.h"
#include "host/validator/GeneratedDocuments.h"
#include "host/validator/ValidatorChecks.h"
#include "host/validator/ValidatorPlan.h"
#include "host/validator/ValidatorTally.h"

const wchar_t kValidatorPartVariable[] = L"VOSSIMER_VALIDATE_PART";

namespace {

// Measured rounds: LoadAndUnload makes one more before them as a warm-up, so a passing DLL is
// loaded 101 times there.
const int kLoadRounds = 100;
const int kBoxAnswerCount = 8;           // answers given for each run's boxes: more than a run shows
const double kCostRunBudgetMs = 8000.0;  // a cost run this long ends the entry's sizes
// With 200 handles before the rounds, 210 after them still pass and 211 fail.
const unsigned long kHandleSlack = 10;   // handles that Wine's own caches may keep after a hundred rounds

// What a part's process works with. Written by RunValidatorPart before the first step; read by the steps.
struct PartContext {
    std::string dll;  // the DLL validated, UTF-8
    unsigned long long seed = 1;
    int strictness = kDefaultStrictness;
    int from = 0;               // the first step to run
    // Step numbers in the plan of PlanMenuRuns, not entry indexes; LostEntries turns them into
    // entries.
    std::vector<int> lostRuns;  // menu runs lost to a crash or a hang, for the cost part
    // Goes into the file name and is never counted down, so two copies made by one process can't
    // share a path.
    int copies = 0;             // copies of the DLL made so far
};

// One per process, as a process runs a single part. The steps change nothing in it but the count
// of copies.
PartContext gPart;

// Adds no line ending, so `line` must bring its own. The flush after each line matters: text still
// in the buffer would be lost if the plug-in then crashed the process, and the parent would not
// learn which step was running.
void Emit(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// The step's name as the watchdog's lines give it; kept for the process's life.
void WatchStep(const std::string& what) {
    static std::string stage;
    stage = what;
    WatchStage(stage.c_str());
}

// A copy of the DLL under a name of this process, so that it loads as a module of its own with fresh
// state; the parent removes what a process that died left.
bool CopyGuest(std::string* path) {
    wchar_t folder[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder)) return false;
    // Process 4120 names its third copy vossimer-validate-4120-3.dll. The process id keeps
    // validators that run at the same time apart.
    const std::wstring copy = std::wstring(folder) + L"vossimer-validate-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++gPart.copies) + L".dll";
    // FALSE lets the copy replace a file of that name, such as one left by a dead process whose id
    // Windows has given out again.
    if (!CopyFileW(WideFromUtf8(gPart.dll).c_str(), copy.c_str(), FALSE)) return false;
    *path = Utf8FromWide(copy);
    return true;
}

// A fresh copy, loaded (its DllMain under the probes); false with the reason.
bool LoadCopy(PluginModule* plugin, std::string* path, std::string* error) {
    // On success the caller owns both the module and the file and must give them to UnloadCopy. On
    // failure there is nothing left to release, as the file is deleted here.
    if (!CopyGuest(path)) {
        *error = "the DLL cannot be copied to the temporary folder";
        return false;
    }
    // LoadPluginModule runs inside the probe because DllMain executes during the load; what the
    // probe finds waits in gExportProbe until EmitProbeFaults.
    if (Probed("DllMain at load", [&] { return LoadPluginModule(*path, plugin, error); })) return true;
    DeleteFileW(WideFromUtf8(*path).c_str());
    return false;
}

// The order is fixed: Windows doesn't delete a DLL that is still mapped, so the module is freed
// before its file is removed. A plug-in without a module skips the free but still loses its file.
// Text pointers obtained from the plug-in are dead after this call.
void UnloadCopy(PluginModule* plugin, const std::string& path) {
    if (plugin->module) {
        Probed("DllMain at unload", [&] { return FreeLibrary(static_cast<HMODULE>(plugin->module)); });
    }
    *plugin = PluginModule();
    DeleteFileW(WideFromUtf8(path).c_str());
}

// Hands the probes' findings on as faults of their checks, each after `where` when there is one.
void EmitProbeFaults(const std::string& where = std::string()) {
    for (const ProbeFault& fault : gExportProbe.faults) {
        // Two kinds have checks of their own; any other kind is reported as windows-closed, so a
        // new kind of probe fault needs a case here.
        const char* check = fault.kind == kProbeFloatState ? "float-state"
                            : fault.kind == kProbeLocale   ? "c-locale"
                                                           : "windows-closed";
        Emit(FaultLine(check, where.empty() ? fault.text : where + ": " + fault.text));
    }
    // Without this the next step would report the same findings again as its own.
    gExportProbe.faults.clear();
}

// A step that is one whole check: begun, judged, ended.
template <typename Judge>
void RunCheckStep(int step, const char* check, Judge judge) {
    // A skipped step prints nothing at all. With `from` 2, steps 0 and 1 stay silent, their
    // outcome having been left to an earlier process, and step 2 is the first to print a begin
    // line.
    if (step < gPart.from) return;
    Emit(BeginStepLine(step, check));
    WatchStep(std::string("the check ") + check);
    const long long start = CounterNow();
    std::string message;
    const bool passed = judge(&message);
    // Comes before the verdict and the end line so that the faults fall inside the step that
    // caused them.
    EmitProbeFaults();
    Emit(VerdictLine(check, passed, MillisecondsSince(start), message));
    Emit(EndStepLine(step));
}

// Null and an empty text stay distinct, as null without quotes and as a pair of quotes. The
// plug-in's bytes are read as code page 932, whatever the system's own code page is.
std::string Quoted(const char* text) { return text ? "\"" + Utf8FromCodePage932(text) + "\"" : "null"; }

std::string Hex(unsigned int value) {
    // Room enough: the longest result is 0x and eight digits with the final zero, 11 characters.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// One of the five exports a host may call before MQInit, and its answer as text.
std::string EarlyAnswer(int which, const PluginModule& plugin) {
    // The case numbers are also the indexes of `first` in IdentityBeforeInit, which reads the type
    // at 3; renumbering one means changing the other.
    switch (which) {
        case 0:
            return "MQCheckVersion(" + Hex(kDefaultHostVersion) + ") " + Hex(plugin.checkVersion(kDefaultHostVersion));
        case 1: {
            // Set to zero first, so an export that writes nothing gives the steady answer 0x0 0x0
            // and not whatever was on the stack.
            unsigned int product = 0, entry = 0;
            plugin.getId(&product, &entry);
            return "MQGetPlugInID " + Hex(product) + " " + Hex(entry);
        }
        case 2: return "MQGetPlugInName " + Quoted(plugin.getName());
        case 3: return "MQGetPlugInType " + std::to_string(plugin.getType());
        default: {
            std::string texts = "MQEnumString";
            // Ends at the first null, which is still written into the text, so a list of two
            // entries reads as two quoted texts and then null. The limit stops a plug-in that
            // never answers null.
            for (int index = 0; index < kPluginMenuEntryLimit; ++index) {
                const char* text = plugin.enumString(index);
                texts += " " + Quoted(text);
                if (!text) break;
            }
            return texts;
        }
    }
}

std::string IdentityText(const PluginModule& plugin) {
    std::string text;
    for (int which = 0; which < 5; ++which) text += (which ? "; " : "") + EarlyAnswer(which, plugin);
    return text;
}

// Asks the five exports in every order and compares each answer with the first one given, which
// exposes an answer that depends on what was called before it. Type, version and side effects are
// judged after that.
bool IdentityBeforeInit(const PluginModule& plugin, std::string* message) {
    // Both logs are emptied first, so whatever they hold at the end was caused by the calls made
    // here and not by the load.
    gHostSession.calls.clear();
    ResetPluginImportLog();
    std::string first[5];
    // Must start sorted: next_permutation returns false once it has passed the last order, so only
    // a sorted start gives all 120. With two passes of five calls each, that makes 1200 answers.
    int order[5] = {0, 1, 2, 3, 4};
    int permutation = 0;
    do {
        for (int pass = 0; pass < 2; ++pass) {
            for (int which : order) {
                const std::string answer = EarlyAnswer(which, plugin);
                // Empty means not asked yet. This works because every answer begins with its
                // export's name and so is never empty itself.
                if (first[which].empty()) first[which] = answer;
                if (answer == first[which]) continue;
                *message = "in order " + std::to_string(permutation) + " of the five, " + answer + " after " +
                           first[which] + "; expected the same answer every time";
                return false;
            }
        }
        ++permutation;
    } while (std::next_permutation(order, order + 5));
    if (first[3] != "MQGetPlugInType " + std::to_string(kObjectPlugInType)) {
        *message = first[3] + "; expected " + std::to_string(kObjectPlugInType) + ", an object plug-in";
        return false;
    }
    if (plugin.checkVersion(kDefaultHostVersion) == 0) {
        *message = "MQCheckVersion refuses the host's version " + Hex(kDefaultHostVersion);
        return false;
    }
    const PluginImportLog& log = gPluginImportLog;
    // Host calls, library loads and frees, and message boxes are all forbidden before MQInit; one
    // of any kind fails the check, and the message gives the four counts.
    if (!gHostSession.calls.empty() || log.loadCalls || log.freeCalls || !log.boxes.empty()) {
        *message = "before MQInit the plug-in made " + std::to_string(gHostSession.calls.size()) + " host calls, " +
                   std::to_string(log.loadCalls) + " LoadLibraryA, " + std::to_string(log.freeCalls) +
                   " FreeLibrary and showed " + std::to_string(log.boxes.size()) + " boxes; expected none";
        return false;
    }
    *message = "120 orders of the five exports, twice each, answered alike: " + IdentityText(plugin);
    return true;
}

bool IdentityAcrossLoads(const std::string& expected, std::string* message) {
    for (int load = 0; load < 2; ++load) {
        PluginModule copy;
        std::string path, error;
        if (!LoadCopy(&copy, &path, &error)) {
            *message = "a second copy does not load: " + error;
            return false;
        }
        // The answers are copied into a string while the DLL is loaded; the texts behind them go
        // away with UnloadCopy. `expected` was built the same way from the part's first copy, so
        // the two can be compared as plain text.
        const std::string seen = IdentityText(ProbedPlugin(copy));
        UnloadCopy(&copy, path);
        if (seen != expected) {
            *message = "copy " + std::to_string(load + 1) + " answered " + seen + "; expected " + expected;
            return false;
        }
    }
    *message = "two more copies, each loaded and unloaded, answered as the first";
    return true;
}

// MQInit with `path` while the automation answers any box, so that a box of the refusal can't wait for ever.
int InitAnswered(const PluginModule& plugin, const std::string& path) {
    AutomationScript script;
    // If the automation doesn't start, MQInit is still called, and only the matching stop is left
    // out.
    const bool watched = StartAutomation(script);
    const int result = plugin.init(path.c_str());
    if (watched) StopAutomation();
    return result;
}

bool InitRefusedHost(std::string* message) {
    wchar_t system[MAX_PATH] = {0};
    GetSystemDirectoryW(system, MAX_PATH);
    std::string kernel;
    AnsiFromWide(std::wstring(system) + L"\\kernel32.dll", &kernel);
    std::string missing;
    AnsiFromWide(std::wstring(system) + L"\\vossimer-no-such-host.exe", &missing);
    // Two ways to be no host: a path with no file behind it, and a real module that lacks the host
    // functions. Each gets a fresh copy, so a state left by the first refusal can't influence the
    // second.
    for (const std::string& host : {missing, kernel}) {
        PluginModule copy;
        std::string path, error;
        if (!LoadCopy(&copy, &path, &error)) {
            *message = "a fresh copy does not load: " + error;
            return false;
        }
        const int result = InitAnswered(ProbedPlugin(copy), host);
        UnloadCopy(&copy, path);
        if (result != 0) {
            *message = "MQInit(\"" + host + "\"), a module without the host functions, returned " +
                       std::to_string(result) + "; expected 0";
            return false;
        }
    }
    *message = "MQInit returned 0 for a missing module and for kernel32.dll";
    return true;
}

// One menu run of a copy: the document given, the boxes answered `answer`, the dialog ended `dialogEnd`.
RunRecord RunCopy(const PluginModule& copy, const HostDocument& document, int entry, const std::string& answer,
                  const std::string& dialogEnd, const std::string& settings) {
    // The run gets its own copy in gHostSession.document, and callers find the changed document
    // there afterwards. The next RunCopy replaces it, so its bits have to be taken in between.
    gHostSession.document = CopyDocument(document);
    HostRefreshHierarchy();
    // The plug-in is given this folder as the system path; each copy under comparison has its own,
    // so settings saved by one are not read by the other.
    AnsiPathFromUtf8(settings, &gHostSession.systemPath);
    MenuRun menu;
    menu.menuIndex = entry;
    // The same answer is supplied eight times, so every box of a run gets it, in whatever order
    // the boxes come.
    menu.script.answers.assign(kBoxAnswerCount, answer);
    menu.script.dialogActions = {dialogEnd};
    return RunMenu(ProbedPlugin(copy), menu);
}

// Names in call order, without arguments: two calls to f and one to g give "f,f,g,". InitTwice
// compares these texts, so a changed order counts as a difference.
std::string CallNames() {
    std::string names;
    for (size_t i = 0; i < gHostSession.calls.size(); ++i) names += std::string(gHostSession.calls.function(i)) + ",";
    return names;
}

// Binds one copy once and another twice, then runs the same entries in both and expects equal
// results, documents and host calls. The copy bound once is the yardstick, so nothing needs to be
// known about what an entry should do.
bool InitTwice(const std::vector<NamedDocument>& documents, const std::vector<bool>& lost, std::string* message) {
    PluginModule once, twice;
    std::string oncePath, twicePath, error;
    if (!LoadCopy(&once, &oncePath, &error) || !LoadCopy(&twice, &twicePath, &error)) {
        *message = "two fresh copies do not load: " + error;
        return false;
    }
    const std::string host = HostModulePath();
    const PluginModule probedTwice = ProbedPlugin(twice);
    probedTwice.checkVersion(kDefaultHostVersion);
    const int first = InitAnswered(probedTwice, host);
    const int second = InitAnswered(probedTwice, host);
    const PluginModule probedOnce = ProbedPlugin(once);
    probedOnce.checkVersion(kDefaultHostVersion);
    const int single = InitAnswered(probedOnce, host);
    bool passed = first == 1 && second == 1 && single == 1;
    if (!passed) {
        *message = "MQInit returned " + std::to_string(first) + " and then " + std::to_string(second) +
                   " (a copy bound once: " + std::to_string(single) + "); expected 1 each time";
    }
    std::string settings;
    MakeSettingsFolder(&settings);
    // Needs a list of at least seven documents, and the index depends on the order in which
    // ValidatorDocuments builds it.
    const NamedDocument& document = documents[6];  // a selected face
    const int entries = int(PluginMenuEntries(once).size());
    int ran = 0;
    for (int entry = 0; passed && entry < entries; ++entry) {
        // An entry that crashed or hung before would take this process down as well and cost the
        // check its verdict.
        if (entry < int(lost.size()) && lost[size_t(entry)]) continue;
        ++ran;
        const RunRecord expected = RunCopy(once, document.document, entry, "ok", "ok", settings);
        // Bits and call names are saved now because the run of the second copy overwrites the
        // session they come from.
        const std::string expectedBits = DocumentBits(gHostSession.document);
        const std::string expectedCalls = CallNames();
        const RunRecord seen = RunCopy(twice, document.document, entry, "ok", "ok", settings);
        const std::string difference = DocumentDifference(expectedBits, DocumentBits(gHostSession.document));
        if (seen.result != expected.result || !difference.empty() || CallNames() != expectedCalls) {
            *message = "entry " + std::to_string(entry) + " on " + document.name + " after MQInit twice returned " +
                       std::to_string(seen.result) + (difference.empty() ? "" : ", differs in " + difference) +
                       (CallNames() == expectedCalls ? "" : ", made other host calls") +
                       "; a copy bound once returned " + std::to_string(expected.result);
            passed = false;
        }
    }
    RemoveSettingsFolder(settings);
    UnloadCopy(&once, oncePath);
    UnloadCopy(&twice, twicePath);
    if (passed) {
        *message = "MQInit returned 1 twice; " + std::to_string(ran) + " of " + std::to_string(entries) +
                   " entries ran as in a copy bound once" +
                   (ran < entries ? " (the others crashed or hung in the menu runs)" : "");
    }
    return passed;
}

int RunExportsPart() {
    PluginModule plugin;
    std::string path, error;
    if (!CopyGuest(&path)) {
        std::fprintf(stderr, "vossimer-host: cannot copy %s to the temporary folder\n", gPart.dll.c_str());
        return kExitNotLoadable;
    }
    // The load is the exports' step: a DllMain that crashes fails it.
    const bool judged = gPart.from == 0;
    // A process that resumes at a later step still has to load the DLL for the steps to come, but
    // prints nothing about it, as step 0 has been reported already.
    if (judged) Emit(BeginStepLine(0, "exports"));
    WatchStep("loading the plug-in");
    const long long start = CounterNow();
    const bool loaded = Probed("DllMain at load", [&] { return LoadPluginModule(path, &plugin, &error); });
    // A DLL that loads but lacks an export is a failed check and goes on to a verdict. Any other
    // load error means there is nothing to validate, so it ends the part with its own exit status.
    // The test relies on how LoadPluginModule's message begins; rewording it there would turn a
    // missing export into an unloadable DLL.
    if (!loaded && error.rfind("the plug-in does not export", 0) != 0) {
        DeleteFileW(WideFromUtf8(path).c_str());
        std::fprintf(stderr, "vossimer-host: %s\n", error.c_str());
        return kExitNotLoadable;
    }
    if (judged) {
        EmitProbeFaults();
        Emit(VerdictLine("exports", loaded, MillisecondsSince(start),
                         loaded ? "all seven exports are there" : error + "; expected all seven exports"));
        Emit(EndStepLine(0));
    }
    // The failure is already in the verdict, so the part itself ends normally; the remaining steps
    // would call exports that may not be there.
    if (!loaded) {
        DeleteFileW(WideFromUtf8(path).c_str());
        return 0;
    }
    const PluginModule probed = ProbedPlugin(plugin);
    // Taken before any step and outside the step conditions, because step 2 needs it even when a
    // resumed process skips step 1.
    const std::string identity = IdentityText(probed);
    RunCheckStep(1, "identity-before-init", [&](std::string* message) { return IdentityBeforeInit(probed, message); });
    RunCheckStep(2, "identity-across-loads", [&](std::string* message) { return IdentityAcrossLoads(identity, message); });
    RunCheckStep(3, "init-refused-host", [&](std::string* message) { return InitRefusedHost(message); });
    UnloadCopy(&plugin, path);
    // Picks up what DllMain did at the unload, which happens after the last step's faults were
    // printed.
    EmitProbeFaults();
    return 0;
}

// What the process holds, for the loads and unloads. Written by CountHoldings; read by LoadAndUnload.
struct ProcessHoldings {
    int modules = 0;
    int threads = 0;
    int windows = 0;
    unsigned long handles = 0;
};

ProcessHoldings CountHoldings() {
    ProcessHoldings holdings;
    holdings.modules = LoadedModuleCount();
    holdings.threads = ProcessThreadCount();
    holdings.windows = int(ProcessWindows().size());
    holdings.handles = ProcessHandleCount();
    return holdings;
}

std::string DescribeHoldings(const ProcessHoldings& h) {
    return std::to_string(h.modules) + " modules, " + std::to_string(h.threads) + " threads, " +
           std::to_string(h.windows) + " windows, " + std::to_string(h.handles) + " handles";
}

// Only growth counts; holding less than before is no fault. Modules, threads and windows get no
// slack, so a single extra thread is enough to fail.
bool HoldsMore(const ProcessHoldings& after, const ProcessHoldings& before) {
    return after.modules > before.modules || after.threads > before.threads || after.windows > before.windows ||
           after.handles > before.handles + kHandleSlack;
}

// One round: load, MQCheckVersion, MQInit, the menu texts, FreeLibrary; empty or what went wrong.
std::string LoadRound(const std::string& path, const std::string& host) {
    PluginModule plugin;
    std::string error;
    if (!LoadPluginModule(path, &plugin, &error)) return error;
    const PluginModule probed = ProbedPlugin(plugin);
    probed.checkVersion(kDefaultHostVersion);
    const int bound = InitAnswered(probed, host);
    PluginMenuEntries(probed);
    // Freed before the result of MQInit is judged, so a round that fails there doesn't leave the
    // DLL loaded.
    if (!FreeLibrary(static_cast<HMODULE>(plugin.module))) return "FreeLibrary failed";
    // The lookup finds the module by its full path if something still refers to it, for example a
    // reference that the plug-in took on itself.
    if (GetModuleHandleW(WideFromUtf8(path).c_str())) return "the DLL is still loaded after its one FreeLibrary";
    if (bound != 1) return "MQInit returned " + std::to_string(bound) + " for the host";
    // All rounds belong to one step, so each reports progress; otherwise the watchdog could take a
    // long series for a hang.
    NoteProgress();
    return std::string();
}

bool LoadAndUnload(std::string* message) {
    std::string path;
    // One copy serves all rounds, so each load after the first brings back the same file and not a
    // new module name.
    if (!CopyGuest(&path)) {
        *message = "the DLL cannot be copied to the temporary folder";
        return false;
    }
    const std::string host = HostModulePath();
    // The first round may load what stays for the process's life (the C library's DLLs).
    std::string fault = LoadRound(path, host);
    // Counted after the warm-up round, so that what it left behind belongs to the starting point.
    const ProcessHoldings before = CountHoldings();
    for (int round = 1; fault.empty() && round <= kLoadRounds; ++round) {
        fault = LoadRound(path, host);
        if (!fault.empty()) fault = "round " + std::to_string(round) + ": " + fault;
    }
    DeleteFileW(WideFromUtf8(path).c_str());
    if (!fault.empty()) {
        *message = fault;
        return false;
    }
    // Threads the plug-in ended may take a moment to leave the list.
    ProcessHoldings after = CountHoldings();
    // Waits at most 20 times 50 ms, one second in all, and stops as soon as the counts are back.
    for (int wait = 0; wait < 20 && HoldsMore(after, before); ++wait) {
        Sleep(50);
        after = CountHoldings();
    }
    if (HoldsMore(after, before)) {
        *message = "after " + std::to_string(kLoadRounds) + " rounds the process holds " + DescribeHoldings(after) +
                   "; before them " + DescribeHoldings(before);
        return false;
    }
    *message = std::to_string(kLoadRounds) + " rounds left " + DescribeHoldings(after) + " as before";
    return true;
}

int RunLoadUnloadPart() {
    RunCheckStep(0, "load-unload", [](std::string* message) { return LoadAndUnload(message); });
    return 0;
}

// The host's refusals of a run's calls, as the checks name them.
void EmitSessionErrors() {
    // Sorts the session's errors into two checks and prints at most one line for each, with the
    // first error and the count: three calls on unknown objects give one known-objects line ending
    // in "(3 such calls)".
    int objects = 0, calls = 0;
    std::string firstObject, firstCall;
    for (const std::string& error : gHostSession.errors) {
        // A write that is not finite is judged on the document, which may have held such values already.
        if (error.find(": not finite (") != std::string::npos) continue;
        const bool object = error.find(": no object") != std::string::npos ||
                            error.find(": not the host's document") != std::string::npos;
        if (object && objects++ == 0) firstObject = error;
        if (!object && calls++ == 0) firstCall = error;
    }
    if (objects) Emit(FaultLine("known-objects", firstObject + " (" + std::to_string(objects) + " such calls)"));
    if (calls) Emit(FaultLine("host-calls", firstCall + " (" + std::to_string(calls) + " refused calls)"));
}

std::string BoxTexts(const RunRecord& record) {
    std::string texts;
    for (const BoxRecord& box : record.boxes) texts += "[" + box.caption + ": " + box.text + " -> " + box.answer + "]";
    return texts;
}

// Judges one finished run of the first copy; `before` is the document's bits before it.
void JudgeRun(const std::string& what, const RunRecord& record, const std::string& before, bool heldNonFinite) {
    if (gHostCallThread.foreignCalls.load() > 0) {
        Emit(FaultLine("host-thread", what + ": " + std::to_string(gHostCallThread.foreignCalls.load()) +
                                          " host calls from another thread, the first " +
                                          gHostCallThread.firstForeign.load() + "; expected all from the host's thread"));
    }
    EmitSessionErrors();
    // Judged only when the document given was finite throughout; a value that was not finite from
    // the start can't be blamed on the plug-in.
    if (!heldNonFinite && HoldsNonFinite(gHostSession.document)) {
        std::string written = "a value that is not finite";
        for (const std::string& error : gHostSession.errors) {
            if (error.find(": not finite (") != std::string::npos) written = error;
        }
        Emit(FaultLine("finite-writes", what + ": " + written + " in a document whose values were all finite"));
    }
    // A result of 0 means that the plug-in refused the command, and then even a small change to
    // the document is a fault. Other results are free to change it.
    if (record.result == 0) {
        const std::string difference = DocumentDifference(before, DocumentBits(gHostSession.document));
        if (!difference.empty()) {
            Emit(FaultLine("unchanged-when-refused",
                           what + ": returned 0 and changed " + difference + "; expected the document as it was"));
        }
    }
    EmitProbeFaults(what);
}

// Runs every planned step in two copies of the DLL that have gone through the same history, judges
// the first against the rules and the second against the first. A difference between them shows
// behaviour that depends on something other than the input.
int RunMenuPart() {
    const std::vector<NamedDocument> documents = ValidatorDocuments(gPart.seed, gPart.strictness);
    PluginModule copies[2];
    std::string paths[2], settings[2], error;
    for (int i = 0; i < 2; ++i) {
        if (!LoadCopy(&copies[i], &paths[i], &error) || !MakeSettingsFolder(&settings[i])) {
            std::fprintf(stderr, "vossimer-host: %s\n", error.empty() ? "cannot make a settings folder" : error.c_str());
            return 3;
        }
        if (!StartPlugin(ProbedPlugin(copies[i]), kDefaultHostVersion, &error)) {
            std::fprintf(stderr, "vossimer-host: %s\n", error.c_str());
            return 3;
        }
    }
    EmitProbeFaults();
    const std::vector<std::string> entryTexts = PluginMenuEntries(copies[0]);
    const int entries = int(entryTexts.size());
    // LostEntries rebuilds this plan from the same counts, strictness and seed. The arguments must
    // stay alike in both places, or a step number would point to another run.
    const std::vector<PlannedRun> plan = PlanMenuRuns(int(documents.size()), entries, gPart.strictness, gPart.seed);
    Emit(PlanLine(int(plan.size())));
    // The copies run every step before `from` as the parent's earlier processes did, without judging them: the
    // same history for the steps to come.
    WatchHostCallThread();
    for (int step = 0; step < int(plan.size()); ++step) {
        const PlannedRun& run = plan[size_t(step)];
        // With `from` 12 and lost runs 5 and 11, steps 0 to 4 and 6 to 10 run silently, 5 and 11
        // are left out, and printing begins at 12. Repeating a lost run would end this process
        // too.
        if (step < gPart.from && std::find(gPart.lostRuns.begin(), gPart.lostRuns.end(), step) != gPart.lostRuns.end())
            continue;
        const NamedDocument& document = documents[size_t(run.document)];
        const std::string what = DescribeRun(run, document.name, entryTexts[size_t(run.entry)]);
        const bool judged = step >= gPart.from;
        if (judged) Emit(BeginStepLine(step, what));
        // The step's words come before the watchdog's line, which names the export.
        WatchStep("MQModifyObject");
        const std::string before = DocumentBits(document.document);
        const bool heldNonFinite = HoldsNonFinite(document.document);
        // Cleared for each run, so that a call from another thread is charged to the run it
        // happened in.
        gHostCallThread.foreignCalls.store(0);
        gHostCallThread.firstForeign.store(nullptr);
        const RunRecord first = RunCopy(copies[0], document.document, run.entry, run.answer, run.dialogEnd, settings[0]);
        if (judged) JudgeRun(what, first, before, heldNonFinite);
        // Drops findings of a run that is not judged; for a judged one JudgeRun has already
        // printed and cleared them.
        gExportProbe.faults.clear();
        const std::string firstBits = DocumentBits(gHostSession.document);
        const RunRecord second = RunCopy(copies[1], document.document, run.entry, run.answer, run.dialogEnd, settings[1]);
        // The second copy serves for comparison alone, so its probe findings are not reported.
        gExportProbe.faults.clear();
        // The second copy has run by now even for an unjudged step, which keeps the histories of
        // both copies equal.
        if (!judged) continue;
        const std::string difference = DocumentDifference(firstBits, DocumentBits(gHostSession.document));
        if (second.result != first.result || !difference.empty() || BoxTexts(second) != BoxTexts(first)) {
            Emit(FaultLine("repeatable", what + ": the second copy returned " + std::to_string(second.result) +
                                             " after " + std::to_string(first.result) +
                                             (difference.empty() ? "" : ", its document differs in " + difference) +
                                             (BoxTexts(second) == BoxTexts(first)
                                                  ? ""
                                                  : ", its boxes were " + BoxTexts(second) + " after " + BoxTexts(first)) +
                                             "; expected the same"));
        }
        Emit(EndStepLine(step));
    }
    for (int i = 0; i < 2; ++i) {
        UnloadCopy(&copies[i], paths[i]);
        RemoveSettingsFolder(settings[i]);
    }
    EmitProbeFaults();
    return 0;
}

// The entries that crashed or hung in the menu runs, by index.
std::vector<bool> LostEntries(int documentCount, int entries) {
    std::vector<bool> lost(size_t(entries), false);
    const std::vector<PlannedRun> plan = PlanMenuRuns(documentCount, entries, gPart.strictness, gPart.seed);
    for (int step : gPart.lostRuns) {
        if (step >= 0 && step < int(plan.size())) lost[size_t(plan[size_t(step)].entry)] = true;
    }
    return lost;
}

// Step 0: MQInit twice; step 1 + e: the cost of entry e.
int RunAfterRunsPart() {
    const std::vector<NamedDocument> documents = ValidatorDocuments(gPart.seed, gPart.strictness);
    PluginModule plugin;
    std::string path, settings, error;
    if (!LoadCopy(&plugin, &path, &error) || !MakeSettingsFolder(&settings) ||
        !StartPlugin(plugin, kDefaultHostVersion, &error)) {
        std::fprintf(stderr, "vossimer-host: %s\n", error.empty() ? "cannot make a settings folder" : error.c_str());
        return 3;
    }
    const int entries = int(PluginMenuEntries(plugin).size());
    // Entries that crashed or hung in the menu runs are left out: they would only do it again.
    const std::vector<bool> lost = LostEntries(int(documents.size()), entries);
    RunCheckStep(0, "init-twice", [&](std::string* message) { return InitTwice(documents, lost, message); });
    // Turned off only after init-twice, which compares the recorded calls, and before the timing,
    // where vertex calls come in large numbers.
    gHostSession.logVertexCalls = false;
    const std::vector<int> sizes = CostSizes(gPart.strictness);
    // Shared by all entries: one that grows too fast makes the single cost verdict at the end a
    // failure.
    bool flat = true;
    std::string message;
    const long long start = CounterNow();
    for (int entry = 0; entry < entries; ++entry) {
        const std::string what = "cost of entry " + std::to_string(entry) + " (" + MenuEntryText(plugin, entry) + ")";
        if (1 + entry < gPart.from) continue;
        Emit(BeginStepLine(1 + entry, "cost"));
        WatchStep(what);
        std::string seen;
        // A lost entry is mentioned in the message but leaves `flat` as it is; its crash or hang
        // was the menu part's to report.
        if (lost[size_t(entry)]) {
            seen = "entry " + std::to_string(entry) + ": not measured, it crashed or hung in the menu runs";
        } else {
            std::vector<CostSample> samples;
            for (int size : sizes) {
                const HostDocument document = CostDocument(size);
                CostSample sample;
                sample.vertices = int(document.objects[0]->vertices.size());
                // Larger than any real time, so the first run replaces it. The least of three runs
                // is kept, because other work on the machine can only make a run longer.
                sample.milliseconds = 1e300;
                for (int repeat = 0; repeat < 3; ++repeat) {
                    const RunRecord record = RunCopy(plugin, document, entry, "yes", "ok", settings);
                    sample.milliseconds = std::min(sample.milliseconds, record.milliseconds);
                }
                samples.push_back(sample);
                std::string grew;
                // Judged after every size, so an entry whose cost grows too fast stops here and is
                // not run on still larger documents.
                if (!CostStaysFlat(samples, &grew)) {
                    flat = false;
                    seen = "entry " + std::to_string(entry) + ": " + grew;
                    break;
                }
                // A slow run is no failure by itself: at 9000 ms the larger sizes are skipped and
                // the samples so far decide.
                if (sample.milliseconds > kCostRunBudgetMs) break;
            }
            if (seen.empty()) {
                const CostSample& small = samples.front();
                const CostSample& large = samples.back();
                char text[160];
                // Milliseconds times 1000 over vertices: 2 ms at 1000 vertices prints as 2.00 us
                // per vertex. After an early stop the large sample is the last size that was run,
                // and it may be the small one too.
                std::snprintf(text, sizeof text, "entry %d: %.2f us per vertex at %d vertices, %.2f us at %d", entry,
                              small.milliseconds * 1000.0 / small.vertices, small.vertices,
                              large.milliseconds * 1000.0 / large.vertices, large.vertices);
                seen = text;
            }
        }
        message += (message.empty() ? "" : "; ") + seen;
        gExportProbe.faults.clear();
        Emit(EndStepLine(1 + entry));
    }
    Emit(VerdictLine("cost", flat, MillisecondsSince(start), message.empty() ? "no menu entry to measure" : message));
    RemoveSettingsFolder(settings);
    UnloadCopy(&plugin, path);
    return 0;
}

}  // namespace

// `order` holds the part's name, the first step and an optional list of lost runs, separated by
// blanks, with commas and no blanks inside the list, as in a name followed by "12 5,11".
int RunValidatorPart(const HostArguments& args, const std::string& order) {
    std::istringstream words(order);
    std::string part, lost;
    words >> part >> gPart.from >> lost;
    // For "5,11" atoi reads 5 and stops at the comma, `at` moves to 2, atoi reads 11, and with no
    // further comma `at` becomes 4 and the loop ends. Without a list the string is empty and
    // nothing is added.
    for (size_t at = 0; at < lost.size();) {
        gPart.lostRuns.push_back(std::atoi(lost.c_str() + at));
        const size_t comma = lost.find(',', at);
        at = comma == std::string::npos ? lost.size() : comma + 1;
    }
    // The lines end in a plain line feed, as the parent reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    gPart.dll = args.validate;
    gPart.seed = args.seed;
    gPart.strictness = args.strictness;
    if (!StartWatchdog(kRunNoProgressSeconds, [](const std::string&) {})) return 3;
    if (!CreateHostWindow()) {
        std::fprintf(stderr, "vossimer-host: cannot create the main window\n");
        return 3;
    }
    // Has to precede the first load, since LoadCopy and ProbedPlugin already work with these
    // environments.
    gExportProbe = ExportProbe();
    gExportProbe.usual = ReadCallerEnvironment();
    // When no unusual environment is to be had, the usual one is taken with just its two
    // floating-point control words changed, so the exports are still called under a float state
    // that differs.
    if (!UnusualCallerEnvironment(&gExportProbe.unusual)) {
        gExportProbe.unusual = gExportProbe.usual;
        gExportProbe.unusual.x87 = kUnusualX87;
        gExportProbe.unusual.mxcsr = kUnusualMxcsr;
    }
    // Stays 3 when the name matches no part.
    int status = 3;
    if (part == ValidatorPartName(kPartExports)) {
        status = RunExportsPart();
    } else if (part == ValidatorPartName(kPartLoadUnload)) {
        status = RunLoadUnloadPart();
    } else if (part == ValidatorPartName(kPartMenuRuns)) {
        status = RunMenuPart();
    } else if (part == ValidatorPartName(kPartAfterRuns)) {
        status = RunAfterRunsPart();
    } else {
        std::fprintf(stderr, "vossimer-host: no validator part %s\n", part.c_str());
    }
    // Printed only after a part that ran to its end, which lets the reader tell a finished part
    // from a process that died between two steps.
    if (status == 0) Emit(PartEndLine());
    return status;
}
