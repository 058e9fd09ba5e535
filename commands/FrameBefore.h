// What the Dialog command reads of the current object before it changes
// anything, for its mode steps and its shape transform.
#pragma once

#include "interface/GeometryTypes.h"
#include "interface/HostApi.h"

// The current object's global frame right after the options dialog.
// Written by CaptureFrameBefore; read by the mode steps and TransformShape.
struct FrameBefore {
    int index;             // MQDoc_GetCurrentObjectIndex
    ObjectHandle object;   // MQDoc_GetObject of that index
    Matrix4 matrix;        // the object's global matrix
    Point3 scaling;        // MatrixScaling(matrix)
    EulerAngles rotation;  // MatrixRotation(matrix), degrees
    Point3 translation;    // MatrixTranslation(matrix): the origin's global position
};

extern FrameBefore gFrameBefore;

// The current object's depth before its frame is written. Written by the
// mode steps; read by TransformShape.
extern int gDepthBefore;

// The current object's inverse global matrix before its frame is written.
// Written by AimCurrentObject; read by TransformShape in the aim modes.
extern Matrix4 gInverseBefore;

void CaptureFrameBefore(DocumentHandle doc);  // one global matrix, then scaling, rotation, translation of it
