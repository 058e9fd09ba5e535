/*
 * Runs the plug-in's checks in child processes of this same program, so that a crash or a hang
 * costs a step and not the whole validation. RunValidator is both sides: with an order in the
 * environment it runs that part, otherwise it is the parent and takes the parts in turn. RunPart
 * starts a child, reads its output file as it grows and feeds whole lines to the tally; a lost
 * step is tallied and another child carries on. One tally goes through the parts, and the printed
 * lines, the report and the exit status come from it.
 */
#include "host/program/Win32Validator.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/program/Win32Files.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32ValidatorParts.h"
#include "host/program/Win32Watchdog.h"
#include "host/validator/ValidatorChecks.h"
#include "host/validator/ValidatorTally.h"

namespace {

const DWORD kPollMs = 20;
const DWORD kStepLimitMs = 120000;  // a step of a part that goes on this long, progress or not, is a hang
const DWORD kEndWaitMs = 10000;     // how long a process that was ended may take to go

// A part's process as the parent runs it. Written by StartPartProcess; read by the loop that watches it.
struct PartProcess {
    // Open from StartPartProcess until RunPart has read the exit status and removed the child's
    // files.
    HANDLE process = nullptr;
    DWORD id = 0;
    std::wstring out;  // its standard output, a file: a pipe would stay open in the Wine processes it starts
    std::wstring err;  // its standard error
};

// The name holds the parent's process id and the child's number, so neither two validators nor two
// children of one share a file.
std::wstring TempFile(const wchar_t* kind, int number) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"vossimer-validate-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(number) + kind;
}

// The child inherits this handle as its standard output or error. The wide sharing lets the parent
// read the file while the child still writes it.
HANDLE InheritableFile(const std::wstring& path) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::wstring Quote(const std::string& text) { return L"\"" + WideFromUtf8(text) + L"\""; }

// The child gets the same plug-in, seed and strictness on its command line; what it is to do comes
// only through the environment variable. False when no process was made.
bool StartPartProcess(const HostArguments& args, const std::string& order, int number, PartProcess* part) {
    part->out = TempFile(L".out", number);
    part->err = TempFile(L".err", number);
    HANDLE out = InheritableFile(part->out);
    HANDLE err = InheritableFile(part->err);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" --validate " + Quote(args.validate) + L" --seed " +
                           std::to_wstring(args.seed) + L" --strictness " + std::to_wstring(args.strictness);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION started = {};
    // A child copies its parent's environment when it is created, so the order is set just for
    // that call and cleared at once: a later process must not take itself for this part.
    SetEnvironmentVariableW(kValidatorPartVariable, WideFromUtf8(order).c_str());
    // The command is passed as a writable buffer because CreateProcessW may change it in place.
    const BOOL made = CreateProcessW(program, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    SetEnvironmentVariableW(kValidatorPartVariable, nullptr);
    // The child holds its own inherited handles by now; the parent reads the files by opening them
    // again by path.
    CloseHandle(out);
    CloseHandle(err);
    if (!made) return false;
    CloseHandle(started.hThread);
    part->process = started.hProcess;
    part->id = started.dwProcessId;
    return true;
}

// The bytes of `path` from `offset` on.
std::string ReadFrom(const std::wstring& path, size_t offset) {
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that can't be opened reads as empty, which the polling loop takes as no new output.
    if (file == INVALID_HANDLE_VALUE) return text;
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// The last line the process wrote on standard error, without the program's prefix.
std::string LastErrorLine(const std::wstring& path) {
    std::string text = ReadFrom(path, 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The line ends at the tail were removed first, or the last line would come out empty:
    // "a\nb\r\n" gives "b".
    const size_t start = text.find_last_of('\n');
    std::string line = start == std::string::npos ? text : text.substr(start + 1);
    const std::string prefix = "vossimer-host: ";
    if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
    return line;
}

// Removes the copies of the DLL that a part's process made and may have left when it died.
void RemoveCopies(DWORD processId) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The child's id is in the pattern, so the copies of other running validators don't match.
    const std::wstring pattern = std::wstring(folder) + L"vossimer-validate-" + std::to_wstring(processId) + L"-*.dll";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        DeleteFileW((std::wstring(folder) + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Runs one part to its end, a process after each lost step; the exit status of the last process.
DWORD RunPart(const HostArguments& args, ValidatorPart part, const std::string& lostRuns, ValidatorTally* tally,
              PartProgress* progress, int* processes, std::string* failure) {
    // Taken once, so the part's time covers every process it needed.
    const DWORD start = GetTickCount();
    DWORD status = 0;
    while (!progress->finished) {
        PartProcess child;
        // The order is the part's name, the step to begin at and the lost runs, with spaces
        // between.
        const std::string order =
            std::string(ValidatorPartName(part)) + " " + std::to_string(progress->nextStep) + " " + lostRuns;
        // The counter is the caller's and runs on through the parts, so a file number is not used
        // twice.
        if (!StartPartProcess(args, order, ++*processes, &child)) {
            *failure = "cannot start a process of the validator: " + WindowsErrorText(GetLastError());
            return 3;
        }
        // The part's copies of the DLL go by the DLL's own name in the messages.
        const std::string copies = "vossimer-validate-" + std::to_string(child.id) + "-";
        // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole text is the
        // name.
        const std::string name = args.validate.substr(args.validate.find_last_of("\\/") + 1);
        size_t offset = 0;
        std::string pending;
        int watchedStep = -2;
        DWORD stepStart = GetTickCount();
        bool killed = false;
        // Cleared for each process, so that an end line counts only for the one that wrote it.
        progress->endWritten = false;
        for (;;) {
            // The wait comes before the read: once the process is seen to have ended, the read
            // that follows takes in the last of its output before the loop is left.
            const bool ended = WaitForSingleObject(child.process, kPollMs) == WAIT_OBJECT_0;
            const std::string text = ReadFrom(child.out, offset);
            offset += text.size();
            pending += text;
            // Only whole lines are tallied. After "ab\ncd" the line "ab" goes out and "cd" stays
            // pending until its line end is read.
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                TallyPartLine(tally, part, progress, NameCopies(pending.substr(0, end), copies, name));
            }
            if (ended) break;
            // The limit is per step, not per process: the clock starts again whenever another step
            // is open.
            if (progress->openStep != watchedStep) {
                watchedStep = progress->openStep;
                stepStart = GetTickCount();
            }
            // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
            // 0x10 is 32 ms.
            if (GetTickCount() - stepStart >= kStepLimitMs) {
                TerminateProcess(child.process, kExitTimedOut);
                // A process that does not go even so is left, and the part with it.
                progress->stuck = WaitForSingleObject(child.process, kEndWaitMs) != WAIT_OBJECT_0;
                killed = true;
                break;
            }
        }
        GetExitCodeProcess(child.process, &status);
        // The last error line must be read before the files are deleted below; it becomes the
        // reason given for a lost step.
        const std::string said = NameCopies(LastErrorLine(child.err), copies, name);
        DeleteFileW(child.out.c_str());
        DeleteFileW(child.err.c_str());
        // While the handle is open the process's number is not given to another, whose copies these would be.
        RemoveCopies(child.id);
        CloseHandle(child.process);
        // Tested first, since the status of a process ended here says nothing about the plug-in.
        if (killed) {
            TallyLostStep(tally, part, progress, true,
                          "no answer within " + std::to_string(kStepLimitMs / 1000) + " s" +
                              (progress->stuck ? ", and the process did not end when it was ended" : ""));
        } else if (status == DWORD(kExitNotLoadable) && part == kPartExports && progress->stepsEnded == 0) {
            *failure = said;
            // A plug-in that won't load before any step of the first part has ended stops the
            // validation; in any other case the same status is tallied as a lost step.
            return status;
        } else if (status == 0 && progress->endWritten) {
            // Both signs are needed, status 0 and the end line, because a plug-in can end the
            // process with status 0 itself.
            progress->finished = true;
        } else {
            // Status 0 without the part's end line: the process was ended from outside, or the plug-in ended it.
            TallyLostStep(tally, part, progress, status == DWORD(kExitTimedOut),
                          !said.empty() ? said
                          : status == 0 ? "the process ended with status 0 before the part's end"
                                        : "the process ended with status " + std::to_string(status));
        }
    }
    TallyPartEnd(tally, part, *progress, double(GetTickCount() - start));
    return status;
}

// The results are made anew from the whole tally after each part; choosing by part keeps a check's
// line from being printed again.
void PrintLines(const std::vector<CheckResult>& results, ValidatorPart part) {
    for (const CheckResult& result : results) {
        const ValidatorCheck* check = FindValidatorCheck(result.name);
        if (check && check->part == part) std::printf("%s\n", CheckLine(result).c_str());
    }
    // Shows the part's lines at once even when standard output is a pipe or a file, which the C
    // library buffers.
    std::fflush(stdout);
}

}  // namespace

// Returns 0 when every check passed, 1 when one failed, 3 when a child could not be started, 4
// when the report could not be written (even if a check failed too) and kExitNotLoadable for a
// plug-in that can't be loaded.
int RunValidator(const HostArguments& args) {
    const wchar_t* order = _wgetenv(kValidatorPartVariable);
    if (order && *order) return RunValidatorPart(args, Utf8FromWide(order));
    // Keeps the C library from turning each "\n" into "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    // A missing file or a folder is refused here, before any process is started for it.
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(args.validate).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::fprintf(stderr, "vossimer-host: cannot load the plug-in %s: %s\n", TypedPath(args.validate).c_str(),
                     PathProblem(args.validate).c_str());
        return kExitNotLoadable;
    }
    const std::string typed = TypedPath(args.validate);
    std::printf("validating %s (seed %llu, strictness %d)\n", typed.c_str(), args.seed, args.strictness);
    ValidatorTally tally;
    int processes = 0;
    // Empty until the menu runs are over, so only the part after them is told which runs were
    // lost.
    std::string lostRuns;
    for (ValidatorPart part : {kPartExports, kPartLoadUnload, kPartMenuRuns, kPartAfterRuns}) {
        PartProgress progress;
        std::string failure;
        const DWORD status = RunPart(args, part, lostRuns, &tally, &progress, &processes, &failure);
        if (!failure.empty()) {
            std::fprintf(stderr, "vossimer-host: %s\n", failure.c_str());
            return status == DWORD(kExitNotLoadable) ? kExitNotLoadable : 3;
        }
        PrintLines(TallyResults(tally, args.seed), part);
        if (part == kPartMenuRuns) lostRuns = JoinLostSteps(progress);
        // Without the seven exports nothing else can run.
        if (part == kPartExports && !tally.checks[0].passed) break;
    }
    // Made once more after the last part, so the summary, the report and the exit status rest on
    // the same results, also when the loop was left early.
    const std::vector<CheckResult> results = TallyResults(tally, args.seed);
    std::printf("%s\n", SummaryLine(results).c_str());
    if (!args.report.empty()) {
        const std::string report = ValidatorReportText(typed, args.seed, args.strictness, results);
        if (!WriteWholeFile(args.report, report.data(), report.size())) {
            std::fprintf(stderr, "vossimer-host: cannot write %s: %s\n", TypedPath(args.report).c_str(),
                         PathProblem(args.report).c_str());
            return 4;
        }
    }
    for (const CheckResult& result : results) {
        if (!result.passed) return 1;
    }
    return 0;
}
