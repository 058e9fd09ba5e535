// The Dialog command's shape transform: the vertices of the current object
// and of its children follow the frame's change.
#pragma once

#include "plugin/HostApi.h"

// Objects directly after index lying deeper than depth, stopping at limit
// and at the first slot without object.
int CountChildren(DocumentHandle doc, int index, int depth, int limit);
void TransformShape(DocumentHandle doc);  // maps every vertex of the current object and its children
