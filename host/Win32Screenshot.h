// A picture of a window as it is shown, written as a PNG file.
#pragma once

#include <string>

// Captures `window` (an HWND) with its frame into a PNG at `path` (UTF-8); 1 when written.
int CaptureWindowPng(void* window, const std::string& path);
