// The Dialog command's aim of the local +Y axis: Center of Gravity, Line
// and Face.
#pragma once

#include "commands/SampleChecks.h"
#include "interface/GeometryTypes.h"
#include "interface/HostApi.h"

// The centre of gravity must lie farther than this from the origin.
const float kGravityThreshold = 0.0001f;

int CenterOfGravityDirection(DocumentHandle doc, Point3* direction);  // kSelectionUsable or GravityAtLocalCenter; fetches gInverseBefore
int LineDirection(Point3* direction);                                 // kSelectionUsable or SameCoordinates
int FaceDirection(Point3* direction);  // kSelectionUsable, SameCoordinates or CoordinatesInLine
int AimCurrentObject(DocumentHandle doc);  // plans the frame in gPlannedFrame: 1 when planned, 0 after reporting a selection error
