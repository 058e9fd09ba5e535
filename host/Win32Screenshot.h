// A picture of a window as it is shown, written as a PNG file. Only the
// client area: without a window manager (Xvfb) nobody draws the frame.
#pragma once

#include <string>

// Captures the client area of `window` (an HWND) into a PNG at `path` (UTF-8); 1 when written.
int CaptureWindowPng(void* window, const std::string& path);
