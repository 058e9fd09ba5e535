/*
 * Paints a picture and gives it as a GDI bitmap, as RGB bytes or as a PNG file. PaintPictureBitmap
 * lets the rasteriser fill the frame on several threads, copies its rows into a DIB section and
 * writes the panels' texts over them with GDI. PaintPictureRgb reads that bitmap back, so its
 * bytes include the texts, which the RenderFrame itself does not. WriteRenderPng saves those
 * bytes.
 */
#include "host/program/Win32Render.h"

#include <algorithm>
#include <thread>

#include "host/program/Win32GdiGuards.h"
#include "host/program/Win32Screenshot.h"
#include "host/program/Win32Text.h"

namespace {

// The one font of the pictures: it has the Japanese texts too.
const wchar_t kFontFace[] = L"IPAPGothic";
const int kTitleFontHeight = 16;
const int kCaptionFontHeight = 14;

// A top-down 24-bit DIB section of the picture's size.
HBITMAP MakeDib(HDC reference, int width, int height, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, the order in which CopyRows writes; a
    // positive one would turn the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(reference, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

HFONT MakeFont(int height, int weight) {
    // A negative height asks for the height of the characters, not of the whole cell. Without
    // antialiasing the letters have no blended edge pixels.
    return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontFace);
}

void PutText(HDC dc, HFONT font, const std::string& text, int x, int y, UINT align) {
    const SelectedObjectGuard selected(dc, font);
    // The alignment decides what x means: the middle of the text for a title, its left edge for a
    // caption line.
    SetTextAlign(dc, align | TA_TOP);
    const std::wstring wide = WideFromUtf8(text);
    TextOutW(dc, x, y, wide.c_str(), int(wide.size()));
}

// The rasteriser's RGB rows into the DIB's BGR rows, each padded to 4 bytes.
void CopyRows(const RenderFrame& frame, void* bits) {
    // Rounds up to a multiple of 4: a row of 5 pixels has 15 bytes and a stride of 16.
    const int stride = (frame.width * 3 + 3) & ~3;
    unsigned char* out = static_cast<unsigned char*>(bits);
    for (int y = 0; y < frame.height; ++y) {
        const unsigned char* in = &frame.rgb[size_t(y) * frame.width * 3];
        unsigned char* row = out + size_t(y) * stride;
        for (int x = 0; x < frame.width; ++x) {
            row[3 * x] = in[3 * x + 2];
            row[3 * x + 1] = in[3 * x + 1];
            row[3 * x + 2] = in[3 * x];
        }
    }
}

void WriteTexts(HDC dc, const RenderPanel& panel, HFONT titleFont, HFONT captionFont) {
    // The clip cuts long texts at the panel's edge. It can only narrow what is already set, so it
    // must be undone by RestoreDC, or the next panel's texts would be clipped to the overlap of
    // both.
    SaveDC(dc);
    IntersectClipRect(dc, panel.area.left, panel.area.top, panel.area.left + panel.area.width,
                      panel.area.top + panel.area.height);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(kRenderText.r, kRenderText.g, kRenderText.b));
    PutText(dc, titleFont, panel.title, panel.area.left + panel.area.width / 2, 4, TA_CENTER);
    for (size_t line = 0; line < panel.caption.size(); ++line) {
        PutText(dc, captionFont, panel.caption[line], panel.area.left + 10,
                panel.captionTop + int(line) * kRenderLineHeight, TA_LEFT);
    }
    RestoreDC(dc, -1);
}

}  // namespace

int RenderThreads() {
    const unsigned processors = std::thread::hardware_concurrency();
    // The processor count is 0 when it is not known, which gives 1 thread; 4 processors give 4
    // threads and 16 give 8.
    return int(std::max(1u, std::min(8u, processors)));
}

void* PaintPictureBitmap(const RenderPicture& picture, RenderFrame* frame) {
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    PaintPicture(picture, RenderThreads(), frame);
    const WindowDcGuard screen(nullptr);
    void* bits = nullptr;
    GdiObjectGuard<HBITMAP> bitmap(MakeDib(screen.dc, picture.width, picture.height, &bits));
    const MemoryDcGuard memory(screen.dc);
    if (!bitmap.handle || !bits || !memory.dc) return nullptr;
    // The rows must be copied before the texts are written, as they cover the whole bitmap.
    CopyRows(*frame, bits);
    {
        // The inner block ends the selection before the bitmap is handed on, since a bitmap still
        // selected into one device context cannot be selected into another.
        const SelectedObjectGuard selected(memory.dc, bitmap.handle);
        const GdiObjectGuard<HFONT> titleFont(MakeFont(kTitleFontHeight, FW_BOLD));
        const GdiObjectGuard<HFONT> captionFont(MakeFont(kCaptionFontHeight, FW_NORMAL));
        for (const RenderPanel& panel : picture.panels) {
            WriteTexts(memory.dc, panel, titleFont.handle, captionFont.handle);
        }
        // GDI may hold drawing calls back in a batch; they have to reach the bitmap before its
        // bytes are read directly.
        GdiFlush();
    }
    // From here the caller owns the bitmap and must delete it; on the earlier returns the guard
    // still does.
    return bitmap.Keep();
}

int PaintPictureRgb(const RenderPicture& picture, std::vector<unsigned char>* rgb) {
    RenderFrame frame;
    const GdiObjectGuard<HBITMAP> bitmap(static_cast<HBITMAP>(PaintPictureBitmap(picture, &frame)));
    if (!bitmap.handle) return 0;
    DIBSECTION section;
    // GetObjectW fills a whole DIBSECTION only for a bitmap made as a DIB section, so the size
    // returned shows that bmBits can be used to reach the pixels.
    const int ok = GetObjectW(bitmap.handle, sizeof(section), &section) == sizeof(section) && section.dsBm.bmBits;
    if (ok) *rgb = RgbFromDibRows(section.dsBm.bmBits, picture.width, picture.height);
    return ok;
}

int WriteRenderPng(const RenderPicture& picture, const std::string& path) {
    std::vector<unsigned char> rgb;
    if (!PaintPictureRgb(picture, &rgb)) return 0;
    return WritePngFile(path, picture.width, picture.height, rgb);
}
