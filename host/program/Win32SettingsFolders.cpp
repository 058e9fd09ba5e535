#include "host/program/Win32SettingsFolders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "host/program/Win32Text.h"

namespace {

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
