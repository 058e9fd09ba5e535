// The camera of the host's pictures: an orthographic view of the document's
// global space, Y up, with the four fixed views and any orbit between them,
// framed so that given points fill a viewport.
#pragma once

#include <string>
#include <vector>

// A point or direction in global space, in doubles.
struct RenderVector {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A point on the picture, in pixels from the top left corner.
struct ScreenPoint {
    double x = 0.0, y = 0.0;
};

// The four fixed views; the command line's iso, front, top and right. Iso looks from azimuth 35 and
// elevation 30 degrees, front from +Z, top from +Y (screen up -Z), right from +X.
enum RenderViewKind { kViewIso, kViewFront, kViewTop, kViewRight };

// A camera: the screen's right and up directions in global space and the
// mapping to pixels. Written by OrbitCamera and FrameCamera.
struct RenderCamera {
    RenderVector right{1.0, 0.0, 0.0};  // screen +x in global space, unit length
    RenderVector up{0.0, 1.0, 0.0};     // screen up (pixel -y) in global space, unit length
    double scale = 1.0;                 // pixels per global unit
    double offsetX = 0.0;               // pixel x of the global origin
    double offsetY = 0.0;               // pixel y of the global origin
};

// The smallest and largest screen x and y (along the camera's right and up, before scaling) of what a
// picture frames. Written by WidenBounds; read by FrameBounds.
struct RenderBounds {
    bool any = false;  // no point yet
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
};

// A rectangle of the picture in pixels. Written by the picture's layout.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
};

int ParseRenderView(const std::string& text, RenderViewKind* view);        // iso, front, top, right; 0 otherwise
void ViewAngles(RenderViewKind view, double* azimuth, double* elevation);  // the orbit angles of a fixed view, degrees
// A camera looking at the origin from azimuth (degrees about +Y, 0 = from +Z, 90 = from +X) and
// elevation (degrees above the XZ plane, clamped to +-90); scale 1, origin at pixel (0, 0).
RenderCamera OrbitCamera(double azimuth, double elevation);
RenderCamera ViewCamera(RenderViewKind view);                                // OrbitCamera at the view's angles
ScreenPoint Project(const RenderCamera& camera, const RenderVector& point);  // the point's pixel
ScreenPoint ProjectDirection(const RenderCamera& camera, const RenderVector& direction);  // pixel offset per unit
RenderVector ViewBack(const RenderCamera& camera);  // the unit direction from the picture towards the eye
double ViewDepth(const RenderCamera& camera, const RenderVector& point);  // towards the eye, in pixels
// The global point at pixel (x, y) and `depth` (as ViewDepth gives it): Project and ViewDepth undone.
RenderVector Unproject(const RenderCamera& camera, double x, double y, double depth);
void WidenBounds(const RenderCamera& camera, const RenderVector& point, RenderBounds* bounds);  // finite points only
// Sets the scale and offset so that the bounds lie inside `viewport` less `margin` pixels on each side,
// centred; the orientation stays. Empty bounds, or a single place, frame a unit around it.
void FrameBounds(RenderCamera* camera, const RenderBounds& bounds, const PixelRect& viewport, int margin);
// Sets the scale and offset so that every point lies inside `viewport` less `margin` pixels on each
// side, centred; the orientation stays. No points, or all at one place, frame a unit around them.
void FrameCamera(RenderCamera* camera, const std::vector<RenderVector>& points, const PixelRect& viewport, int margin);
