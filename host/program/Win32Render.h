// The painting of the host's pictures: the picture drawn by the host's own
// rasteriser (host/picture/RenderRaster.h) and copied into a DIB section,
// with the titles and captions written over it by GDI in the IPA font
// without anti-aliasing, so that the same picture gives the same pixels.
#pragma once

#include <string>
#include <vector>

#include "host/picture/RenderRaster.h"
#include "host/picture/RenderScene.h"

int RenderThreads();  // the threads a picture's rows are shared among: the processors, at most 8
// A new top-down 24-bit DIB section (HBITMAP) of the picture, its pixels and ids left in `frame`; null on failure.
void* PaintPictureBitmap(const RenderPicture& picture, RenderFrame* frame);
int PaintPictureRgb(const RenderPicture& picture, std::vector<unsigned char>* rgb);  // RGB rows, top first; 1 when painted
int WriteRenderPng(const RenderPicture& picture, const std::string& path);  // the picture as a PNG (UTF-8 path); 1 when written
