#include "host/program/Win32FileDialog.h"

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>

#include "host/program/Win32GdiGuards.h"
#include "host/program/Win32HostBox.h"
#include "host/program/Win32Text.h"

namespace {

const wchar_t kOriginalProcedure[] = L"VossimerFileDialogProcedure";

// Wine's own conversion of a Unix path; absent on Windows, where no path is a Unix one.
typedef WCHAR*(CDECL* DosFileNameFunction)(const char* unixPath);

// What was typed in the file name box and its Windows form, by the last OK of the dialog showing. Written
// by DialogProcedure; read by AskScenePath.
struct TypedInDialog {
    std::wstring typed;      // as the person typed it: "~/scene.json"
    std::wstring converted;  // what the dialog was given instead: "Z:\\home\\me\\scene.json"
};

TypedInDialog gTypedInDialog;

// The home folder in Windows form: Wine passes HOME on as WINEHOMEDIR, "\\??\\Z:\\home\\me".
std::wstring HomeFolder() {
    const wchar_t* home = _wgetenv(L"WINEHOMEDIR");
    if (!home) return std::wstring();
    const std::wstring folder = home;
    return folder.compare(0, 4, L"\\??\\") == 0 ? folder.substr(4) : folder;
}

// The Windows form of a typed Unix path; empty when `typed` is none or has no Windows form.
std::wstring WindowsFormOf(const std::wstring& typed) {
    if (typed == L"~" || typed.compare(0, 2, L"~/") == 0) {
        const std::wstring home = HomeFolder();
        if (home.empty()) return std::wstring();
        std::wstring rest = typed.substr(1);
        for (wchar_t& c : rest) {
            if (c == L'/') c = L'\\';
        }
        return home + rest;
    }
    if (typed.empty() || typed[0] != L'/') return std::wstring();
    const DosFileNameFunction convert = reinterpret_cast<DosFileNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!convert) return std::wstring();
    WCHAR* converted = convert(Utf8FromWide(typed).c_str());
    if (!converted) return std::wstring();
    const std::wstring windowsPath = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return windowsPath;
}

// Asks the dialog to show the typed path again once it has done with OK: a message of its own, as the
// dialog's procedure may use any private one.
UINT GiveBackTypedMessage() {
    static const UINT message = RegisterWindowMessageW(L"VossimerGiveBackTyped");
    return message;
}

HWND FileNameBox(HWND dialog) {
    HWND box = GetDlgItem(dialog, cmb13);
    return box ? box : GetDlgItem(dialog, edt1);
}

// The typed path back in the box, where the dialog left its Windows form or nothing after its box about
// the file.
void GiveBackTyped(HWND dialog) {
    HWND box = FileNameBox(dialog);
    wchar_t shown[MAX_PATH * 4] = {0};
    if (!box) return;
    GetWindowTextW(box, shown, MAX_PATH * 4);
    if (shown[0] != 0 && gTypedInDialog.converted != shown) return;
    SetWindowTextW(box, gTypedInDialog.typed.c_str());
}

// The dialog's own procedure, with a Unix path in the file name box put in its Windows form before OK
// looks at it, and given back as typed when the dialog stays open on a file (a box said why).
LRESULT CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC original = reinterpret_cast<WNDPROC>(GetPropW(dialog, kOriginalProcedure));
    if (message == WM_NCDESTROY) RemovePropW(dialog, kOriginalProcedure);
    if (message == GiveBackTypedMessage()) {
        GiveBackTyped(dialog);
        return 0;
    }
    if (message != WM_COMMAND || LOWORD(wParam) != IDOK)
        return CallWindowProcW(original, dialog, message, wParam, lParam);
    HWND box = FileNameBox(dialog);
    wchar_t typed[MAX_PATH * 4] = {0};
    if (box) GetWindowTextW(box, typed, MAX_PATH * 4);
    const std::wstring windowsPath = WindowsFormOf(typed);
    if (windowsPath.empty()) return CallWindowProcW(original, dialog, message, wParam, lParam);
    gTypedInDialog = {typed, windowsPath};
    SetWindowTextW(box, windowsPath.c_str());
    const LRESULT result = CallWindowProcW(original, dialog, message, wParam, lParam);
    // A folder is gone into, its name left in the box or not as the dialog pleases.
    const DWORD attributes = GetFileAttributesW(windowsPath.c_str());
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!folder && IsWindow(dialog)) PostMessageW(dialog, GiveBackTypedMessage(), 0, 0);
    return result;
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

// Where a label's text ends when shown whole on one line, in the dialog's client area; 0 without the label.
int LabelTextEnd(HWND dialog, int id) {
    HWND label = GetDlgItem(dialog, id);
    if (!label) return 0;
    wchar_t text[256] = {0};
    GetWindowTextW(label, text, 256);
    return int(ControlPlace(dialog, label).left) + TextWidth(label, text) + 6;
}

// Widens the labels to `end` and moves the boxes beside them to start after it.
void ClearLabels(HWND dialog, std::initializer_list<int> labels, std::initializer_list<int> boxes, int end) {
    for (int label : labels) {
        HWND control = GetDlgItem(dialog, label);
        if (control) ShiftEdge(dialog, control, end - int(ControlPlace(dialog, control).right), true);
    }
    for (int box : boxes) {
        HWND control = GetDlgItem(dialog, box);
        if (control) ShiftEdge(dialog, control, end - int(ControlPlace(dialog, control).left), false);
    }
}

// The labels of the Japanese dialog ("ファイルの場所(I):", "ファイルの種類(T):") are longer than the room
// the dialog's template gives them, and the template lets them run under the box beside them: each label is
// widened to its text, and the box beside it starts after that. The file name's and the type's labels share
// a column, so they widen together.
void WidenLabels(HWND dialog) {
    ClearLabels(dialog, {stc4}, {cmb2}, LabelTextEnd(dialog, stc4));
    ClearLabels(dialog, {stc3, stc2}, {cmb13, edt1, cmb1}, std::max(LabelTextEnd(dialog, stc3), LabelTextEnd(dialog, stc2)));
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

// The chosen path as the person typed it, when they typed a Unix one: the typed form, with what the dialog
// added after it (".json", or a file picked in the typed folder).
void RememberTypedForm(const std::wstring& path) {
    const TypedInDialog& typed = gTypedInDialog;
    if (typed.converted.empty() || path.compare(0, typed.converted.size(), typed.converted) != 0) return;
    std::wstring added = path.substr(typed.converted.size());
    for (wchar_t& c : added) {
        if (c == L'\\') c = L'/';
    }
    RememberTypedPath(Utf8FromWide(path), Utf8FromWide(typed.typed + added));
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
    gTypedInDialog = TypedInDialog();
    BOOL chosen = FALSE;
    {
        const BoxCentringGuard centring;
        chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    }
    if (!chosen) return std::string();
    const std::wstring path = buffer;
    RememberTypedForm(path);
    return Utf8FromWide(path);
}
