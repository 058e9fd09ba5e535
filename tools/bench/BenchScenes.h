// The documents the benchmarks run on, built straight into the host model
// (gHostSession.document), and the state the Dialog command leaves before
// its shape transform.
#pragma once

#include "host/session/HostSession.h"
#include "options/CommandOptions.h"

// Which document a benchmark needs.
enum BenchScene {
    SurveyVerticesScene,   // a grid of quads, every vertex selected
    SurveyFacesScene,      // the same grid, every vertex and every face selected
    SurveyManyPointScene,  // one face through every vertex of the grid, the face and all its edges selected
    AimTopLevelScene,      // a turned, shifted grid at depth 0, one quad selected
    AimChildScene,         // the same grid at depth 1 below a turned, scaled, shifted parent
    TakeOverScene,         // a grid at depth 0 and another object whose frame it takes over
    CenterScene,           // a shifted cloud of vertices without faces, one vertex selected
};

int GridWidth(int vertexCount);                    // the largest divisor of vertexCount not above its square root
void UseScene(BenchScene scene, int vertexCount);  // binds the host model and builds (or restores) the scene, vertex calls unlogged
int PrepareShapeTransform(DirectionMode direction, int move);  // the Dialog command's steps before TransformShape, without the dialog; 1 when the mode step wrote the frame
