#include "host/program/Win32Render.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "host/program/Win32Screenshot.h"
#include "host/program/Win32Text.h"

namespace {

// The one font of the pictures: it has the Japanese texts too.
const wchar_t kFontFace[] = L"IPAPGothic";
const int kTitleFontHeight = 16;
const int kCaptionFontHeight = 14;
const RenderColor kSeparator{200, 200, 200};

COLORREF Colour(RenderColor c) { return RGB(c.r, c.g, c.b); }

// A pixel coordinate GDI can take: far-off points are pulled in, the clip does the rest.
int Pixel(double value) {
    if (!std::isfinite(value)) return 0;
    return int(std::lround(std::max(-30000.0, std::min(30000.0, value))));
}

POINT At(const ScreenPoint& p) { return POINT{Pixel(p.x), Pixel(p.y)}; }

bool Finite(const ScreenItem& item) {
    for (const ScreenPoint& p : item.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return !item.points.empty();
}

// A top-down 24-bit DIB section of the picture's size.
HBITMAP MakeDib(HDC reference, int width, int height, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(reference, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

HFONT MakeFont(int height, int weight) {
    return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontFace);
}

// The pen selected into a DC, kept while the lines drawn share its colour
// and width: a mesh's thousands of edges need one pen, not one each.
struct PenChoice {
    HDC dc = nullptr;
    HPEN pen = nullptr;          // null: the DC has its own pen
    HGDIOBJ original = nullptr;  // the DC's pen before the first choice
    RenderColor color;
    int width = 0;
};

void UsePen(PenChoice* choice, RenderColor color, int width) {
    if (choice->pen && choice->width == width && choice->color.r == color.r && choice->color.g == color.g &&
        choice->color.b == color.b) {
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, width, Colour(color));
    HGDIOBJ old = SelectObject(choice->dc, pen);
    if (choice->pen) DeleteObject(choice->pen);
    else choice->original = old;
    choice->pen = pen;
    choice->color = color;
    choice->width = width;
}

void ReleasePen(PenChoice* choice) {
    if (!choice->pen) return;
    SelectObject(choice->dc, choice->original);
    DeleteObject(choice->pen);
    choice->pen = nullptr;
}

void DrawSegment(PenChoice* pens, POINT from, POINT to, RenderColor color, int width) {
    UsePen(pens, color, width);
    MoveToEx(pens->dc, from.x, from.y, nullptr);
    LineTo(pens->dc, to.x, to.y);
    // A one-pixel pen leaves the last pixel out.
    if (width == 1) SetPixel(pens->dc, to.x, to.y, Colour(color));
}

void FillPolygon(HDC dc, const POINT* points, int count, RenderColor color) {
    HBRUSH brush = CreateSolidBrush(Colour(color));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, points, count);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// A shaft and a filled head whose size follows the pen; an arrow pointing at
// the eye shows as a ring.
void DrawArrow(PenChoice* pens, const ScreenItem& item) {
    HDC dc = pens->dc;
    const ScreenPoint tail = item.points[0], tip = item.points[1];
    const double dx = tip.x - tail.x, dy = tip.y - tail.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double head = 6.0 + 3.0 * item.width;
    if (length < 2.0) {
        HPEN pen = CreatePen(PS_SOLID, item.width, Colour(item.color));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        const POINT c = At(tail);
        const int r = 2 + 2 * item.width;
        Ellipse(dc, c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        return;
    }
    const double ux = dx / length, uy = dy / length;
    const double headLength = std::min(head, length * 0.5);
    const ScreenPoint base{tip.x - ux * headLength, tip.y - uy * headLength};
    DrawSegment(pens, At(tail), At(base), item.color, item.width);
    const double half = headLength * 0.45;
    const POINT triangle[3] = {At(tip), At(ScreenPoint{base.x - uy * half, base.y + ux * half}),
                               At(ScreenPoint{base.x + uy * half, base.y - ux * half})};
    FillPolygon(dc, triangle, 3, item.color);
}

// Faces from `first` up to the first item that is not a face, blended into
// `bits` through a mask painted with GDI. Returns the index after them.
size_t BlendFaces(HDC mask, void* maskBits, void* bits, const RenderPicture& picture, const RenderPanel& panel, size_t first) {
    const RECT area = {panel.area.left, panel.area.top, panel.area.left + panel.area.width, panel.area.top + panel.area.height};
    FillRect(mask, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    size_t i = first;
    RenderColor color = panel.items[first].color;
    for (; i < panel.items.size() && panel.items[i].kind == kRenderFace; ++i) {
        const ScreenItem& item = panel.items[i];
        if (!Finite(item)) continue;
        std::vector<POINT> points;
        for (const ScreenPoint& p : item.points) points.push_back(At(p));
        FillPolygon(mask, points.data(), int(points.size()), RenderColor{255, 255, 255});
        color = item.color;
    }
    GdiFlush();
    const int stride = (picture.width * 3 + 3) & ~3;
    unsigned char* out = static_cast<unsigned char*>(bits);
    const unsigned char* in = static_cast<const unsigned char*>(maskBits);
    const int a = kRenderFaceAlpha;
    const int bgr[3] = {color.b, color.g, color.r};
    const int right = std::min(picture.width, panel.area.left + panel.area.width);
    const int bottom = std::min(picture.height, panel.area.top + panel.area.height);
    for (int y = std::max(0, panel.area.top); y < bottom; ++y) {
        for (int x = std::max(0, panel.area.left); x < right; ++x) {
            const size_t at = size_t(y) * stride + size_t(x) * 3;
            if (!in[at]) continue;
            for (int c = 0; c < 3; ++c)
                out[at + c] = (unsigned char)((bgr[c] * a + out[at + c] * (255 - a) + 127) / 255);
        }
    }
    return i;
}

void PutText(HDC dc, HFONT font, const std::string& text, int x, int y, UINT align) {
    HGDIOBJ old = SelectObject(dc, font);
    SetTextAlign(dc, align | TA_TOP);
    const std::wstring wide = WideFromUtf8(text);
    TextOutW(dc, x, y, wide.c_str(), int(wide.size()));
    SelectObject(dc, old);
}

void PaintPanel(HDC dc, HDC mask, void* maskBits, void* bits, const RenderPicture& picture, const RenderPanel& panel,
                HFONT titleFont, HFONT captionFont) {
    SaveDC(dc);
    IntersectClipRect(dc, panel.area.left, panel.area.top, panel.area.left + panel.area.width,
                      panel.area.top + panel.area.height);
    PenChoice pens;
    pens.dc = dc;
    for (size_t i = 0; i < panel.items.size();) {
        const ScreenItem& item = panel.items[i];
        if (item.kind == kRenderFace) {
            GdiFlush();
            i = BlendFaces(mask, maskBits, bits, picture, panel, i);
            continue;
        }
        ++i;
        if (!Finite(item)) continue;
        if (item.kind == kRenderLine && item.points.size() >= 2) {
            DrawSegment(&pens, At(item.points[0]), At(item.points[1]), item.color, item.width);
        } else if (item.kind == kRenderArrow && item.points.size() >= 2) {
            DrawArrow(&pens, item);
        } else if (item.kind == kRenderMarker) {
            const POINT c = At(item.points[0]);
            const int half = item.width / 2;
            const RECT square = {c.x - half, c.y - half, c.x - half + item.width, c.y - half + item.width};
            HBRUSH brush = CreateSolidBrush(Colour(item.color));
            FillRect(dc, &square, brush);
            DeleteObject(brush);
        }
    }
    ReleasePen(&pens);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(kRenderText));
    PutText(dc, titleFont, panel.title, panel.area.left + panel.area.width / 2, 4, TA_CENTER);
    for (size_t line = 0; line < panel.caption.size(); ++line) {
        PutText(dc, captionFont, panel.caption[line], panel.area.left + 10,
                panel.captionTop + int(line) * kRenderLineHeight, TA_LEFT);
    }
    RestoreDC(dc, -1);
    if (panel.area.left > 0) {
        PenChoice separator;
        separator.dc = dc;
        DrawSegment(&separator, POINT{panel.area.left, 0}, POINT{panel.area.left, picture.height - 1}, kSeparator, 1);
        ReleasePen(&separator);
    }
}

}  // namespace

void* PaintPictureBitmap(const RenderPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    void* maskBits = nullptr;
    HBITMAP bitmap = MakeDib(screen, picture.width, picture.height, &bits);
    HBITMAP maskBitmap = MakeDib(screen, picture.width, picture.height, &maskBits);
    HDC dc = CreateCompatibleDC(screen);
    HDC mask = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !maskBitmap || !bits || !maskBits || !dc || !mask) {
        if (bitmap) DeleteObject(bitmap);
        if (maskBitmap) DeleteObject(maskBitmap);
        if (dc) DeleteDC(dc);
        if (mask) DeleteDC(mask);
        return nullptr;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
    const RECT all = {0, 0, picture.width, picture.height};
    HBRUSH ground = CreateSolidBrush(Colour(kRenderBackground));
    FillRect(dc, &all, ground);
    DeleteObject(ground);
    HFONT titleFont = MakeFont(kTitleFontHeight, FW_BOLD);
    HFONT captionFont = MakeFont(kCaptionFontHeight, FW_NORMAL);
    for (const RenderPanel& panel : picture.panels) {
        PaintPanel(dc, mask, maskBits, bits, picture, panel, titleFont, captionFont);
    }
    GdiFlush();
    DeleteObject(titleFont);
    DeleteObject(captionFont);
    SelectObject(mask, oldMask);
    SelectObject(dc, oldBitmap);
    DeleteDC(mask);
    DeleteDC(dc);
    DeleteObject(maskBitmap);
    return bitmap;
}

int PaintPictureRgb(const RenderPicture& picture, std::vector<unsigned char>* rgb) {
    HBITMAP bitmap = static_cast<HBITMAP>(PaintPictureBitmap(picture));
    if (!bitmap) return 0;
    DIBSECTION section;
    const int ok = GetObjectW(bitmap, sizeof(section), &section) == sizeof(section) && section.dsBm.bmBits;
    if (ok) *rgb = RgbFromDibRows(section.dsBm.bmBits, picture.width, picture.height);
    DeleteObject(bitmap);
    return ok;
}

int WriteRenderPng(const RenderPicture& picture, const std::string& path) {
    std::vector<unsigned char> rgb;
    if (!PaintPictureRgb(picture, &rgb)) return 0;
    return WritePngFile(path, picture.width, picture.height, rgb);
}
