/*
 * Copies a window's client area through a memory device context into a 24-bit DIB section, repacks
 * its rows as RGB without padding and passes them to the PNG encoder. A capture that fails returns
 * 0 before the file is touched.
 */
#include "host/program/Win32Screenshot.h"

#include <cstdint>
#include <vector>

#include "host/files/PngFile.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32GdiGuards.h"

std::vector<uint8_t> RgbFromDibRows(const void* bits, int width, int height) {
    // Rounds the row up to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const int stride = (width * 3 + 3) & ~3;
    const uint8_t* pixels = static_cast<const uint8_t*>(bits);
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * stride;
        // A DIB keeps blue first, so the three bytes are taken in reverse; the padding is left
        // behind.
        for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return rgb;
}

int WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    const std::vector<uint8_t> png = EncodePng(width, height, rgb);
    if (png.empty()) return 0;
    return WriteWholeFile(path, png.data(), png.size());
}

int CaptureWindowPng(void* window, const std::string& path) {
    HWND hwnd = static_cast<HWND>(window);
    RECT rect;
    if (!GetClientRect(hwnd, &rect)) return 0;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return 0;
    // Paint what is pending first, so the picture shows the dialog as drawn.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    std::vector<uint8_t> rgb;
    {
        const WindowDcGuard source(hwnd);
        const MemoryDcGuard memory(source.dc);
        const GdiObjectGuard<HBITMAP> bitmap(CreateDIBSection(source.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap.handle || !bits) return 0;
        // Declared after the bitmap's guard and so destroyed before it: GDI won't delete a bitmap
        // still selected into a device context.
        const SelectedObjectGuard selected(memory.dc, bitmap.handle);
        if (!BitBlt(memory.dc, 0, 0, width, height, source.dc, 0, 0, SRCCOPY)) return 0;
        // GDI may batch its calls, so the copy must be finished before the bits are read directly.
        GdiFlush();
        rgb = RgbFromDibRows(bits, width, height);
    }
    return WritePngFile(path, width, height, rgb);
}
