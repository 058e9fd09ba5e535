/*
 * Answers each message by calling the painting, picking, command or settings code, which share
 * gWindow and gHostSession. A size change asks for a new frame through RedrawView;
 * kWindowFrameMessage shows the paint time and invalidates the client area, and WM_PAINT then puts
 * the frame on the screen. Messages answered here return at once, and those left with break go on
 * to DefWindowProcW.
 */
#include "host/program/Win32WindowProcedure.h"

#include "host/program/Win32GdiGuards.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32WindowCommands.h"
#include "host/program/Win32WindowFiles.h"
#include "host/program/Win32WindowPainter.h"
#include "host/program/Win32WindowPicking.h"
#include "host/program/Win32WindowRecord.h"
#include "host/program/Win32WindowSettings.h"
#include "host/program/Win32WindowTexts.h"
#include "host/program/Win32WindowView.h"
#include "host/session/HostSession.h"

namespace {

// The window is going: what lasts is kept, and nothing points at it any more.
void ForgetWindow(HWND window) {
    // WriteKeptState measures gWindow.window, so it has to run before the handle is cleared, while
    // the window still exists during WM_DESTROY.
    StopWindowPainter();
    WriteKeptState();
    if (gHostSession.mainWindow == window) gHostSession.mainWindow = nullptr;
    gWindow.window = nullptr;
    gWindow.status = nullptr;
    gWindow.selectionStatus = nullptr;
    gWindow.frameStatus = nullptr;
}

}  // namespace

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // A zero lParam means a menu entry or an accelerator key; otherwise it is the control
            // that sent the notice.
            if (lParam == 0) RunWindowCommand(LOWORD(wParam));
            else if (reinterpret_cast<HWND>(lParam) == gWindow.status && HIWORD(wParam) == STN_CLICKED) {
                RunWindowCommand(kHostCommandMessages);
            }
            return 0;
        case WM_SIZE:
            if (gWindow.status) LayOutStatus(LOWORD(lParam), HIWORD(lParam));
            if (gWindow.window) UpdateDrawingArea();
            RedrawView();
            return 0;
        case kWindowFrameMessage:
            ShowFrameTime();
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        // Nonzero says the background is dealt with: erasing it before each frame would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            const PaintDcGuard paint(window);
            PaintWindow(paint.dc);
            return 0;
        }
        case WM_LBUTTONDOWN:
            PressButton(window, GetKeyState(VK_MENU) < 0 ? kDragOrbit : kDragPending, lParam, wParam);
            return 0;
        case WM_MBUTTONDOWN: PressButton(window, kDragPan, lParam, wParam); return 0;
        case WM_RBUTTONDOWN: PressButton(window, kDragOrbit, lParam, wParam); return 0;
        case WM_MOUSEMOVE: MoveDrag(ClientPoint(lParam)); return 0;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP: ReleaseButton(ClientPoint(lParam)); return 0;
        case WM_CAPTURECHANGED: LoseDrag(window, reinterpret_cast<HWND>(lParam)); return 0;
        case WM_MOUSEWHEEL: ZoomAtWheel(window, lParam, wParam); return 0;
        // An Alt held for a drag is not a tap of Alt: its release must leave the menu bar alone, or the
        // next key would go to the menus.
        case WM_SYSKEYDOWN:
            // Bit 30 of lParam is set when the key was already down, so the auto-repeat of a held
            // Alt does not clear the flag again.
            if (wParam == VK_MENU && (lParam & 0x40000000) == 0) gWindow.altServedMouse = false;
            break;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wParam, so they are masked off; a zero lParam
            // means that no letter came with the Alt.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && gWindow.altServedMouse) {
                gWindow.altServedMouse = false;
                return 0;
            }
            break;
        case WM_DROPFILES: OpenDroppedFile(reinterpret_cast<HDROP>(wParam)); return 0;
        case WM_CLOSE:
            // When either test refuses, the window stays open, because the message does not reach
            // DefWindowProcW, which would destroy it.
            if (CommandAllowed(kHostCommandExit) && MaySetDocumentAside()) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            ForgetWindow(window);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
