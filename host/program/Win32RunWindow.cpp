/*
 * Registers a window class whose messages go to the system's default procedure, shows one
 * top-level window of it and leaves the handle in the session.
 */
#include "host/program/Win32RunWindow.h"

#include <windows.h>

#include "host/session/HostSession.h"

namespace {

const wchar_t kWindowClass[] = L"VossimerHostWindow";

}  // namespace

void* CreateHostWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The API takes a system colour as its index plus one, which keeps index 0 apart from a null
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, kWindowClass, L"Vossimer host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    gHostSession.mainWindow = window;
    return window;
}
