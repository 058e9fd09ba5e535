/*
 * Packs RGB pixels into an in-memory PNG: EncodePng hands stb the callback Append, which collects
 * the encoded bytes, and returns an empty vector for mismatched sizes or an encoder failure.
 */
#include "host/PngFile.h"

#include <cstddef>

// The library writes its own deflate stream: no zlib, no file access of its own.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

void Append(void* context, void* data, int size) {
    std::vector<unsigned char>* out = static_cast<std::vector<unsigned char>*>(context);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> EncodePng(int width, int height, const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> png;
    // size_t keeps the product from overflowing int; 2 x 2 pixels need 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return png;
    // Row stride is width * 3: no padding.
    if (!stbi_write_png_to_func(Append, &png, width, height, 3, rgb.data(), width * 3)) png.clear();
    return png;
}
