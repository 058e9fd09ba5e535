// The painting of the host's pictures: a composed RenderPicture drawn with
// GDI into a DIB section, with aliased pens, text in the IPA font without
// anti-aliasing and translucent faces blended by hand, so that the same
// picture gives the same pixels on every machine.
#pragma once

#include <string>
#include <vector>

#include "host/picture/RenderScene.h"

void* PaintPictureBitmap(const RenderPicture& picture);  // a new top-down 24-bit DIB section (HBITMAP); null on failure
int PaintPictureRgb(const RenderPicture& picture, std::vector<unsigned char>* rgb);  // RGB rows, top first; 1 when painted
int WriteRenderPng(const RenderPicture& picture, const std::string& path);  // the picture as a PNG (UTF-8 path); 1 when written
