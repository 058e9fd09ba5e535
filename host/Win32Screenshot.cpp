/*
 * Turns the client area of a window into a PNG file without an image library. The window is
 * repainted, copied by GDI into a 24-bit bitmap in memory and reordered into tightly packed RGB
 * rows; the GDI objects are released before encoding starts. The encoder then wraps the rows in
 * chunks, each with its length and CRC, around a zlib stream that stores the bytes as they are.
 */
#include "host/Win32Screenshot.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/Win32Text.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc) {
    // Inverting on entry and again on return lets a caller pass an earlier result as `crc` to
    // continue it; 0 starts a new sum.
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, while the CRC below also covers the four type bytes, hence
    // the joined body.
    PutBigEndian(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out->insert(out->end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(body.data(), body.size(), 0));
}

// A zlib stream of stored (uncompressed) blocks: no compressor needed, and
// every reader accepts it.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {0x78, 0x01};
    const size_t kBlock = 65535;
    size_t offset = 0;
    // A block's length field has 16 bits, so 70000 bytes become a block of 65535 with flag 0 and
    // one of 4465 with flag 1. Testing at the end gives empty input its one final block too.
    do {
        const size_t length = data.size() - offset < kBlock ? data.size() - offset : kBlock;
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(uint8_t(length));
        out.push_back(uint8_t(length >> 8));
        out.push_back(uint8_t(~length));
        out.push_back(uint8_t(~length >> 8));
        out.insert(out.end(), data.begin() + offset, data.begin() + offset + length);
        offset += length;
    } while (offset < data.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(&out, (b << 16) | a);
    return out;
}

// RGB rows, top row first, as a PNG file.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(&header, uint32_t(width));
    PutBigEndian(&header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(&png, "IHDR", header);
    std::vector<uint8_t> rows;
    rows.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type, 0 for unfiltered bytes, which is the extra byte
        // per row in the reservation above.
        rows.push_back(0);
        rows.insert(rows.end(), rgb.begin() + size_t(y) * width * 3, rgb.begin() + size_t(y + 1) * width * 3);
    }
    PutChunk(&png, "IDAT", StoredZlib(rows));
    PutChunk(&png, "IEND", std::vector<uint8_t>());
    return png;
}

}  // namespace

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
    HDC source = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int copied = 0;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        // GDI may batch drawing calls; the flush completes the copy before the pixels are read
        // straight from `bits`.
        GdiFlush();
        SelectObject(memory, old);
    }
    std::vector<uint8_t> rgb;
    if (copied) {
        // DIB rows are padded to a multiple of four bytes: at width 5, 15 bytes of pixels take (15
        // + 3) & ~3 = 16.
        const int stride = (width * 3 + 3) & ~3;
        const uint8_t* pixels = static_cast<const uint8_t*>(bits);
        rgb.reserve(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = pixels + size_t(y) * stride;
            // The DIB stores blue first, so the three bytes are taken in reverse, and the row's
            // padding is left behind.
            for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
        }
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, source);
    if (!copied) return 0;

    const std::vector<uint8_t> png = EncodePng(width, height, rgb);
    FILE* file = _wfopen(WideFromUtf8(path).c_str(), L"wb");
    if (!file) return 0;
    const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes buffered bytes and can fail by itself. It stands first in the condition so
    // that the file is closed after a short write as well.
    return (fclose(file) == 0 && written) ? 1 : 0;
}
