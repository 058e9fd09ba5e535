#include "host/program/Win32Watchdog.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "host/program/Win32Text.h"
#include "host/session/HostProgress.h"
#include "resources/ResourceIds.h"

namespace {

const DWORD kCheckMs = 200;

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
// thread; read by the watchdog's thread. Progress is counted in gHostProgress.
struct Watchdog {
    unsigned int timeoutSeconds = 0;  // 0: crashes only
    TimeoutReport report = nullptr;   // writes the output so far
    HANDLE hostThread = nullptr;      // the host's thread, signalled if it ends abruptly
    DWORD hostThreadId = 0;
    DWORD threadId = 0;                          // the watchdog's own thread
    HANDLE crashed = nullptr;                    // set by the crash handler
    std::atomic<const char*> stage{"starting"};  // what the host's thread is doing
    CrashNote crash;
};

Watchdog gWatchdog;

void WriteError(const std::string& line) {
    const std::string text = "vossimer-host: " + line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

std::string Hex(ULONG_PTR value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

std::string ExceptionName(const CrashNote& crash) {
    switch (crash.code) {
        case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
        case EXCEPTION_ACCESS_VIOLATION: {
            if (crash.parameters < 2) return "access violation";
            const char* kind = crash.access[0] == 1 ? "writing" : crash.access[0] == 8 ? "executing" : "reading";
            return std::string("access violation ") + kind + " " + Hex(crash.access[1]);
        }
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
        case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
        case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
        case EXCEPTION_BREAKPOINT: return "breakpoint";
        case EXCEPTION_IN_PAGE_ERROR: return "page that could not be read in";
        case 0xC0000409: return "stack buffer overrun";
        case 0xC0000374: return "heap corruption";
        default: return "exception " + Hex(crash.code);
    }
}

// "Vossimer.dll" for an address inside that module; empty when none holds it.
std::string ModuleAt(void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        return std::string();
    }
    wchar_t path[MAX_PATH] = {0};
    if (!GetModuleFileNameW(module, path, MAX_PATH)) return std::string();
    const std::wstring full = path;
    return Utf8FromWide(full.substr(full.find_last_of(L"\\/") + 1));
}

[[noreturn]] void EndProcess(int status) {
    TerminateProcess(GetCurrentProcess(), UINT(status));
    ExitProcess(UINT(status));
}

[[noreturn]] void ReportCrash() {
    const CrashNote& crash = gWatchdog.crash;
    const std::string module = ModuleAt(crash.address);
    const std::string who = crash.thread == gWatchdog.hostThreadId ? "" : " on another thread";
    WriteError("crashed in " + std::string(gWatchdog.stage.load()) + who + ": " + ExceptionName(crash) + " at " +
               Hex(reinterpret_cast<ULONG_PTR>(crash.address)) + (module.empty() ? "" : " in " + module));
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

unsigned long ProgressNow() { return gHostProgress.load(std::memory_order_relaxed); }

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
        const std::string error = "no progress for " + std::to_string(gWatchdog.timeoutSeconds) + " s in " +
                                  gWatchdog.stage.load() + "; " + WaitingWindows();
        if (gWatchdog.report) gWatchdog.report(error);
        WriteError(error);
        EndProcess(kExitTimedOut);
    }
}

}  // namespace

int StartWatchdog(unsigned int timeoutSeconds, TimeoutReport report) {
    // No box for a missing file or a fault: nobody is there to close it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Room for the handler to run after a stack overflow, where Wine allows it.
    ULONG reserve = 64 * 1024;
    SetThreadStackGuarantee(&reserve);
    gWatchdog.timeoutSeconds = timeoutSeconds;
    gWatchdog.report = report;
    gWatchdog.hostThreadId = GetCurrentThreadId();
    SetUnhandledExceptionFilter(OnUnhandledException);
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &gWatchdog.hostThread,
                         SYNCHRONIZE, FALSE, 0)) {
        return 0;
    }
    gWatchdog.crashed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!gWatchdog.crashed) return 0;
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
}

void NoteProgress() { BumpHostProgress(); }
