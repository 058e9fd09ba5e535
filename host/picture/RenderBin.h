// The second stage of drawing a panel: the faces sorted into the bands of
// rows they reach, once, so that each band walks only the faces that may draw
// in it. Most faces of a dense mesh cover no pixel's centre and are too small
// for their edges: they are left out here, as are large faces that repeat an
// earlier one exactly (stacked copies). Each face kept gets its shade and the
// strength of its edges here; one that covers a single pixel and draws no
// edges is filled here too, in the mesh's order, which reads the mesh from
// memory in the order it lies, and its band only puts the pixel.
#pragma once

#include <vector>

#include "host/picture/RenderSetup.h"

// A face's points that exist, in order, and their box in fixed point. Written by GatherFace.
struct FaceBox {
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    bool finite = true;  // no point is infinite or not a number
    bool inside = true;  // every point lies inside the guard band
    bool covers = true;  // some pixel's centre lies in the box
    bool tiny = false;   // a triangle or quad narrower than kRenderFadeNarrow: its edges are not drawn
};

// The face's points that name a vertex into `indices`, and their box.
FaceBox GatherFace(const HostFaceList::Face& face, const FixedPoint* fixed, int count, std::vector<int>* indices);
void SortFaces(const PanelWork& work, FaceChunk* chunk, Scratch* scratch);  // the run's faces that may draw, with their rows
void LeaveOutRepeatedFaces(PanelWork* work);              // large faces that repeat an earlier one exactly
