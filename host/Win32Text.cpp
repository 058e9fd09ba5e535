/*
 * Converts strings between UTF-8, UTF-16, code page 932 and the system's ANSI code page. UTF-16 is
 * the hub: a change from one byte encoding to another widens first and narrows after. Narrowing
 * comes in two kinds, one that substitutes characters the target lacks and one that reports them.
 */
#include "host/Win32Text.h"

#include <windows.h>

namespace {

const UINT kCodePage932 = 932;

std::wstring WideFrom(UINT codePage, const std::string& text) {
    // The Windows call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return std::wstring();
    // The first call measures and the second fills. With an explicit length no terminator is
    // counted, so the result has exactly the converted characters.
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

// Like NarrowFrom, but 0 when a character has no form in the code page.
int NarrowExactly(UINT codePage, const std::wstring& text, std::string* narrow) {
    narrow->clear();
    if (text.empty()) return 1;
    BOOL lossy = FALSE;
    // Without best-fit mapping a merely similar character is not slipped in unreported: whatever
    // has no exact form becomes the default character and sets `lossy`.
    const int length =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), nullptr, 0, nullptr, &lossy);
    narrow->resize(length);
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), &(*narrow)[0], length, nullptr,
                        &lossy);
    // After a loss `narrow` still holds the text with its substitutes, so callers must look at the
    // result before using it.
    return !lossy;
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text) { return WideFrom(CP_UTF8, text); }

std::string Utf8FromWide(const std::wstring& text) { return NarrowFrom(CP_UTF8, text); }

std::string CodePage932FromUtf8(const std::string& text) { return NarrowFrom(kCodePage932, WideFromUtf8(text)); }

int HostNameFromUtf8(const std::string& text, std::string* name) {
    return NarrowExactly(kCodePage932, WideFromUtf8(text), name);
}

std::string Utf8FromCodePage932(const std::string& text) { return Utf8FromWide(WideFrom(kCodePage932, text)); }

int AnsiFromWide(const std::wstring& text, std::string* ansi) { return NarrowExactly(CP_ACP, text, ansi); }
