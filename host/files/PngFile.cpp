#include "host/files/PngFile.h"

#include <cstddef>
#include <cstdlib>

#include <zlib.h>

namespace {

// zlib's deflate at its best level, for the image writer, which frees what this allocates.
unsigned char* Deflate(unsigned char* data, int length, int* compressedLength, int /*quality*/) {
    uLongf size = compressBound(uLong(length));
    unsigned char* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, uLong(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *compressedLength = int(size);
    return out;
}

}  // namespace

// The image writer lays out the PNG and picks each row's filter; zlib
// compresses. No file access of its own: the callers write the bytes.
#define STBIW_ZLIB_COMPRESS Deflate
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
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 3, rgb.data(), width * 3)) png.clear();
    return png;
}
