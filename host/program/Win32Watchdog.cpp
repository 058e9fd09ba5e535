#include "host/program/Win32Watchdog.h"

#include <windows.h>

#include <malloc.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/program/Win32Text.h"
#include "host/session/HostProgress.h"
#include "host/session/HostTestFault.h"
#include "resources/ResourceIds.h"

namespace {

const DWORD kCheckMs = 200;
const DWORD kProbeMs = 100;          // how long a lock probe may wait before the host's thread is let go on
const DWORD kStopMs = 5000;          // how long the watchdog tries to stop the host's thread where it holds nothing
const DWORD kReportQuietMs = 10000;  // a report that makes no progress this long is given up

// What the crash handler saw. Written by the handler on the thread that
// crashed; read by the watchdog's thread once the event is set.
struct CrashNote {
    DWORD code = 0;                // the exception code
    void* address = nullptr;       // where it was raised
    ULONG_PTR access[2] = {0, 0};  // an access violation's kind (0 read, 1 write, 8 execute) and address
    DWORD parameters = 0;          // how many of those the record held
    DWORD thread = 0;              // the thread that crashed
};

// The running watchdog. Written by StartWatchdog on the host's thread before
// the watchdog's thread starts, and `stage` by WatchStage on the host's
// thread; `ending` and `reportLine` by whichever thread ends the run first;
// read by the watchdog's and the reporter's threads. Progress is counted in
// gHostProgress.
struct Watchdog {
    unsigned int timeoutSeconds = 0;  // 0: crashes and exceptions only
    EndReport report = nullptr;       // writes the output so far
    HANDLE hostThread = nullptr;      // the host's thread: signalled if it ends abruptly, suspended to report
    DWORD hostThreadId = 0;
    DWORD threadId = 0;                          // the watchdog's own thread
    HANDLE crashed = nullptr;                    // set by the crash handler
    std::atomic<const char*> stage{"starting"};  // what the host's thread is doing
    CrashNote crash;
    std::atomic<bool> ending{false};       // a run's end (timeout, exception) is under way
    HANDLE heaps[2] = {nullptr, nullptr};  // the process's heap and the C library's, which a report allocates from
    HANDLE probeStart = nullptr;           // starts the lock probe (auto-reset)
    HANDLE probeDone = nullptr;            // the probe got and let go of every lock (manual reset)
    HANDLE reportStart = nullptr;          // starts the report on the reporter's thread
    HANDLE reportDone = nullptr;           // the report has ended
    std::string reportLine;                // the line the report is given; written before reportStart
};

Watchdog gWatchdog;

// A line put together without the heap: after heap corruption, or while a
// stopped thread holds the heap's lock, nothing may allocate.
struct FixedLine {
    char text[1024];
    size_t length = 0;
};

void Put(FixedLine* line, const char* text) {
    while (*text && line->length + 1 < sizeof line->text) line->text[line->length++] = *text++;
    line->text[line->length] = '\0';
}

void PutHex(FixedLine* line, ULONG_PTR value) {
    char text[11] = "0x";
    for (int i = 0; i < 8; ++i) text[2 + i] = "0123456789ABCDEF"[(value >> (28 - 4 * i)) & 15];
    text[10] = '\0';
    Put(line, text);
}

// One line on standard error, without the heap.
void WriteError(const char* text, size_t length) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    char line[4096];
    const char prefix[] = "vossimer-host: ";
    const size_t prefixLength = sizeof prefix - 1;
    if (length > sizeof line - prefixLength - 1) length = sizeof line - prefixLength - 1;
    CopyMemory(line, prefix, prefixLength);
    CopyMemory(line + prefixLength, text, length);
    line[prefixLength + length] = '\n';
    DWORD written = 0;
    WriteFile(error, line, DWORD(prefixLength + length + 1), &written, nullptr);
}

void PutExceptionName(FixedLine* line, const CrashNote& crash) {
    switch (crash.code) {
        case EXCEPTION_STACK_OVERFLOW: return Put(line, "stack overflow");
        case EXCEPTION_ACCESS_VIOLATION: {
            Put(line, "access violation");
            if (crash.parameters < 2) return;
            Put(line, crash.access[0] == 1 ? " writing " : crash.access[0] == 8 ? " executing " : " reading ");
            return PutHex(line, crash.access[1]);
        }
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return Put(line, "integer division by zero");
        case EXCEPTION_ILLEGAL_INSTRUCTION: return Put(line, "illegal instruction");
        case EXCEPTION_PRIV_INSTRUCTION: return Put(line, "privileged instruction");
        case EXCEPTION_BREAKPOINT: return Put(line, "breakpoint");
        case EXCEPTION_IN_PAGE_ERROR: return Put(line, "page that could not be read in");
        case 0xC0000409: return Put(line, "stack buffer overrun");
        case 0xC0000374: return Put(line, "heap corruption");
        default: Put(line, "exception "); return PutHex(line, crash.code);
    }
}

// " in Vossimer.dll" for an address inside that module; nothing when none holds it.
void PutModuleAt(FixedLine* line, void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        return;
    }
    wchar_t path[MAX_PATH] = {0};
    if (!GetModuleFileNameW(module, path, MAX_PATH)) return;
    const wchar_t* name = path;
    for (const wchar_t* at = path; *at; ++at) {
        if (*at == L'\\' || *at == L'/') name = at + 1;
    }
    char utf8[MAX_PATH * 3] = {0};
    if (!WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr)) return;
    Put(line, " in ");
    Put(line, utf8);
}

[[noreturn]] void EndProcess(int status) {
    TerminateProcess(GetCurrentProcess(), UINT(status));
    ExitProcess(UINT(status));
}

// Reports a crash without the heap, which the crash may have left broken.
[[noreturn]] void ReportCrash() {
    const CrashNote& crash = gWatchdog.crash;
    FixedLine line;
    Put(&line, "crashed in ");
    Put(&line, gWatchdog.stage.load());
    if (crash.thread != gWatchdog.hostThreadId) Put(&line, " on another thread");
    Put(&line, ": ");
    PutExceptionName(&line, crash);
    Put(&line, " at ");
    PutHex(&line, reinterpret_cast<ULONG_PTR>(crash.address));
    PutModuleAt(&line, crash.address);
    WriteError(line.text, line.length);
    EndProcess(kExitCrashed);
}

// Runs on the thread that crashed, on what is left of its stack (after a
// stack overflow, little): notes the crash and leaves the report to the
// watchdog's thread, which has a whole stack.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
    CrashNote& crash = gWatchdog.crash;
    crash.code = info->ExceptionRecord->ExceptionCode;
    crash.address = info->ExceptionRecord->ExceptionAddress;
    crash.parameters = info->ExceptionRecord->NumberParameters;
    if (crash.parameters >= 2) {
        crash.access[0] = info->ExceptionRecord->ExceptionInformation[0];
        crash.access[1] = info->ExceptionRecord->ExceptionInformation[1];
    }
    crash.thread = GetCurrentThreadId();
    if (!gWatchdog.crashed || crash.thread == gWatchdog.threadId) ReportCrash();
    SetEvent(gWatchdog.crashed);
    Sleep(INFINITE);
    return EXCEPTION_EXECUTE_HANDLER;
}

unsigned long ProgressNow() { return gHostProgress.load(std::memory_order_relaxed); }

// Takes and lets go of every lock a report needs (the heaps, the loader's)
// each time it is asked to, on a thread of its own, so that the watchdog can
// see whether a stopped thread holds one.
DWORD WINAPI ProbeLocks(LPVOID) {
    typedef LONG(WINAPI * LoaderLock)(ULONG flags, ULONG * state, ULONG_PTR * cookie);
    typedef LONG(WINAPI * LoaderUnlock)(ULONG flags, ULONG_PTR cookie);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const LoaderLock lockLoader =
        reinterpret_cast<LoaderLock>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrLockLoaderLock")));
    const LoaderUnlock unlockLoader =
        reinterpret_cast<LoaderUnlock>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrUnlockLoaderLock")));
    for (;;) {
        WaitForSingleObject(gWatchdog.probeStart, INFINITE);
        for (HANDLE heap : gWatchdog.heaps) {
            if (!heap) continue;
            HeapLock(heap);
            HeapUnlock(heap);
        }
        ULONG_PTR cookie = 0;
        if (lockLoader && unlockLoader && lockLoader(0, nullptr, &cookie) == 0) unlockLoader(0, cookie);
        SetEvent(gWatchdog.probeDone);
    }
}

// Suspends the host's thread where it is inside no host function and holds
// no lock that the report needs; false when it can't be caught so in time.
bool StopHostThread() {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kStopMs) {
        if (SuspendThread(gWatchdog.hostThread) == DWORD(-1)) return false;
        // Returns once the thread has really stopped.
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(gWatchdog.hostThread, &context);
        if (gHostBusy.load(std::memory_order_relaxed) == 0) {
            ResetEvent(gWatchdog.probeDone);
            SetEvent(gWatchdog.probeStart);
            if (WaitForSingleObject(gWatchdog.probeDone, kProbeMs) == WAIT_OBJECT_0) return true;
            // The probe waits on a lock the stopped thread holds: let it go on until it lets go.
            ResumeThread(gWatchdog.hostThread);
            if (WaitForSingleObject(gWatchdog.probeDone, kStopMs) != WAIT_OBJECT_0) return false;
            continue;
        }
        ResumeThread(gWatchdog.hostThread);
        Sleep(1);
    }
    return false;
}

DWORD WINAPI RunReport(LPVOID) {
    WaitForSingleObject(gWatchdog.reportStart, INFINITE);
    gWatchdog.report(gWatchdog.reportLine);
    SetEvent(gWatchdog.reportDone);
    Sleep(INFINITE);
    return 0;
}

// Ends the run with `line` (UTF-8) and `status`: stops the host's thread,
// unless the caller is that thread, has the report write the output so far,
// writes the line and ends the process. Only the first end is carried out;
// a thread that comes second waits for it.
[[noreturn]] void EndRun(const char* line, int status) {
    if (gWatchdog.ending.exchange(true)) Sleep(INFINITE);
    const bool onHostThread = GetCurrentThreadId() == gWatchdog.hostThreadId;
    if (gWatchdog.report && gWatchdog.reportStart && (onHostThread || StopHostThread())) {
        try {
            gWatchdog.reportLine = line;
        } catch (...) {
            gWatchdog.report = nullptr;
        }
        if (gWatchdog.report) {
            SetEvent(gWatchdog.reportStart);
            unsigned long seen = ProgressNow();
            DWORD quietSince = GetTickCount();
            HANDLE events[2] = {gWatchdog.reportDone, gWatchdog.crashed};
            for (;;) {
                const DWORD woken = WaitForMultipleObjects(2, events, FALSE, kCheckMs);
                if (woken == WAIT_OBJECT_0) break;
                if (woken == WAIT_OBJECT_0 + 1) ReportCrash();
                // A large output takes a while; a report stuck on something it can't have is given up.
                const unsigned long now = ProgressNow();
                if (now != seen) {
                    seen = now;
                    quietSince = GetTickCount();
                } else if (GetTickCount() - quietSince >= kReportQuietMs) {
                    break;
                }
            }
        }
    }
    WriteError(line, lstrlenA(line));
    EndProcess(status);
}

// What an exception that nothing caught was, as the line names it.
void PutExceptionWords(FixedLine* line) {
    try {
        const std::exception_ptr thrown = std::current_exception();
        if (!thrown) return Put(line, "std::terminate called");
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        Put(line, "out of memory");
    } catch (const std::length_error& error) {
        Put(line, "a size beyond what memory can hold (");
        Put(line, error.what());
        Put(line, ")");
    } catch (const std::exception& error) {
        Put(line, "an exception (");
        Put(line, error.what());
        Put(line, ")");
    } catch (...) {
        Put(line, "an exception of an unknown type");
    }
}

// Ends the run on an exception that nothing caught, on whichever thread
// threw it; the thread's stack was not unwound, so the host's thread, if it
// threw, stopped where it threw.
[[noreturn]] void OnTerminate() {
    FixedLine line;
    PutExceptionWords(&line);
    const char* stage = gWatchdog.stage.load();
    Put(&line, std::strncmp(stage, "the ", 4) == 0 ? " in " : " while ");
    Put(&line, stage);
    if (GetCurrentThreadId() != gWatchdog.hostThreadId) Put(&line, " on another thread");
    EndRun(line.text, kExitCrashed);
}

BOOL CALLBACK CollectProcessWindows(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    }
    return TRUE;
}

std::string TextOf(HWND window) {
    wchar_t text[512] = {0};
    // Not GetWindowText: that would send a message to the stuck thread.
    InternalGetWindowText(window, text, 512);
    return Utf8FromWide(text);
}

BOOL CALLBACK FindBoxText(HWND child, LPARAM found) {
    wchar_t name[16] = {0};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Static") != 0 || (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return TRUE;
    const std::string text = TextOf(child);
    if (text.empty()) return TRUE;
    *reinterpret_cast<std::string*>(found) = text;
    return FALSE;
}

// The windows the process shows besides its main window, as a person would name them.
std::string WaitingWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectProcessWindows, reinterpret_cast<LPARAM>(&windows));
    std::string names;
    for (HWND window : windows) {
        wchar_t name[64] = {0};
        GetClassNameW(window, name, 64);
        if (lstrcmpW(name, L"VossimerHostWindow") == 0) continue;
        std::string described;
        if (lstrcmpW(name, L"#32770") != 0) {
            described = "a window of class " + Utf8FromWide(name) + " \"" + TextOf(window) + "\"";
        } else if (GetDlgItem(window, IDC_COMBO_OBJECTS)) {
            described = "the options dialog \"" + TextOf(window) + "\"";
        } else {
            std::string text;
            EnumChildWindows(window, FindBoxText, reinterpret_cast<LPARAM>(&text));
            described = "the message box \"" + TextOf(window) + "\" saying \"" + text + "\"";
        }
        names += (names.empty() ? "" : ", ") + described;
    }
    return names.empty() ? "no window open" : "waiting on " + names;
}

DWORD WINAPI Watch(LPVOID) {
    HANDLE events[2] = {gWatchdog.crashed, gWatchdog.hostThread};
    unsigned long seen = ProgressNow();
    DWORD quietSince = GetTickCount();
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, kCheckMs);
        if (woken == WAIT_OBJECT_0) ReportCrash();
        if (woken == WAIT_OBJECT_0 + 1) {
            // The host's thread ended without ending the process: Wine ends
            // a thread whose stack overflowed while its handler ran.
            if (gWatchdog.crash.code == 0) gWatchdog.crash.code = EXCEPTION_STACK_OVERFLOW;
            gWatchdog.crash.thread = gWatchdog.hostThreadId;
            ReportCrash();
        }
        const unsigned long now = ProgressNow();
        if (now != seen) {
            seen = now;
            quietSince = GetTickCount();
            continue;
        }
        if (gWatchdog.timeoutSeconds == 0 || GetTickCount() - quietSince < gWatchdog.timeoutSeconds * 1000u) continue;
        // A run that is ending already (an exception's report) is not ended twice.
        if (gWatchdog.ending.load()) continue;
        const std::string error = "no progress for " + std::to_string(gWatchdog.timeoutSeconds) + " s in " +
                                  gWatchdog.stage.load() + "; " + WaitingWindows();
        EndRun(error.c_str(), kExitTimedOut);
    }
}

}  // namespace

int StartWatchdog(unsigned int timeoutSeconds, EndReport report) {
    // No box for a missing file or a fault: nobody is there to close it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Room for the handler to run after a stack overflow, where Wine allows it.
    ULONG reserve = 64 * 1024;
    SetThreadStackGuarantee(&reserve);
    gWatchdog.timeoutSeconds = timeoutSeconds;
    gWatchdog.report = report;
    gWatchdog.hostThreadId = GetCurrentThreadId();
    gWatchdog.heaps[0] = GetProcessHeap();
    gWatchdog.heaps[1] = reinterpret_cast<HANDLE>(_get_heap_handle());
    ReadHostTestFault();
    SetUnhandledExceptionFilter(OnUnhandledException);
    std::set_terminate(OnTerminate);
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &gWatchdog.hostThread, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        return 0;
    }
    gWatchdog.crashed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gWatchdog.probeStart = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    gWatchdog.probeDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gWatchdog.reportStart = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gWatchdog.reportDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!gWatchdog.crashed || !gWatchdog.probeStart || !gWatchdog.probeDone || !gWatchdog.reportStart || !gWatchdog.reportDone) {
        return 0;
    }
    // The helpers start now: a thread started while the host's thread is stopped could wait on a lock it holds.
    for (LPTHREAD_START_ROUTINE helper : {ProbeLocks, RunReport}) {
        HANDLE started = CreateThread(nullptr, 0, helper, nullptr, 0, nullptr);
        if (!started) return 0;
        CloseHandle(started);
    }
    HANDLE thread = CreateThread(nullptr, 0, Watch, nullptr, 0, &gWatchdog.threadId);
    if (!thread) {
        CloseHandle(gWatchdog.crashed);
        gWatchdog.crashed = nullptr;
        return 0;
    }
    CloseHandle(thread);
    return 1;
}

void WatchStage(const char* stage) {
    gWatchdog.stage.store(stage);
    NoteProgress();
    HostTestFaultPoint(stage);
}

void NoteProgress() { BumpHostProgress(); }
