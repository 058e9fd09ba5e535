#include "host/program/Win32HostBox.h"

#include <algorithm>

#include "host/program/Win32Text.h"

namespace {

bool IsOwnedDialog(HWND window) {
    return IsDialogClass(window) && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0 && GetWindow(window, GW_OWNER) != nullptr;
}

// A dialog is placed once its WM_INITDIALOG has sized it; a box Wine sized and centred on the screen is moved.
LRESULT CALLBACK CentringHook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG && IsOwnedDialog(message->hwnd)) {
        CentreOnOwner(message->hwnd, GetWindow(message->hwnd, GW_OWNER));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool IsDialogClass(HWND window) {
    wchar_t name[16] = {0};
    GetClassNameW(window, name, 16);
    return lstrcmpW(name, L"#32770") == 0;
}

BoxCentringGuard::BoxCentringGuard()
    : hook(SetWindowsHookExW(WH_CALLWNDPROCRET, CentringHook, nullptr, GetCurrentThreadId())) {}

BoxCentringGuard::~BoxCentringGuard() {
    if (hook) UnhookWindowsHookEx(hook);
}

void CentreOnOwner(HWND window, HWND owner) {
    RECT over, own;
    if (!GetWindowRect(owner, &over) || !GetWindowRect(window, &own)) return;
    const int width = own.right - own.left, height = own.bottom - own.top;
    int x = (over.left + over.right - width) / 2, y = (over.top + over.bottom - height) / 2;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    x = std::max(0, std::min(x, screenWidth - width));
    y = std::max(0, std::min(y, screenHeight - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ShowHostBox(HWND owner, const std::string& caption, const std::string& text, UINT flags) {
    const BoxCentringGuard centring;
    return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), flags);
}
