/*
 * Finds the path of the running program and rewrites paths into the forms that Windows, Wine and
 * the plug-in take.
 */
#include "host/program/Win32ProgramPaths.h"

#include <windows.h>

#include "host/program/Win32Text.h"

namespace {

std::wstring ModuleFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
        // A length equal to the buffer's size means that the path was cut, so the buffer is
        // doubled, from 260 to 520 at first, and the call repeated.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::string HostModulePath() {
    std::string path;
    return AnsiFromWide(ModuleFileName(), &path) ? path : std::string();
}

std::string ProgramFolder() {
    std::wstring path = ModuleFileName();
    // The separator goes too: C:\host\program.exe gives C:\host.
    path.resize(path.find_last_of(L"\\/"));
    return Utf8FromWide(path);
}

std::string EditionPluginPath(const std::string& sourceFolder, const std::string& edition) {
    return sourceFolder + "\\dist\\" + edition + "\\Vossimer.dll";
}

std::string WindowsPathFromUnix(const std::string& path) {
    // Wine's drive Z: is by default the root of the file system, so /tmp/a.json becomes
    // Z:\tmp\a.json.
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

int AnsiPathFromUtf8(const std::string& path, std::string* ansi) { return AnsiFromWide(WideFromUtf8(path), ansi); }
