// The interactive window's view: orbit angles, the point of global space
// at the drawing's centre and the pixels per unit, kept between paints so
// that a command's result is seen from where the person was looking, and
// moved by zooming at the cursor, panning, orbiting and framing. Saved as
// one line of text between sessions.
#pragma once

#include <string>
#include <vector>

#include "host/picture/RenderView.h"

// Written by the window's navigation; read by its painting and picking.
struct OrbitView {
    double azimuth = 35.0, elevation = 30.0;  // OrbitCamera's angles, degrees
    RenderVector target;                      // shown at the drawing's centre
    double scale = 0.0;                       // pixels per unit; 0 until framed
};

const double kViewMinScale = 1e-9;  // pixels per unit at least and at most, so that a zoom can be undone
const double kViewMaxScale = 1e12;

RenderCamera OrbitViewCamera(const OrbitView& view, const PixelRect& drawing);  // what the drawing is seen through
// Looks at the points' middle, scaled so that they fill the drawing less `margin` pixels on each side; the
// angles stay. No points, or all at one place, frame a unit around them.
void FrameOrbitView(OrbitView* view, const std::vector<RenderVector>& points, const PixelRect& drawing, int margin);
// The same for bounds along the view's own screen axes (WidenBounds, WidenSceneBounds with OrbitCamera's camera).
void FrameOrbitViewBounds(OrbitView* view, const RenderBounds& bounds, const PixelRect& drawing, int margin);
// Scales by `factor` (above 1 nearer), keeping the point of global space under `at` where it is.
void ZoomOrbitView(OrbitView* view, const PixelRect& drawing, ScreenPoint at, double factor);
void PanOrbitView(OrbitView* view, double dx, double dy);  // what was at a pixel moves by (dx, dy) pixels
// Turns about the target, elevation clamped to +-90 degrees.
void TurnOrbitView(OrbitView* view, double azimuthDegrees, double elevationDegrees);
std::string OrbitViewText(const OrbitView& view);  // "azimuth elevation x y z scale", round-trip exact
// Reads OrbitViewText's form; false, and the view as it was, when the text is not that of a usable view.
bool ParseOrbitView(const std::string& text, OrbitView* view);
