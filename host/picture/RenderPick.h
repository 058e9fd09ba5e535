// What a point or a rectangle of the window's picture shows, under the
// camera it was drawn with: the front-most face under a pixel, the nearest
// vertex or line within a few pixels, and everything of a kind that a
// rectangle encloses. Vertices are in global space, as the pictures draw
// them.
#pragma once

#include <vector>

#include "host/document/HostDocument.h"
#include "host/document/HostSelection.h"
#include "host/picture/RenderView.h"

const double kPickRadius = 6.0;  // pixels within which a click finds a vertex or a line

// The front-most face under `at`, over every object (`onlyObject` -1) or that one; object -1 when none.
ElementRef PickFace(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, int onlyObject);
// The vertex or line nearest `at` within `radius` pixels; of two as near, the one nearer the eye.
ElementRef PickVertex(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, double radius, int onlyObject);
ElementRef PickLine(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, double radius, int onlyObject);
// PickVertex, PickLine or PickFace by the kind.
ElementRef PickElement(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, SelectionKind kind,
                       int onlyObject);
// Selects in `object` every element of `kind` whose points all project inside the rectangle between
// corners a and b; false when nothing new was selected.
bool SelectInRectangle(HostObject* object, const RenderCamera& camera, ScreenPoint a, ScreenPoint b, SelectionKind kind);
// The points to frame: the selected elements' vertices over every object, or every vertex when `all`.
std::vector<RenderVector> FramingPoints(const HostDocument& document, bool all);
