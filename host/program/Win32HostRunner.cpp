#include "host/program/Win32HostRunner.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "host/program/Win32Clock.h"
#include "host/program/Win32Text.h"
#include "host/session/HostSession.h"

namespace {

const wchar_t kWindowClass[] = L"VossimerHostWindow";
const int kMenuEntryLimit = 64;

std::wstring ModuleFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void RemoveFilesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            const std::wstring file = folder + L"\\" + found.cFileName;
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(file.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

const wchar_t kFolderPrefix[] = L"vossimer-";
const wchar_t kLockName[] = L"\\vossimer.lock";

// A settings folder this process made and the lock file it holds open in
// it, deleted when the process ends however it ends: a folder whose lock
// nobody holds is left from a run that did not clear up.
struct SettingsFolderLock {
    std::string folder;  // UTF-8, as MakeSettingsFolder gave it
    HANDLE lock;         // open without delete sharing, deleted on close
};

std::vector<SettingsFolderLock> gSettingsFolderLocks;  // written by MakeSettingsFolder and RemoveSettingsFolder

void RemoveFolderAndFiles(const std::wstring& folder) {
    RemoveFilesIn(folder + L"\\Object");
    RemoveDirectoryW((folder + L"\\Object").c_str());
    RemoveFilesIn(folder);
    RemoveDirectoryW(folder.c_str());
}

// Removes the settings folders in `temp` that no running process holds: a
// run that crashed or was ended could not remove its own.
void SweepStaleSettingsFolders(const std::wstring& temp) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((temp + kFolderPrefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const std::wstring folder = temp + found.cFileName;
        // A held lock can't be deleted; a folder without one (or from before locks) is stale.
        if (!DeleteFileW((folder + kLockName).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) continue;
        RemoveFolderAndFiles(folder);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

void* CreateHostWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, kWindowClass, L"Vossimer host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    gHostSession.mainWindow = window;
    return window;
}

std::string MenuEntryText(const PluginModule& plugin, int menuIndex) {
    const char* text = menuIndex >= 0 && menuIndex < kMenuEntryLimit ? plugin.enumString(menuIndex) : nullptr;
    return text ? Utf8FromCodePage932(text) : std::string();
}

std::string HostModulePath() {
    std::string path;
    return AnsiFromWide(ModuleFileName(), &path) ? path : std::string();
}

std::string ProgramFolder() {
    std::wstring path = ModuleFileName();
    path.resize(path.find_last_of(L"\\/"));
    return Utf8FromWide(path);
}

std::string EditionPluginPath(const std::string& sourceFolder, const std::string& edition) {
    return sourceFolder + "\\dist\\" + edition + "\\Vossimer.dll";
}

std::string WindowsPathFromUnix(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

int AnsiPathFromUtf8(const std::string& path, std::string* ansi) { return AnsiFromWide(WideFromUtf8(path), ansi); }

int MakeSettingsFolder(std::string* path) {
    wchar_t temp[MAX_PATH + 1] = {0};
    if (!GetTempPathW(MAX_PATH + 1, temp)) return 0;
    SweepStaleSettingsFolders(temp);
    for (unsigned int attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring folder = std::wstring(temp) + kFolderPrefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(attempt);
        if (!CreateDirectoryW(folder.c_str(), nullptr)) continue;
        // Another run's sweep may take the folder before its lock is made: then the next name.
        HANDLE lock = CreateFileW((folder + kLockName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (lock == INVALID_HANDLE_VALUE) {
            RemoveDirectoryW(folder.c_str());
            continue;
        }
        if (!CreateDirectoryW((folder + L"\\Object").c_str(), nullptr)) {
            CloseHandle(lock);
            RemoveDirectoryW(folder.c_str());
            continue;
        }
        *path = Utf8FromWide(folder);
        gSettingsFolderLocks.push_back({*path, lock});
        return 1;
    }
    return 0;
}

void RemoveSettingsFolder(const std::string& path) {
    for (size_t i = 0; i < gSettingsFolderLocks.size(); ++i) {
        if (gSettingsFolderLocks[i].folder != path) continue;
        CloseHandle(gSettingsFolderLocks[i].lock);
        gSettingsFolderLocks.erase(gSettingsFolderLocks.begin() + i);
        break;
    }
    RemoveFolderAndFiles(WideFromUtf8(path));
}

int LastingHostFolder(std::string* path) {
    wchar_t appData[MAX_PATH] = {0};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, appData))) return 0;
    const std::wstring folder = std::wstring(appData) + L"\\Vossimer host";
    for (const std::wstring& made : {folder, folder + L"\\Settings", folder + L"\\Settings\\Object"}) {
        if (!CreateDirectoryW(made.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    }
    *path = Utf8FromWide(folder);
    return 1;
}

int FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int StartPlugin(const PluginModule& plugin, unsigned int hostVersion, std::string* error) {
    char version[16];
    wsprintfA(version, "0x%X", hostVersion);
    if (plugin.checkVersion(hostVersion) == 0) {
        *error = std::string("the plug-in refuses host version ") + version;
        return 0;
    }
    // A path with '?' in place of a character would point the plug-in elsewhere.
    const std::string path = HostModulePath();
    if (path.empty()) {
        *error = "this program's path has characters outside the ANSI code page";
        return 0;
    }
    if (plugin.init(path.c_str()) == 0) {
        *error = "the plug-in refuses the host: MQInit returned 0";
        return 0;
    }
    return 1;
}

RunRecord RunMenu(const PluginModule& plugin, const MenuRun& run) {
    gHostSession.calls.clear();
    gHostSession.errors.clear();
    ResetPluginImportLog();
    RunRecord record;
    record.menu = run.menuIndex;
    const bool watched = !run.interactive && StartAutomation(run.script);
    if (!run.interactive && !watched) {
        // Nobody would answer the plug-in's windows: the run would wait forever.
        record.hostErrors.push_back("the automation thread did not start: the menu entry was not run");
        record.frame = CurrentFrame(gHostSession.document);
        return record;
    }
    const long long start = CounterNow();
    record.result = plugin.modifyObject(run.menuIndex, reinterpret_cast<DocumentHandle>(HostDocumentHandle()));
    record.milliseconds = MillisecondsSince(start);
    AutomationLog seen;
    if (watched) seen = StopAutomation();
    const std::vector<BoxCall>& calls = gPluginImportLog.boxes;
    for (size_t i = 0; i < calls.size(); ++i) {
        BoxRecord box;
        box.type = calls[i].flags;
        box.ownedByHost = calls[i].ownedByHost;
        box.answer = AnswerName(calls[i].answer);
        // What the window showed; without automation, what was passed.
        box.caption = i < seen.boxes.size() ? seen.boxes[i].caption : Utf8FromCodePage932(calls[i].caption);
        box.text = i < seen.boxes.size() ? seen.boxes[i].text : Utf8FromCodePage932(calls[i].text);
        record.boxes.push_back(box);
    }
    if (watched && seen.boxes.size() != calls.size()) {
        record.hostErrors.push_back(std::to_string(calls.size()) + " boxes passed through MessageBoxA, " +
                                    std::to_string(seen.boxes.size()) + " seen on screen");
    }
    record.dialog = seen.dialog;
    record.hostErrors.insert(record.hostErrors.end(), seen.errors.begin(), seen.errors.end());
    record.warnings = seen.warnings;
    if (!run.interactive && !run.script.screenshotPath.empty() && !seen.dialog.opened) {
        record.warnings.push_back("no dialog opened: --screenshot " + TypedPath(run.script.screenshotPath) +
                                  " was not written");
    }
    record.sessionErrors = gHostSession.errors;
    record.frame = CurrentFrame(gHostSession.document);
    return record;
}

PluginInfo ReadPluginInfo(const PluginModule& plugin, unsigned int hostVersion) {
    PluginInfo info;
    plugin.getId(&info.product, &info.entry);
    const char* name = plugin.getName();
    info.name = Utf8FromCodePage932(name ? name : "");
    info.type = plugin.getType();
    info.interfaceVersion = plugin.checkVersion(hostVersion);
    // A list that never ends is cut off rather than followed forever.
    for (int index = 0; index < kMenuEntryLimit; ++index) {
        const char* text = plugin.enumString(index);
        if (!text) break;
        info.menu.push_back(Utf8FromCodePage932(text));
    }
    return info;
}
