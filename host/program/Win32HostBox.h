// The host's own boxes: the window's questions, messages and errors, and the
// boxes Wine's file dialogs raise, each centred on the window that owns it,
// as the plug-in's boxes are, rather than on the screen.
#pragma once

#include <windows.h>

#include <string>

// While one lives, every box or dialog the thread opens with an owner is centred on that owner.
struct BoxCentringGuard {
    HHOOK hook;
    BoxCentringGuard();
    ~BoxCentringGuard();
    BoxCentringGuard(const BoxCentringGuard&) = delete;
    BoxCentringGuard& operator=(const BoxCentringGuard&) = delete;
};

bool IsDialogClass(HWND window);              // a box or dialog, by its window class
void CentreOnOwner(HWND window, HWND owner);  // moves `window` over the middle of `owner`, kept on the screen
// A box over `owner` (UTF-8 caption and text, MessageBox's flags), centred on it; the answer.
int ShowHostBox(HWND owner, const std::string& caption, const std::string& text, UINT flags);
