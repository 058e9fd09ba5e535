/*
 * Builds cameras for a parallel projection, maps points to the screen and back, and fits a camera
 * to what it should show. A camera is made in two steps: OrbitCamera sets the directions `right`
 * and `up`, then FrameCamera or FrameBounds sets the scale and offsets. WidenBounds measures along
 * the directions alone, so it can run before the camera is framed. The direction towards the eye
 * is not stored but derived by ViewBack.
 */
#include "host/picture/RenderView.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

double Dot(const RenderVector& a, const RenderVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The order of the arguments matters: swapping them reverses the result.
RenderVector Cross(const RenderVector& a, const RenderVector& b) {
    return RenderVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

// Returns 1 on an exact match, in lower case; otherwise returns 0 and leaves *view untouched.
int ParseRenderView(const std::string& text, RenderViewKind* view) {
    if (text == "iso") *view = kViewIso;
    else if (text == "front") *view = kViewFront;
    else if (text == "top") *view = kViewTop;
    else if (text == "right") *view = kViewRight;
    else return 0;
    return 1;
}

// Angles in degrees, as OrbitCamera takes them. At zero for both, the eye is on the +Z side, which
// is the front view.
void ViewAngles(RenderViewKind view, double* azimuth, double* elevation) {
    *azimuth = 0.0;
    *elevation = 0.0;
    switch (view) {
        case kViewIso:
            // A three-quarter view from above the +X +Z side. Not the strict
            // isometric one from (1, 1, 1), where a cube's nearest and farthest
            // corners fall on one pixel.
            *azimuth = 35.0;
            *elevation = 30.0;
            break;
        case kViewFront: break;
        case kViewTop: *elevation = 90.0; break;
        case kViewRight: *azimuth = 90.0; break;
    }
}

// At azimuth 90 and elevation 0, `back` is (1, 0, 0), `right` (0, 0, -1) and `up` (0, 1, 0).
RenderCamera OrbitCamera(double azimuth, double elevation) {
    const double a = azimuth * kPi / 180.0;
    // Clamped because beyond a quarter turn `up` would tip over and show the scene upside down.
    const double e = std::max(-90.0, std::min(90.0, elevation)) * kPi / 180.0;
    // `back` points from the origin towards the eye.
    const RenderVector back{std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
    RenderCamera camera;
    // Taken from the azimuth alone, so it stays defined looking straight down, where `back` is
    // vertical. There, at azimuth 0, `up` comes out as (0, 0, -1).
    camera.right = RenderVector{std::cos(a), 0.0, -std::sin(a)};
    camera.up = Cross(back, camera.right);
    return camera;
}

RenderCamera ViewCamera(RenderViewKind view) {
    double azimuth, elevation;
    ViewAngles(view, &azimuth, &elevation);
    return OrbitCamera(azimuth, elevation);
}

// Screen rows count downwards, hence the minus for y.
ScreenPoint Project(const RenderCamera& camera, const RenderVector& point) {
    return ScreenPoint{camera.offsetX + camera.scale * Dot(point, camera.right),
                       camera.offsetY - camera.scale * Dot(point, camera.up)};
}

// Leaves out the offsets, as a direction is the difference of two points and they cancel.
ScreenPoint ProjectDirection(const RenderCamera& camera, const RenderVector& direction) {
    return ScreenPoint{camera.scale * Dot(direction, camera.right), -camera.scale * Dot(direction, camera.up)};
}

RenderVector ViewBack(const RenderCamera& camera) { return Cross(camera.right, camera.up); }

// Larger is nearer the eye. The scale puts depth in pixels like x and y, as Unproject expects.
double ViewDepth(const RenderCamera& camera, const RenderVector& point) {
    return camera.scale * Dot(point, ViewBack(camera));
}

// Undoes Project and ViewDepth, given a nonzero scale and unit axes at right angles. With scale 2
// and offsets (100, 50), the point (110, 40) at depth 6 gives u = 5, v = 5 and w = 3.
RenderVector Unproject(const RenderCamera& camera, double x, double y, double depth) {
    const double u = (x - camera.offsetX) / camera.scale, v = (camera.offsetY - y) / camera.scale;
    const double w = depth / camera.scale;
    const RenderVector back = ViewBack(camera);
    return RenderVector{u * camera.right.x + v * camera.up.x + w * back.x, u * camera.right.y + v * camera.up.y + w * back.y,
                        u * camera.right.z + v * camera.up.z + w * back.z};
}

void WidenBounds(const RenderCamera& camera, const RenderVector& point, RenderBounds* bounds) {
    const double x = Dot(point, camera.right), y = Dot(point, camera.up);
    // A single NaN or infinity would spoil the bounds for the other points.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // The first point sets both ends; starting from zero would draw the origin into the bounds.
    if (!bounds->any) {
        bounds->minX = bounds->maxX = x;
        bounds->minY = bounds->maxY = y;
        bounds->any = true;
        return;
    }
    bounds->minX = std::min(bounds->minX, x), bounds->maxX = std::max(bounds->maxX, x);
    bounds->minY = std::min(bounds->minY, y), bounds->maxY = std::max(bounds->maxY, y);
}

// The camera's directions must be set beforehand; its scale and offsets are overwritten.
void FrameCamera(RenderCamera* camera, const std::vector<RenderVector>& points, const PixelRect& viewport, int margin) {
    RenderBounds bounds;
    for (const RenderVector& point : points) WidenBounds(*camera, point, &bounds);
    FrameBounds(camera, bounds, viewport, margin);
}

void FrameBounds(RenderCamera* camera, const RenderBounds& bounds, const PixelRect& viewport, int margin) {
    double minX = bounds.minX, maxX = bounds.maxX, minY = bounds.minY, maxY = bounds.maxY;
    if (!bounds.any) minX = maxX = minY = maxY = 0.0;
    // Nothing to frame: a unit square around what there is.
    if (maxX - minX <= 0.0 && maxY - minY <= 0.0) {
        minX -= 0.5, maxX += 0.5, minY -= 0.5, maxY += 0.5;
    }
    // Kept at 1 or more, so margins wider than the viewport cannot make the scale zero or
    // negative.
    const double width = std::max(1.0, double(viewport.width - 2 * margin));
    const double height = std::max(1.0, double(viewport.height - 2 * margin));
    const double spanX = maxX - minX, spanY = maxY - minY;
    // The unit square above ensures that at least one span is positive, so a flat extent is fitted
    // by the other. A viewport of 200 by 100 with margin 10 leaves 180 by 80; spans of 2 and 4
    // allow 90 and 20, and the smaller wins.
    double scale = spanX > 0.0 ? width / spanX : height / spanY;
    if (spanY > 0.0) scale = std::min(scale, height / spanY);
    camera->scale = scale;
    // Puts the middle of the bounds at the middle of the viewport; y adds where x subtracts
    // because Project flips it. At scale 20, y from 0 to 4 in a viewport 100 high from row 0 gives
    // offsetY = 50 + 40 = 90, so the ends land on rows 90 and 10.
    camera->offsetX = viewport.left + viewport.width / 2.0 - scale * (minX + maxX) / 2.0;
    camera->offsetY = viewport.top + viewport.height / 2.0 + scale * (minY + maxY) / 2.0;
}
