#include "host/program/Win32FileDialog.h"

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <commctrl.h>

#include <algorithm>

#include "host/program/Win32GdiGuards.h"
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

// A control's place in the dialog's client area; empty when the dialog has no such control.
RECT ControlPlace(HWND dialog, HWND control) {
    RECT place = {0, 0, 0, 0};
    if (!control) return place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Moves a control's left edge `by` pixels to the right, its right edge staying; `widen`: its right edge moves
// instead, its left edge staying.
void ShiftEdge(HWND dialog, HWND control, int by, bool widen) {
    if (!control || by <= 0) return;
    const RECT place = ControlPlace(dialog, control);
    const int left = widen ? place.left : place.left + by;
    const int width = place.right - place.left + (widen ? by : -by);
    SetWindowPos(control, nullptr, left, place.top, std::max(1, width), place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// How wide `text` is on one line in the font of `control`, "&" marking a key as a label shows it.
int TextWidth(HWND control, const std::wstring& text) {
    WindowDcGuard dc(control);
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    SelectedObjectGuard selected(dc.dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT box = {0, 0, 0, 0};
    DrawTextW(dc.dc, text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
    return box.right - box.left;
}

// How much wider a label must be to show its text whole on one line; 0 when it does.
int LabelShortfall(HWND dialog, int id) {
    HWND label = GetDlgItem(dialog, id);
    if (!label) return 0;
    wchar_t text[256] = {0};
    GetWindowTextW(label, text, 256);
    const RECT place = ControlPlace(dialog, label);
    return std::max(0, TextWidth(label, text) + 6 - int(place.right - place.left));
}

// The labels of the Japanese dialog ("ファイルの場所(I):", "ファイルの種類(T):") are longer than the room
// the dialog's template gives them: each label is widened to its text, and the box beside it starts that
// much later. The file name's and the type's labels share a column, so they widen together.
void WidenLabels(HWND dialog) {
    const int lookIn = LabelShortfall(dialog, stc4);
    ShiftEdge(dialog, GetDlgItem(dialog, stc4), lookIn, true);
    ShiftEdge(dialog, GetDlgItem(dialog, cmb2), lookIn, false);
    const int column = std::max(LabelShortfall(dialog, stc3), LabelShortfall(dialog, stc2));
    for (int label : {stc3, stc2}) ShiftEdge(dialog, GetDlgItem(dialog, label), column, true);
    for (int box : {cmb13, edt1, cmb1}) ShiftEdge(dialog, GetDlgItem(dialog, box), column, false);
}

// The bar of places down the dialog's left side: the toolbar taller than it is wide.
HWND PlacesBar(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {0};
        GetClassNameW(child, name, 64);
        const RECT place = ControlPlace(dialog, child);
        if (lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0 && place.bottom - place.top > place.right - place.left) {
            return child;
        }
    }
    return nullptr;
}

// The places' buttons are as wide as the bar, too narrow for "マイ コンピューター": the bar widens to its
// widest name, and the list of files beside it starts that much later.
void WidenPlaces(HWND dialog) {
    HWND bar = PlacesBar(dialog);
    if (!bar) return;
    int widest = 0;
    const int count = int(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        wchar_t text[128] = {0};
        if (SendMessageW(bar, TB_GETBUTTONTEXTW, button.idCommand, 0) >= 128) continue;
        SendMessageW(bar, TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(text));
        widest = std::max(widest, TextWidth(bar, text));
    }
    const int buttonWidth = LOWORD(SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0));
    const int by = widest + 12 - buttonWidth;
    if (by <= 0) return;
    SendMessageW(bar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(buttonWidth + by, buttonWidth + by));
    ShiftEdge(dialog, bar, by, true);
    ShiftEdge(dialog, GetDlgItem(dialog, lst1), by, false);
    ShiftEdge(dialog, FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr), by, false);
}

// The hook of an Explorer-style dialog is a child of the dialog: it puts DialogProcedure before the dialog's,
// and once the dialog is laid out, widens what is too narrow for its texts.
UINT_PTR CALLBACK Hook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE) {
        WidenLabels(GetParent(child));
        WidenPlaces(GetParent(child));
        return 0;
    }
    if (message != WM_INITDIALOG) return 0;
    HWND dialog = GetParent(child);
    const LONG_PTR original = SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogProcedure));
    SetPropW(dialog, kOriginalProcedure, reinterpret_cast<HANDLE>(original));
    return 0;
}

// The filter's pairs of a name and its patterns, each ended by a null, the list by another.
std::wstring SceneFilter(const HostWords& words) {
    std::wstring filter = WideFromUtf8(words.filterScenes);
    filter += L'\0';
    filter += L"*.json;*.obj";
    filter += L'\0';
    filter += WideFromUtf8(words.filterAll);
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    return filter;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string AskScenePath(void* owner, bool save, const std::string& current, const HostWords& words) {
    wchar_t buffer[MAX_PATH * 4] = {0};
    const std::string folderPath = Folder(current);
    const std::wstring name = WideFromUtf8(folderPath.empty() ? current : current.substr(folderPath.size() + 1));
    if (save && name.size() < MAX_PATH * 4) name.copy(buffer, name.size());
    const std::wstring folder = WideFromUtf8(folderPath);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = static_cast<HWND>(owner);
    const std::wstring filter = SceneFilter(words);
    dialog.lpstrFilter = filter.c_str();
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
