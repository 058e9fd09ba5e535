// The options dialog with real windows: template 101 and the nine bitmaps
// from the plug-in's module. The decisions are OptionsDialogLogic's; this
// procedure shows them and reads the controls back.
#include <windows.h>

#include "options/ObjectNameList.h"
#include "options/OptionsDialogLogic.h"
#include "plugin/Exports.h"
#include "plugin/PlatformUi.h"
#include "resources/ResourceIds.h"

namespace {

// Names the plug-in's own module, because the template and bitmaps would not be found in the
// host's executable.
HINSTANCE PluginModule() { return static_cast<HINSTANCE>(gPluginInstance); }

void ShowEnabling(HWND dialog) {
    for (int control = 0; control < DialogControlCount; ++control) {
        EnableWindow(GetDlgItem(dialog, DialogControlId(control)), gDialogControls.enabled[control] ? TRUE : FALSE);
    }
}

// Empties the combo box first, then selects listSelected; a value of -1 leaves nothing selected.
void FillObjectList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_COMBO_OBJECTS);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // Inserting at each index keeps positions equal to object indices
    // despite the sort style; the names go in as the host's bytes.
    for (int index = 0; index < gDialogControls.listCount; ++index) {
        SendMessageA(list, CB_INSERTSTRING, WPARAM(index), LPARAM(gObjectNameList.names[index]));
    }
    SendMessageA(list, CB_SETCURSEL, WPARAM(gDialogControls.listSelected), 0);
}

// OpenDialogControls has to run first, since the loops and helpers below show what gDialogControls
// holds.
void InitialiseDialog(HWND dialog) {
    OpenDialogControls();
    for (int control = 0; control < DialogControlCount; ++control) {
        // The combo box has no check state; FillObjectList and CB_GETCURSEL carry its value
        // instead.
        if (control == ControlObjectList) continue;
        CheckDlgButton(dialog, DialogControlId(control), gDialogControls.checked[control] ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowEnabling(dialog);
    if (gDialogControls.listCount > 0) FillObjectList(dialog);
}

// Runs only on OK, so that AcceptDialogChoice judges what the windows show at that moment.
void ReadControls(HWND dialog) {
    for (int control = 0; control < DialogControlCount; ++control) {
        if (control == ControlObjectList) continue;
        gDialogControls.checked[control] = IsDlgButtonChecked(dialog, DialogControlId(control)) == BST_CHECKED ? 1 : 0;
    }
    const LRESULT selected = SendDlgItemMessageA(dialog, IDC_COMBO_OBJECTS, CB_GETCURSEL, 0, 0);
    gDialogControls.listSelected = selected == CB_ERR ? -1 : int(selected);
}

// Loads and frees the bitmaps at every repaint, so no handle outlives the call. A bitmap that
// fails to load skips its own picture and the rest are still drawn.
void PaintPictures(HWND dialog) {
    PAINTSTRUCT paint;
    HDC target = BeginPaint(dialog, &paint);
    if (!target) return;
    for (int picture = 0; picture < kDialogPictureCount; ++picture) {
        HBITMAP bitmap = LoadBitmapA(PluginModule(), gDialogControls.pictures[picture]);
        if (!bitmap) continue;
        HDC memory = CreateCompatibleDC(target);
        if (memory) {
            HGDIOBJ previous = SelectObject(memory, bitmap);
            BitBlt(target, kDialogPictureX, DialogPictureY(picture), kDialogPictureSize, kDialogPictureSize, memory, 0,
                   0, SRCCOPY);
            // A bitmap can't be deleted while a device context holds it, so the previous one goes
            // back in before DeleteObject.
            SelectObject(memory, previous);
            DeleteDC(memory);
        }
        DeleteObject(bitmap);
    }
    EndPaint(dialog, &paint);
}

void HandleCommand(HWND dialog, int id) {
    if (id == IDOK) {
        ReadControls(dialog);
        // An incomplete choice keeps the dialog open, silently.
        if (AcceptDialogChoice()) EndDialog(dialog, 1);
        return;
    }
    if (id == IDCANCEL) {
        // Cancel, and Esc, which the dialog manager reports as IDCANCEL, thus end through the same
        // WM_CLOSE case as the close box, with result 0.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        return;
    }
    if (ClickDialogRadio(id)) ShowEnabling(dialog);
}

INT_PTR CALLBACK OptionsDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: InitialiseDialog(dialog); return TRUE;
        // The low word is the control's id; the notification code in the high word is ignored.
        case WM_COMMAND: HandleCommand(dialog, LOWORD(wParam)); return FALSE;
        case WM_PAINT: PaintPictures(dialog); return FALSE;
        case WM_CLOSE: EndDialog(dialog, 0); return FALSE;
        default: return FALSE;
    }
}

}  // namespace

// Blocks until EndDialog, whose second argument becomes the result.
int PlatformRunOptionsDialog(WindowHandle owner) {
    return int(DialogBoxParamA(PluginModule(), MAKEINTRESOURCEA(IDD_OPTIONS), static_cast<HWND>(owner),
                               OptionsDialogProcedure, 0));
}
