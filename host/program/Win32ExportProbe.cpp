/*
 * Runs a plugin's exports under unusual floating-point settings and another C locale, and records
 * what they leave changed. ProbedPlugin keeps the real exports in gExportProbe and hands back a
 * table of wrappers; a call through a wrapper runs BeginProbe, the real export, then EndProbe,
 * which restores the usual settings and appends faults. The caller must fill in `unusual` and
 * `usual` before the first probed call. The shared state has no lock, so probed calls must not
 * overlap. The counts of modules, threads and handles stand apart from this and read the system's
 * own lists.
 */
#include "host/program/Win32ExportProbe.h"

#include <windows.h>
#include <tlhelp32.h>
#include <xmmintrin.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "host/program/Win32Text.h"
#include "host/program/Win32Watchdog.h"

const char kUnusualLocale[] = "German";

ExportProbe gExportProbe;

CallerEnvironment ReadCallerEnvironment() {
    CallerEnvironment environment;
    __asm__ __volatile__("fnstcw %0" : "=m"(environment.x87) : : "memory");
    // Sticky flags are dropped so that two readings compare equal whatever arithmetic ran between
    // them: 0xBFA0, with the inexact flag raised, reads as 0xBF80.
    environment.mxcsr = _mm_getcsr() & kMxcsrControl;
    const char* locale = std::setlocale(LC_ALL, nullptr);
    environment.locale = locale ? locale : "";
    return environment;
}

void SetCallerEnvironment(const CallerEnvironment& environment) {
    __asm__ __volatile__("fldcw %0" : : "m"(environment.x87) : "memory");
    _mm_setcsr(environment.mxcsr);
    std::setlocale(LC_ALL, environment.locale.c_str());
}

std::string DescribeEnvironment(const CallerEnvironment& environment) {
    char text[64];
    std::snprintf(text, sizeof text, "x87 0x%04X, MXCSR 0x%04X, locale ", environment.x87, environment.mxcsr);
    return text + environment.locale;
}

bool UnusualCallerEnvironment(CallerEnvironment* environment) {
    const CallerEnvironment before = ReadCallerEnvironment();
    const char* locale = std::setlocale(LC_ALL, kUnusualLocale);
    // Copied before the locale is put back, as a later setlocale call may overwrite the string the
    // library returned.
    const std::string name = locale ? locale : "";
    SetCallerEnvironment(before);
    if (name.empty()) return false;
    environment->x87 = kUnusualX87;
    environment->mxcsr = kUnusualMxcsr;
    environment->locale = name;
    return true;
}

ProbeMark BeginProbe() {
    ProbeMark mark;
    // Listed before the settings change, so the listing itself runs under the caller's usual ones.
    mark.windows = ProcessWindows();
    SetCallerEnvironment(gExportProbe.unusual);
    return mark;
}

void EndProbe(const char* name, const ProbeMark& mark) {
    // Read first and restored at once: the formatting and string work below must neither disturb
    // the reading nor run under the unusual settings.
    const CallerEnvironment after = ReadCallerEnvironment();
    SetCallerEnvironment(gExportProbe.usual);
    ++gExportProbe.calls;
    NoteProgress();
    const CallerEnvironment& before = gExportProbe.unusual;
    if (after.x87 != before.x87 || after.mxcsr != before.mxcsr) {
        char text[96];
        std::snprintf(text, sizeof text, " left x87 0x%04X, MXCSR 0x%04X instead of x87 0x%04X, MXCSR 0x%04X",
                      after.x87, after.mxcsr, before.x87, before.mxcsr);
        gExportProbe.faults.push_back({kProbeFloatState, name + std::string(text)});
    }
    if (after.locale != before.locale) {
        gExportProbe.faults.push_back(
            {kProbeLocale, std::string(name) + " left the locale " + after.locale + " instead of " + before.locale});
    }
    for (void* window : ProcessWindows()) {
        // Windows are matched by handle, so one that was already open is passed over, and one the
        // call closed is not reported.
        if (std::find(mark.windows.begin(), mark.windows.end(), window) != mark.windows.end()) continue;
        gExportProbe.faults.push_back({kProbeWindow, std::string(name) + " left " + DescribeWindow(window) + " open"});
    }
}

namespace {

int VOSSIMER_CALL ProbedInit(const char* path) {
    return Probed("MQInit", [&] { return gExportProbe.real.init(path); });
}
unsigned int VOSSIMER_CALL ProbedCheckVersion(unsigned int version) {
    return Probed("MQCheckVersion", [&] { return gExportProbe.real.checkVersion(version); });
}
void VOSSIMER_CALL ProbedGetId(unsigned int* product, unsigned int* entry) {
    // Probed keeps the call's result in a variable, which a void call can't fill, so the lambda
    // returns a 0 that is dropped.
    Probed("MQGetPlugInID", [&] {
        gExportProbe.real.getId(product, entry);
        return 0;
    });
}
const char* VOSSIMER_CALL ProbedGetName(void) {
    return Probed("MQGetPlugInName", [&] { return gExportProbe.real.getName(); });
}
int VOSSIMER_CALL ProbedGetType(void) {
    return Probed("MQGetPlugInType", [&] { return gExportProbe.real.getType(); });
}
const char* VOSSIMER_CALL ProbedEnumString(int index) {
    return Probed("MQEnumString", [&] { return gExportProbe.real.enumString(index); });
}
int VOSSIMER_CALL ProbedModifyObject(int index, DocumentHandle doc) {
    return Probed("MQModifyObject", [&] { return gExportProbe.real.modifyObject(index, doc); });
}

BOOL CALLBACK CollectWindows(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // EnumWindows walks the top-level windows of the whole desktop, hence the test of the owning
    // process; `found` carries the caller's vector.
    if (process == GetCurrentProcessId()) reinterpret_cast<std::vector<void*>*>(found)->push_back(window);
    return TRUE;
}

}  // namespace

// The wrappers have plain export signatures with no room for a context, so they reach the module
// through gExportProbe.real: one module at a time, the latest given here. `real` must hold the
// plugin's own exports, since a table already wrapped would make the wrappers call themselves
// without end.
PluginModule ProbedPlugin(const PluginModule& real) {
    gExportProbe.real = real;
    PluginModule probed = real;
    probed.init = &ProbedInit;
    probed.checkVersion = &ProbedCheckVersion;
    probed.getId = &ProbedGetId;
    probed.getName = &ProbedGetName;
    probed.getType = &ProbedGetType;
    probed.enumString = &ProbedEnumString;
    probed.modifyObject = &ProbedModifyObject;
    return probed;
}

std::vector<void*> ProcessWindows() {
    std::vector<void*> windows;
    EnumWindows(CollectWindows, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string DescribeWindow(void* window) {
    HWND handle = static_cast<HWND>(window);
    wchar_t name[64] = {0};
    GetClassNameW(handle, name, 64);
    wchar_t title[128] = {0};
    // Reads the stored title without sending the window a message, so a window whose thread is
    // stuck can't block the probe.
    InternalGetWindowText(handle, title, 128);
    return std::string(IsWindowVisible(handle) ? "a window" : "a hidden window") + " of class " + Utf8FromWide(name) +
           " \"" + Utf8FromWide(title) + "\"";
}

int LoadedModuleCount() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    MODULEENTRY32W entry;
    // Module32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) ++count;
    CloseHandle(snapshot);
    return count;
}

int ProcessThreadCount() {
    // A thread snapshot holds every process's threads.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        // The process id given to CreateToolhelp32Snapshot is ignored for threads, so the owner is
        // tested here.
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

namespace {

// The system's list of open handles (SystemHandleInformation), which Wine
// fills where GetProcessHandleCount answers 0: one entry per handle.
struct SystemHandleEntry {
    // The field order and sizes must match what the system writes, as the buffer is read directly
    // through this struct.
    ULONG process;
    BYTE type;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct SystemHandleList {
    ULONG count;
    // Stands for `count` entries that run on past the struct's end into the buffer.
    SystemHandleEntry handles[1];
};
const ULONG kSystemHandleInformation = 16;
const LONG kInfoLengthMismatch = LONG(0xC0000004);

}  // namespace

// Returns 0 when the list can't be had, where the module and thread counts return -1.
unsigned long ProcessHandleCount() {
    typedef LONG(WINAPI * QuerySystem)(ULONG kind, PVOID buffer, ULONG size, PULONG needed);
    const QuerySystem query = reinterpret_cast<QuerySystem>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 0;
    std::vector<char> buffer(1 << 16);
    ULONG needed = 0;
    LONG status;
    // The list grows with the whole system's handles, so the buffer doubles from 65536 bytes to
    // 131072 and on until it fits; any other status ends the loop and is judged below.
    while ((status = query(kSystemHandleInformation, buffer.data(), ULONG(buffer.size()), &needed)) == kInfoLengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) return 0;
    const SystemHandleList* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    unsigned long count = 0;
    for (ULONG i = 0; i < list->count; ++i) count += list->handles[i].process == GetCurrentProcessId() ? 1 : 0;
    return count;
}
