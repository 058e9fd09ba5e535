// The Dialog command's Mirror and Another Local steps.
#pragma once

#include "interface/GeometryTypes.h"
#include "interface/HostApi.h"

// The global scaling and origin given to the current object; its rotation
// is gOrientationAngles. Written by MirrorCurrentObject and
// TakeOverOtherFrame; read by TransformShape.
struct NewFrame {
    Point3 scaling;      // per axis, negative on mirrored axes
    Point3 translation;  // the origin's global position
};

extern NewFrame gNewFrame;

void MirrorCurrentObject(DocumentHandle doc);  // plans the frame mirrored in the chosen global planes in gPlannedFrame
int TakeOverOtherFrame(DocumentHandle doc);  // plans the other object's frame parts in gPlannedFrame; 1 when planned, 0 when the chosen slot holds no object
