// PNG encoding of the host's pictures (screenshots and renders), compressed
// with zlib, the same bytes for the same pixels on every machine.
#pragma once

#include <vector>

// Width x height RGB pixels, top row first, 3 bytes each, as a PNG file's bytes; empty when the size is bad.
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<unsigned char>& rgb);
