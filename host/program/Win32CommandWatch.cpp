#include "host/program/Win32CommandWatch.h"

#include <windows.h>

#include "host/program/Win32Automation.h"
#include "host/program/Win32GdiGuards.h"
#include "host/program/Win32HostBox.h"
#include "resources/ResourceIds.h"

namespace {

// The hooks and what they saw. Written by the hooks on the host's thread; read by StopCommandWatch.
struct CommandWatch {
    HWND mainWindow = nullptr;
    HHOOK cbt = nullptr;         // window destruction: the dialog's end
    HHOOK returned = nullptr;    // messages a window procedure has handled: WM_INITDIALOG
    HHOOK sent = nullptr;        // messages sent to a window procedure: the dialog's commands
    HHOOK fetched = nullptr;     // messages taken from the queue: the Esc key
    HWND dialog = nullptr;       // the options dialog while it is open
    DialogRecord record;         // as it opened; its end once it ends
    int okPresses = 0;           // IDOK commands the dialog received
    bool lastWasOk = false;      // the last command it received was IDOK
    bool escapePressed = false;  // the Esc key went to the dialog before its last IDCANCEL
    bool closeAsked = false;     // its close box or Alt+F4 came before its last IDCANCEL
    const char* cancelEnd = "cancel";
};

CommandWatch gWatch;

BOOL CALLBACK ShiftChild(HWND child, LPARAM dx) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(child, nullptr, rect.left + int(dx), rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Wine sizes a box by its text and buttons alone, so that a short text cut the caption ("Local Vossi"):
// the box is widened to show its caption whole, its contents kept in the middle.
void WidenForCaption(HWND box) {
    wchar_t caption[256] = {0};
    const int length = GetWindowTextW(box, caption, 256);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (length <= 0 || !SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
    SIZE text = {0, 0};
    {
        const GdiObjectGuard<HFONT> font(CreateFontIndirectW(&metrics.lfCaptionFont));
        const WindowDcGuard dc(box);
        const SelectedObjectGuard selected(dc.dc, font.handle);
        GetTextExtentPoint32W(dc.dc, caption, length, &text);
    }
    // The caption's text, the close button and the frame on both sides, with room to spare.
    const int needed = text.cx + metrics.iCaptionWidth * 2 + GetSystemMetrics(SM_CXFIXEDFRAME) * 2 + 24;
    RECT frame;
    GetWindowRect(box, &frame);
    const int width = frame.right - frame.left;
    if (needed <= width) return;
    SetWindowPos(box, nullptr, 0, 0, needed, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EnumChildWindows(box, ShiftChild, (needed - width) / 2);
}

// A box or the dialog once its WM_INITDIALOG has laid it out and set its controls.
void Initialised(HWND window) {
    if (!IsDialogClass(window) || GetWindow(window, GW_OWNER) != gWatch.mainWindow) return;
    const bool optionsDialog = GetDlgItem(window, IDC_COMBO_OBJECTS) != nullptr;
    if (!optionsDialog) WidenForCaption(window);
    CentreOnOwner(window, gWatch.mainWindow);
    if (optionsDialog && !gWatch.record.opened) {
        gWatch.dialog = window;
        RecordDialog(window, &gWatch.record);
    }
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_DESTROYWND && gWatch.dialog && reinterpret_cast<HWND>(wParam) == gWatch.dialog) {
        gWatch.record.end = gWatch.lastWasOk ? "ok" : gWatch.cancelEnd;
        gWatch.record.refusedOk = gWatch.okPresses - (gWatch.lastWasOk ? 1 : 0);
        gWatch.dialog = nullptr;
    }
    return CallNextHookEx(gWatch.cbt, code, wParam, lParam);
}

LRESULT CALLBACK ReturnedHook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG) Initialised(message->hwnd);
    return CallNextHookEx(gWatch.returned, code, wParam, lParam);
}

LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && gWatch.dialog && message->hwnd == gWatch.dialog) {
        if (message->message == WM_SYSCOMMAND && (message->wParam & 0xFFF0) == SC_CLOSE) gWatch.closeAsked = true;
        if (message->message == WM_COMMAND && HIWORD(message->wParam) == BN_CLICKED) {
            const int id = LOWORD(message->wParam);
            if (id == IDOK) {
                ++gWatch.okPresses;
                gWatch.lastWasOk = true;
            } else if (id == IDCANCEL) {
                gWatch.lastWasOk = false;
                gWatch.cancelEnd = gWatch.closeAsked ? "close" : gWatch.escapePressed ? "esc" : "cancel";
                gWatch.closeAsked = gWatch.escapePressed = false;
            } else {
                gWatch.lastWasOk = false;
            }
        }
    }
    return CallNextHookEx(gWatch.sent, code, wParam, lParam);
}

LRESULT CALLBACK FetchedHook(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && gWatch.dialog && message->message == WM_KEYDOWN &&
        (message->hwnd == gWatch.dialog || IsChild(gWatch.dialog, message->hwnd))) {
        gWatch.escapePressed = message->wParam == VK_ESCAPE;
    }
    return CallNextHookEx(gWatch.fetched, code, wParam, lParam);
}

}  // namespace

int StartCommandWatch(void* mainWindow) {
    gWatch = CommandWatch();
    gWatch.mainWindow = static_cast<HWND>(mainWindow);
    const DWORD thread = GetCurrentThreadId();
    gWatch.cbt = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, thread);
    gWatch.returned = SetWindowsHookExW(WH_CALLWNDPROCRET, ReturnedHook, nullptr, thread);
    gWatch.sent = SetWindowsHookExW(WH_CALLWNDPROC, SentHook, nullptr, thread);
    gWatch.fetched = SetWindowsHookExW(WH_GETMESSAGE, FetchedHook, nullptr, thread);
    if (gWatch.cbt && gWatch.returned && gWatch.sent && gWatch.fetched) return 1;
    StopCommandWatch();
    return 0;
}

DialogRecord StopCommandWatch() {
    for (HHOOK hook : {gWatch.cbt, gWatch.returned, gWatch.sent, gWatch.fetched}) {
        if (hook) UnhookWindowsHookEx(hook);
    }
    DialogRecord record = gWatch.record;
    gWatch = CommandWatch();
    return record;
}
