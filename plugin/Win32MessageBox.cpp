// The platform's message box, shown for the plug-in's one message function.
#include <windows.h>

#include "plugin/PlatformUi.h"

int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned int flags) {
    return MessageBoxA(static_cast<HWND>(owner), text, caption, flags);
}
