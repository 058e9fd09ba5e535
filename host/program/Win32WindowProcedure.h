// The interactive window's procedure: each message handed to the part of
// the window that answers it.
#pragma once

#include <windows.h>

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
