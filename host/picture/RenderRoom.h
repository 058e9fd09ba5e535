// The room the rasteriser's passes write into, kept from frame to frame:
// every vertex projected, exactly and in fixed point, and the runs of
// vertices and faces with what the threads found in them. A frame of the
// same scene and size as the one before allocates none of it, and the pages
// it writes are already there (under Wine a fresh page costs a fault each
// time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/picture/RenderFill.h"
#include "host/picture/RenderScene.h"

const size_t kChunkSize = 16384;  // a run's faces or vertices: small enough that every thread is busy to the end

// A face that may draw something, how, and the bands its fill and edges may reach. Written by SortFaces.
struct FaceRef {
    int object = 0, face = 0;
    int firstBand = 0, lastBand = 0;  // [firstBand, lastBand]
    int x = 0, y = 0;                 // a `pixel` face's one pixel
    double z = 0.0;                   // and its depth there
    RenderColor shade;                // its flat shade, when it is a surface
    unsigned char alpha = 0;          // how strongly its edges are drawn, of 255: none for a surface this narrow
    bool surface = false;             // three points or more and an area: filled; else drawn as lines
    bool pixel = false;               // a surface that covers one pixel and draws no edges, found by SortFaces
    bool tinted = false;              // selected, and not drawn as a square of the least size: tinted and outlined
    bool repeated = false;            // repeats an earlier face exactly and is left out (LeaveOutRepeatedFaces)
};

// Faces or vertices [begin, end) of one object.
struct Span {
    int object = 0;
    size_t begin = 0, end = 0;
};

// About kChunkSize faces in a row, of one object or many small ones, sorted by one thread: those that may draw
// something, in order, and for each band of rows those whose fill and edges may reach it.
struct FaceChunk {
    std::vector<Span> spans;
    std::vector<FaceRef> faces;
    // For each band k, binned[bandStart[k] .. bandStart[k + 1]) are the indices into `faces` of those reaching it,
    // in order.
    std::vector<uint32_t> bandStart;
    std::vector<uint32_t> binned;
    std::vector<uint32_t> large;  // indices into `faces` of those large enough to repeat another
    int marked = 0;               // which kinds of mark its faces set, a bit (1 << kind) each
};

// About kChunkSize vertices in a row, projected by one thread.
struct VertexChunk {
    std::vector<Span> spans;
    int marked = 0;  // which kinds of mark its vertices set
};

// Room a pass reuses from face to face, one for each run or band it draws at once.
struct Scratch {
    std::vector<int> indices;
    std::vector<ScreenVertex> points;
    PolygonScratch polygon;
    std::vector<unsigned char> reach;  // the marks' distances along rows (DrawMarks)
};

// The room of a panel's passes. Written by PreparePanel and the passes; the window's painter moves it from frame
// to frame.
struct RenderRoom {
    std::vector<ScreenVertex> projected;
    std::vector<FixedPoint> fixed;
    std::vector<VertexChunk> vertexChunks;
    std::vector<FaceChunk> faceChunks;
    std::vector<Scratch> scratch;  // for the pass's k-th run or band
};
