// The first stage of drawing a panel: what its rows share, made once before
// they are drawn. The runs of vertices and faces that threads take, every
// vertex projected exactly and in fixed point, the shading ramps and the
// light, the ground grid and the global axes, the selection on the screen
// and the arrows. RenderBin.h then sorts the faces into the rows they reach,
// RenderRaster.cpp fills them band by band, RenderResolve.h lays what goes
// over them.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "host/picture/RenderFill.h"
#include "host/picture/RenderRaster.h"
#include "host/picture/RenderRoom.h"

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

// A pixel's state in RenderFrame::selection, kept by the face pass and laid over the faces after it.
const unsigned char kSelectionSeen = 1;     // the face in front there is selected: tinted kRenderFaceAlpha
const unsigned char kSelectionHidden = 2;   // a selected face lies behind what is there: tinted kRenderHiddenFaceAlpha
const unsigned char kSelectionOutline = 4;  // on a selected face's outline: the highlight, over everything
// The kinds of PanelWork::marks, the centres of the selection's squares: a face narrower than
// kRenderSelectionMinimum both ways, a vertex. Squares reach kMarkBorder pixels from their centre at most.
const int kMarkFace = 0;
const int kMarkVertex = 1;
const int kMarkKinds = 2;
const int kMarkBorder = kRenderSelectionMinimum / 2;

const int kBandRows = 4;  // rows of a band, about: a dense part of the picture is shared among many threads

// One panel's work shared by the threads that draw its rows. Written by PreparePanel and the threads that
// project and sort; read by the bands.
struct PanelWork {
    const RenderPanel* panel = nullptr;
    Clip clip;                  // the panel's area within the frame
    std::vector<size_t> first;  // each slot's first vertex in `points`
    // Every vertex of every object projected, exactly and in fixed point, in the frame's room; left unset until
    // the projection, which writes each once.
    ScreenVertex* points = nullptr;
    FixedPoint* fixed = nullptr;
    std::vector<VertexChunk> vertexChunks;
    std::vector<FaceChunk> faceChunks;  // every face in order, in runs
    RenderVector back;                  // towards the eye
    RenderVector light;                 // towards the light
    RenderColor frontRamp[kRenderShadeSteps];
    RenderColor backRamp[kRenderShadeSteps];
    std::vector<WorldLine> worldLines;      // the ground grid and the global axes' shafts
    std::vector<WorldTriangle> worldHeads;  // the global axes' heads
    bool selectedFaces = false;             // some object has selected faces: the face pass keeps `selection`
    // For each kind, 1 at the squares' centres over the panel's area and kMarkBorder pixels round it, set by the
    // threads that project and sort (the only ones writing them then), read by the bands; null when nothing of
    // the scene is selected.
    std::unique_ptr<std::atomic<unsigned char>[]> marks[kMarkKinds];
    int marksWidth = 0, marksHeight = 0;
    int marked = 0;                   // which kinds were marked anywhere, once the threads are joined
    int bands = 1;                    // bands of rows the panel is drawn in (BandRows)
    // 1 at the pixels of the panel's area that a selected line covers, set by the thread that collects the
    // selection and the threads that sort (DenseLines), read by the bands; null when no line is selected. The
    // lines are all one colour over the faces, so each is drawn once, whole, not once a band.
    std::unique_ptr<std::atomic<unsigned char>[]> lineMask;
    std::vector<ScreenArrow> arrows;  // local axes, the current object's last
};

// The rows a band draws and the frame it draws into.
struct Band {
    RenderFrame* frame;
    Clip clip;         // the panel's area, cut to the band's rows
    Scratch* scratch;  // the drawing thread's own
    int index;         // of the panel's bands, from the top
    size_t At(int x, int y) const { return size_t(y) * size_t(frame->width) + size_t(x); }
};

// What the rows of a panel share, before the projection: the runs of vertices and faces, the shading ramps, the
// grid and the global axes, the arrows.
void PreparePanel(const RenderPanel& panel, RenderFrame* frame, PanelWork* work);
// A run of vertices, exactly and in fixed point, the selected ones marked.
void ProjectVertices(PanelWork* work, VertexChunk* chunk);
// The selected lines of objects with few of them, once projected, into the line mask.
void CollectSelection(PanelWork* work);
// Whether an object has so many selected lines that its faces are asked for theirs, run by run, rather than its
// set walked on one thread.
bool DenseLines(const HostObject& object);
// Edge `edge` of the object's face `face` into the line mask, at least the least length and 3 pixels wide, or a
// square where it has no length, when it is a line of the face.
void MarkLine(const PanelWork& work, const HostObject& object, const ScreenVertex* projected, int face, int edge);
void BandRows(const PanelWork& work, int band, int* top, int* bottom);  // the rows [top, bottom) of a band
int BandOf(const PanelWork& work, int row);                            // the band whose rows hold `row`, a row of the panel
// The pixel of a square's centre: the nearest, as far out as an int holds.
int SquarePixel(double coordinate);
// Marks a square of `kind` centred on pixel (x, y), when it reaches the panel; its bit into *marked.
void Mark(const PanelWork& work, int x, int y, int kind, int* marked);
bool Usable(const ScreenVertex& v);  // finite
double Dot(const RenderVector& a, const RenderVector& b);

inline void Put(unsigned char* pixel, RenderColor color) { pixel[0] = color.r, pixel[1] = color.g, pixel[2] = color.b; }
// `over` laid on the pixel at `alpha` of 255.
inline void Blend(unsigned char* pixel, RenderColor over, int alpha) {
    const int c[3] = {over.r, over.g, over.b};
    for (int k = 0; k < 3; ++k) pixel[k] = (unsigned char)((c[k] * alpha + pixel[k] * (255 - alpha) + 127) / 255);
}
