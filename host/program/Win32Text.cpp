#include "host/program/Win32Text.h"

#include <windows.h>

#include <cstdlib>

namespace {

const UINT kCodePage932 = 932;

std::wstring WideFrom(UINT codePage, const std::string& text) {
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), &wide[0], length);
    return wide;
}

std::string NarrowFrom(UINT codePage, const std::wstring& text) {
    if (text.empty()) return std::string();
    const int length = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(length, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), &narrow[0], length, nullptr, nullptr);
    return narrow;
}

// Whether WideCharToMultiByte refuses WC_NO_BEST_FIT_CHARS and a
// used-default flag for `codePage`: UTF-7, UTF-8 and the stateful or
// GB18030 code pages (the list the function's documentation gives).
bool TakesNoFlags(UINT codePage) {
    switch (codePage) {
        case 42:
        case 50220:
        case 50221:
        case 50222:
        case 50225:
        case 50227:
        case 50229:
        case 52936:
        case 54936:
        case 65000:
        case CP_UTF8: return true;
        default: return codePage >= 57002 && codePage <= 57011;
    }
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text) { return WideFrom(CP_UTF8, text); }

std::string Utf8FromWide(const std::wstring& text) { return NarrowFrom(CP_UTF8, text); }

int TextInCodePage(unsigned int codePage, const std::wstring& text, std::string* narrow) {
    narrow->clear();
    if (text.empty()) return 1;
    const UINT page = codePage == CP_ACP ? GetACP() : codePage;
    // UTF-8 takes one flag of its own: a lone surrogate fails instead of becoming U+FFFD.
    const DWORD flags = page == CP_UTF8 ? WC_ERR_INVALID_CHARS : TakesNoFlags(page) ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* lossyFlag = TakesNoFlags(page) ? nullptr : &lossy;
    const int length = WideCharToMultiByte(page, flags, text.data(), int(text.size()), nullptr, 0, nullptr, lossyFlag);
    // 0 is a failure (a code page or flag refused, an invalid character), not an empty text.
    if (length <= 0) return 0;
    narrow->resize(size_t(length));
    if (WideCharToMultiByte(page, flags, text.data(), int(text.size()), &(*narrow)[0], length, nullptr, lossyFlag) != length) {
        narrow->clear();
        return 0;
    }
    if (lossy) narrow->clear();
    return !lossy;
}

std::string CodePage932FromUtf8(const std::string& text) { return NarrowFrom(kCodePage932, WideFromUtf8(text)); }

int HostNameFromUtf8(const std::string& text, std::string* name) {
    return TextInCodePage(kCodePage932, WideFromUtf8(text), name);
}

std::string Utf8FromCodePage932(const std::string& text) { return Utf8FromWide(WideFrom(kCodePage932, text)); }

int AnsiFromWide(const std::wstring& text, std::string* ansi) { return TextInCodePage(CP_ACP, text, ansi); }

namespace {

// The paths typed in the window's file dialogs, the newest first, in the wrapper's form
// ("converted\x1Ftyped\x1E"). Written by RememberTypedPath; read by TypedPath.
std::string gDialogTypedPaths;

// The typed form of `path` by a table of pairs "converted\x1Ftyped\x1E"; false when none names it.
bool TypedFormIn(const std::string& table, const std::string& path, std::string* typed) {
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('\x1E', start);
        if (end == std::string::npos) end = table.size();
        const size_t split = table.find('\x1F', start);
        if (split != std::string::npos && split < end) {
            const std::string converted = table.substr(start, split - start);
            if (converted.size() <= path.size() && path.compare(0, converted.size(), converted) == 0 &&
                (path.size() == converted.size() || path[converted.size()] == '\\')) {
                // A file inside a typed folder keeps the typed folder's form.
                std::string rest = path.substr(converted.size());
                for (char& c : rest) {
                    if (c == '\\') c = '/';
                }
                *typed = table.substr(split + 1, end - split - 1) + rest;
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

void RememberTypedPath(const std::string& path, const std::string& typed) {
    gDialogTypedPaths = path + '\x1F' + typed + '\x1E' + gDialogTypedPaths;
}

std::string TypedPath(const std::string& path) {
    std::string typed;
    if (TypedFormIn(gDialogTypedPaths, path, &typed)) return typed;
    // The wrapper passes the paths it converted for Wine, each with its typed form.
    const wchar_t* pairs = _wgetenv(L"VOSSIMER_TYPED_PATHS");
    if (pairs && TypedFormIn(Utf8FromWide(pairs), path, &typed)) return typed;
    return path;
}

std::string WindowsErrorText(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return "no such file";
        case ERROR_PATH_NOT_FOUND: return "no such folder";
        case ERROR_ACCESS_DENIED: return "access denied";
        case ERROR_BAD_EXE_FORMAT: return "not a Windows DLL";
        case ERROR_MOD_NOT_FOUND: return "a DLL it needs is missing";
        case ERROR_PROC_NOT_FOUND: return "a function it imports is missing from its DLL";
        case ERROR_DLL_INIT_FAILED: return "its DllMain refused to load";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return "out of memory";
        case ERROR_SHARING_VIOLATION: return "in use by another program";
        case ERROR_DISK_FULL: return "the disk is full";
        default: break;
    }
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(code), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring words = length && text ? std::wstring(text, length) : std::wstring();
    if (text) LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.')) words.pop_back();
    return "Windows error " + std::to_string(code) + (words.empty() ? "" : ": " + Utf8FromWide(words));
}

std::string PathProblem(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return WindowsErrorText(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder, not a file";
    return "cannot be opened";
}

std::string WriteProblem(const std::string& path) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "a folder, not a file";
    // The new file is made beside the target, so a folder that takes no new
    // file refuses even a target that could be written: it is left whole.
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
        return "access denied: its folder takes no new file beside it, or it can't be replaced; it is left as it was";
    }
    return WindowsErrorText(error);
}
