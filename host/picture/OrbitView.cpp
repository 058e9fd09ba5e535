/*
 * Turns an orbit view (two angles, a target point and a scale) into a camera that draws the target
 * at the centre of the drawing, and changes that view by framing, zooming, panning and turning.
 * Each of these steps writes only to the view, and the camera is worked out afresh from the angles
 * whenever it is needed. The view can also be written as one line of text and read back.
 */
#include "host/picture/OrbitView.h"

#include <algorithm>
#include <cmath>

#include "host/files/NumberText.h"

namespace {

double Dot(const RenderVector& a, const RenderVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

RenderVector Plus(const RenderVector& a, const RenderVector& b, double times) {
    return RenderVector{a.x + b.x * times, a.y + b.y * times, a.z + b.z * times};
}

double CenterX(const PixelRect& drawing) { return drawing.left + drawing.width / 2.0; }
double CenterY(const PixelRect& drawing) { return drawing.top + drawing.height / 2.0; }

}  // namespace

RenderCamera OrbitViewCamera(const OrbitView& view, const PixelRect& drawing) {
    RenderCamera camera = OrbitCamera(view.azimuth, view.elevation);
    camera.scale = view.scale;
    // Screen x grows along the camera's right and screen y shrinks along its up, hence the
    // opposite signs; both offsets put the target on the centre pixel.
    camera.offsetX = CenterX(drawing) - view.scale * Dot(view.target, camera.right);
    camera.offsetY = CenterY(drawing) + view.scale * Dot(view.target, camera.up);
    return camera;
}

// The bounds are measured along the axes of the view's present angles, so set those before
// framing.
void FrameOrbitView(OrbitView* view, const std::vector<RenderVector>& points, const PixelRect& drawing, int margin) {
    const RenderCamera camera = OrbitCamera(view->azimuth, view->elevation);
    RenderBounds bounds;
    for (const RenderVector& point : points) WidenBounds(camera, point, &bounds);
    FrameOrbitViewBounds(view, bounds, drawing, margin);
}

void FrameOrbitViewBounds(OrbitView* view, const RenderBounds& bounds, const PixelRect& drawing, int margin) {
    RenderCamera camera = OrbitCamera(view->azimuth, view->elevation);
    FrameBounds(&camera, bounds, drawing, margin);
    // The framed camera's centre pixel, back in global space on the view's plane through the origin.
    const double x = (CenterX(drawing) - camera.offsetX) / camera.scale;
    const double y = (camera.offsetY - CenterY(drawing)) / camera.scale;
    view->target = Plus(Plus(RenderVector{}, camera.right, x), camera.up, y);
    view->scale = camera.scale;
}

void ZoomOrbitView(OrbitView* view, const PixelRect& drawing, ScreenPoint at, double factor) {
    // Written as negated comparisons so that NaN is turned away too.
    if (!(factor > 0.0) || !std::isfinite(factor) || !(view->scale > 0.0)) return;
    const double scale = std::max(kViewMinScale, std::min(kViewMaxScale, view->scale * factor));
    const RenderCamera camera = OrbitCamera(view->azimuth, view->elevation);
    const double dx = at.x - CenterX(drawing), dy = at.y - CenterY(drawing);
    // The point under the cursor stays: the target moves towards it by the part of the way the zoom takes.
    const double keep = 1.0 / view->scale - 1.0 / scale;
    view->target = Plus(Plus(view->target, camera.right, dx * keep), camera.up, -dy * keep);
    view->scale = scale;
}

void PanOrbitView(OrbitView* view, double dx, double dy) {
    if (!(view->scale > 0.0)) return;
    const RenderCamera camera = OrbitCamera(view->azimuth, view->elevation);
    // The target moves against the drag so the picture follows it: 10 pixels right at scale 2
    // takes the target 5 units left.
    view->target = Plus(Plus(view->target, camera.right, -dx / view->scale), camera.up, dy / view->scale);
}

void TurnOrbitView(OrbitView* view, double azimuthDegrees, double elevationDegrees) {
    // fmod keeps the sign, so 370 becomes 10 and -370 becomes -10.
    view->azimuth = std::fmod(view->azimuth + azimuthDegrees, 360.0);
    view->elevation = std::max(-90.0, std::min(90.0, view->elevation + elevationDegrees));
}

std::string OrbitViewText(const OrbitView& view) {
    // ParseOrbitView reads the values by position, so both must keep this order.
    const double values[6] = {view.azimuth, view.elevation, view.target.x, view.target.y, view.target.z, view.scale};
    std::string text;
    for (const double value : values) {
        if (!text.empty()) text += ' ';
        text += ExactText(value);
    }
    return text;
}

bool ParseOrbitView(const std::string& text, OrbitView* view) {
    double values[6];
    const char* at = text.data();
    const char* end = at + text.size();
    for (double& value : values) {
        at = ReadDoubleText(at, end, &value);
        if (!at || !std::isfinite(value)) return false;
    }
    while (at < end && (*at == ' ' || *at == '\n' || *at == '\r')) ++at;
    // A seventh value or other trailing text fails here; `view` is written only after every check
    // has passed.
    if (at != end || values[1] < -90.0 || values[1] > 90.0 || values[5] < kViewMinScale || values[5] > kViewMaxScale) {
        return false;
    }
    view->azimuth = values[0];
    view->elevation = values[1];
    view->target = RenderVector{values[2], values[3], values[4]};
    view->scale = values[5];
    return true;
}
