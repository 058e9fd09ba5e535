#include "host/program/Win32FileDialog.h"

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include "host/program/Win32Text.h"

namespace {

const wchar_t kOriginalProcedure[] = L"VossimerFileDialogProcedure";

// Wine's own conversion of a Unix path; absent on Windows, where no path is a Unix one.
typedef WCHAR*(CDECL* DosFileNameFunction)(const char* unixPath);

// The Windows form of a typed Unix path; empty when `typed` is none or has no Windows form.
std::wstring WindowsFormOf(const std::wstring& typed) {
    std::wstring unixPath = typed;
    if (typed.compare(0, 2, L"~/") == 0) {
        const wchar_t* home = _wgetenv(L"HOME");
        if (!home) return std::wstring();
        unixPath = home + typed.substr(1);
    } else if (typed.empty() || typed[0] != L'/') {
        return std::wstring();
    }
    const DosFileNameFunction convert = reinterpret_cast<DosFileNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!convert) return std::wstring();
    WCHAR* converted = convert(Utf8FromWide(unixPath).c_str());
    if (!converted) return std::wstring();
    const std::wstring windowsPath = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return windowsPath;
}

// The dialog's own procedure, with a Unix path in the file name box put in its Windows form before OK
// looks at it.
LRESULT CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC original = reinterpret_cast<WNDPROC>(GetPropW(dialog, kOriginalProcedure));
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        for (int id : {cmb13, edt1}) {
            HWND box = GetDlgItem(dialog, id);
            if (!box) continue;
            wchar_t typed[MAX_PATH * 4] = {0};
            GetWindowTextW(box, typed, MAX_PATH * 4);
            const std::wstring windowsPath = WindowsFormOf(typed);
            if (!windowsPath.empty()) SetWindowTextW(box, windowsPath.c_str());
            break;
        }
    }
    if (message == WM_NCDESTROY) RemovePropW(dialog, kOriginalProcedure);
    return CallWindowProcW(original, dialog, message, wParam, lParam);
}

// The hook of an Explorer-style dialog is a child of the dialog: it puts DialogProcedure before the dialog's.
UINT_PTR CALLBACK Hook(HWND child, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return 0;
    HWND dialog = GetParent(child);
    const LONG_PTR original = SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogProcedure));
    SetPropW(dialog, kOriginalProcedure, reinterpret_cast<HANDLE>(original));
    return 0;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string AskScenePath(void* owner, bool save, const std::string& current) {
    wchar_t buffer[MAX_PATH * 4] = {0};
    const std::string folderPath = Folder(current);
    const std::wstring name = WideFromUtf8(folderPath.empty() ? current : current.substr(folderPath.size() + 1));
    if (save && name.size() < MAX_PATH * 4) name.copy(buffer, name.size());
    const std::wstring folder = WideFromUtf8(folderPath);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = static_cast<HWND>(owner);
    dialog.lpstrFilter = L"Scenes (*.json, *.obj)\0*.json;*.obj\0All files\0*.*\0";
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = MAX_PATH * 4;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = L"json";
    dialog.lpfnHook = Hook;
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_PATHMUSTEXIST |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    return chosen ? Utf8FromWide(buffer) : std::string();
}
