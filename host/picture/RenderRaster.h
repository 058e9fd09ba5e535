// The host's own rasteriser: a composed RenderPicture drawn into pixels,
// with a z-buffer and an id buffer beside them, for `--render` and the
// window alike. Faces are filled as the polygons they are (RenderFill.h),
// shaded flat and depth-tested; their edges are drawn over them with the same
// test, faded where the mesh is dense; the ground grid and the global axes
// are depth-tested too; the selection is drawn in the pass that fills the
// faces and laid over them with the local axes, over everything, never
// smaller than a few pixels. Segments are
// clipped to the panel, not their points moved. Each pixel depends on the
// picture alone, not on how the rows are shared among threads: the same
// picture gives the same bytes. Text is left to the caller (Win32Render.cpp).
// The stages have files of their own: RenderSetup (what the rows share),
// RenderBin (the faces sorted into bands of a few rows, each with its shade,
// a face of one pixel filled there already), this file's RenderRaster.cpp
// (the faces filled band by band, and PaintPicture, which runs the stages on
// the workers of RenderWorkers), and RenderResolve (what is laid over the
// faces). RenderRoom holds what a frame lends the next.
#pragma once

#include <vector>

#include "host/picture/RenderFill.h"
#include "host/picture/RenderRoom.h"
#include "host/picture/RenderScene.h"

// The pixels of a picture and what each one shows. Written by PaintPicture;
// read by the Windows layer, which adds the text, and by picking (HitAt).
struct RenderFrame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;        // RGB rows, top first, 3 bytes a pixel
    std::vector<double> depth;             // ViewDepth of the face or line a pixel shows; -infinity where none
    std::vector<int> objects;              // the slot of that face's object, -1 where none
    std::vector<int> faces;                // the face's index in its object, -1 where none
    std::vector<unsigned char> edgeAlpha;  // the edges' layer while faces are drawn, laid over them after: opacity
    std::vector<unsigned char> edgeInk;    // and which edge colour (1: the current object's)
    std::vector<unsigned char> selection;  // the selected faces' state there, in the face pass: kSelection* bits
    RenderRoom room;                       // not of the picture: what the panels' passes write into
};

// What one pixel of a frame shows. Written by HitAt.
struct RenderHit {
    int object = -1;     // the object's slot; -1: no face or line there (or a pixel outside the frame)
    int face = -1;       // the face's index in that object
    double depth = 0.0;  // ViewDepth there; Unproject(panel camera, x + 0.5, y + 0.5, depth) is the global point
};

const double kRenderEdgeDepthBias = 2.0;  // an edge shows over a surface at most this far (in pixels) in front of it

// Draws every panel of the picture into `frame`, sized to the picture, its rows shared among `threads` threads.
void PaintPicture(const RenderPicture& picture, int threads, RenderFrame* frame);
RenderHit HitAt(const RenderFrame& frame, int x, int y);  // which object and face pixel (x, y) shows, and the depth
