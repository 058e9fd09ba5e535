// The Dialog command's shape transform: the vertices of the current object
// and of its children follow the frame's change.
#pragma once

#include "interface/HostApi.h"

int CountChildren(DocumentHandle doc, int index, int depth, int limit);  // objects after index deeper than depth, up to limit or an empty slot
int PrepareShapeMapping();  // builds the mapping from the mode step's records; 1 when every value it uses is finite
void TransformShape(DocumentHandle doc);  // maps every vertex of the current object and its children by the prepared mapping
