// The first stage of drawing a panel: what its rows share, made once before
// they are drawn. The runs of vertices and faces that threads take, every
// vertex projected exactly and in fixed point, the shading ramps and the
// light, the ground grid and the global axes, the selection on the screen
// and the arrows. RenderBin.h then sorts the faces into the rows they reach,
// RenderRaster.cpp fills them band by band, RenderResolve.h lays what goes
// over them.
#pragma once

#include <memory>
#include <vector>

#include "host/picture/RenderFill.h"
#include "host/picture/RenderRaster.h"

// A segment of the ground grid or a global axis, depth-tested without writing depth.
struct WorldLine {
    ScreenVertex a, b;
    RenderColor color;
};

// A filled triangle (a global axis's head), depth-tested like the world lines.
struct WorldTriangle {
    ScreenVertex a, b, c;
    RenderColor color;
};

// An arrow over everything: a shaft and a filled head, or a ring when seen end on.
struct ScreenArrow {
    ScreenPoint tail, tip;
    RenderColor color;
    int width = 1;
};

// A selected face, drawn from the projected points.
struct SelectedFace {
    int object = 0, face = 0;
};

// A segment on the screen without depth.
struct ScreenSegment {
    ScreenPoint a, b;
};

// A face that may draw something, and the rows it reaches.
struct FaceRef {
    int object = 0, face = 0;
    int top = 0, bottom = 0;  // pixel rows [top, bottom) that its fill and edges may touch
};

// Faces or vertices [begin, end) of one object.
struct Span {
    int object = 0;
    size_t begin = 0, end = 0;
};

// About kChunkSize faces in a row, of one object or many small ones, sorted by one thread: those that may draw
// something, in order.
struct FaceChunk {
    std::vector<Span> spans;
    std::vector<FaceRef> faces;
};

// About kChunkSize vertices in a row, projected by one thread.
struct VertexChunk {
    std::vector<Span> spans;
};

const size_t kChunkSize = 65536;

// One panel's work shared by the threads that draw its rows. Written by PreparePanel and the threads that
// project and sort; read by the bands.
struct PanelWork {
    const RenderPanel* panel = nullptr;
    Clip clip;                  // the panel's area within the frame
    std::vector<size_t> first;  // each slot's first vertex in `points`
    // Every vertex of every object projected, exactly and in fixed point; left unset until the projection,
    // which writes each once.
    std::unique_ptr<ScreenVertex[]> points;
    std::unique_ptr<FixedPoint[]> fixed;
    std::vector<VertexChunk> vertexChunks;
    std::vector<FaceChunk> faceChunks;  // every face in order, in runs
    RenderVector back;                  // towards the eye
    RenderVector light;                 // towards the light
    RenderColor frontRamp[kRenderShadeSteps];
    RenderColor backRamp[kRenderShadeSteps];
    std::vector<WorldLine> worldLines;      // the ground grid and the global axes' shafts
    std::vector<WorldTriangle> worldHeads;  // the global axes' heads
    std::vector<SelectedFace> selectedFaces;
    std::vector<ScreenSegment> selectedLines;  // already at their least length
    std::vector<ScreenPoint> selectedVertices;
    std::vector<ScreenArrow> arrows;  // local axes, the current object's last
};

// Room one thread reuses from face to face.
struct Scratch {
    std::vector<int> indices;
    std::vector<ScreenVertex> points;
    PolygonScratch polygon;
};

// The rows a band draws and the frame it draws into.
struct Band {
    RenderFrame* frame;
    Clip clip;         // the panel's area, cut to the band's rows
    Scratch* scratch;  // the drawing thread's own
    size_t At(int x, int y) const { return size_t(y) * size_t(frame->width) + size_t(x); }
};

// What the rows of a panel share, before the projection: the runs of vertices and faces, the shading ramps, the
// grid and the global axes, the arrows.
void PreparePanel(const RenderPanel& panel, const RenderFrame& frame, PanelWork* work);
void ProjectVertices(PanelWork* work, const VertexChunk& chunk);  // a run of vertices, exactly and in fixed point
void CollectSelection(PanelWork* work);                           // the selection on the screen, once projected
bool Usable(const ScreenVertex& v);                               // finite
double Dot(const RenderVector& a, const RenderVector& b);

inline void Put(unsigned char* pixel, RenderColor color) { pixel[0] = color.r, pixel[1] = color.g, pixel[2] = color.b; }
// `over` laid on the pixel at `alpha` of 255.
inline void Blend(unsigned char* pixel, RenderColor over, int alpha) {
    const int c[3] = {over.r, over.g, over.b};
    for (int k = 0; k < 3; ++k) pixel[k] = (unsigned char)((c[k] * alpha + pixel[k] * (255 - alpha) + 127) / 255);
}
