// A picture of a window as it is shown, written as a PNG file. Only the
// client area: without a window manager (Xvfb) nobody draws the frame.
#pragma once

#include <string>
#include <vector>

// Captures the client area of `window` (an HWND) into a PNG at `path` (UTF-8); 1 when written.
int CaptureWindowPng(void* window, const std::string& path);
// The RGB pixels of a top-down 24-bit DIB's rows (each padded to 4 bytes), top row first.
std::vector<unsigned char> RgbFromDibRows(const void* bits, int width, int height);
// Width x height RGB pixels as a PNG at `path` (UTF-8); 1 when written.
int WritePngFile(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
