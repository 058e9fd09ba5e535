#include "host/picture/RenderRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <unordered_map>

namespace {

const double kNoDepth = -std::numeric_limits<double>::infinity();
// Points further out than this many pixels are clipped before they are turned to fixed point.
const double kGuardBand = 4194304.0;
const int kSubpixelBits = 8;  // fixed point of the triangle setup: 1/256 pixel
const int64_t kSubpixel = int64_t(1) << kSubpixelBits;
const int32_t kNotFinite = INT32_MIN;         // a fixed point's x: the point is not finite
const int32_t kOutsideGuard = INT32_MIN + 1;  // its x: the point lies past the guard band

// A point on the screen with its depth (ViewDepth); x is NaN for a point that is not finite.
struct ScreenVertex {
    double x, y, z;
};

// A point on the screen in 1/256 pixels, or kNotFinite or kOutsideGuard in x.
struct FixedPoint {
    int32_t x, y;
};

// The nearest 1/256 pixel of a coordinate inside the guard band, without a call to the library.
int32_t Subpixels(double value) {
    const double scaled = value * kSubpixel + 0.5;
    const int32_t truncated = int32_t(scaled);
    return truncated - (double(truncated) > scaled ? 1 : 0);
}

FixedPoint Fixed(const ScreenVertex& v) {
    if (std::isnan(v.x)) return FixedPoint{kNotFinite, 0};
    if (!(std::fabs(v.x) < kGuardBand && std::fabs(v.y) < kGuardBand)) return FixedPoint{kOutsideGuard, 0};
    return FixedPoint{Subpixels(v.x), Subpixels(v.y)};
}

// The first pixel whose centre is at or after `subpixels`, and the last at or before it.
int32_t FirstCentre(int32_t subpixels) { return -((-(subpixels - int32_t(kSubpixel / 2))) >> kSubpixelBits); }
int32_t LastCentre(int32_t subpixels) { return (subpixels - int32_t(kSubpixel / 2)) >> kSubpixelBits; }

// Pixels [left, right) x [top, bottom).
struct Clip {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A segment of the ground grid or a global axis, depth-tested without writing depth.
struct WorldLine {
    ScreenVertex a, b;
    RenderColor color;
};

// A filled triangle (an arrow's head), depth-tested like the world lines when `tested`.
struct WorldTriangle {
    ScreenVertex a, b, c;
    RenderColor color;
};

// An arrow over everything: a shaft and a filled head, or a ring when seen end on.
struct ScreenArrow {
    ScreenPoint tail, tip;
    RenderColor color;
    int width = 1;
};

// A selected face, drawn from the projected points.
struct SelectedFace {
    int object = 0, face = 0;
};

// A segment on the screen without depth.
struct ScreenSegment {
    ScreenPoint a, b;
};

// A face that may draw something, and the rows it reaches.
struct FaceRef {
    int object = 0, face = 0;
    int top = 0, bottom = 0;  // pixel rows [top, bottom) that its fill and edges may touch
};

// Faces or vertices [begin, end) of one object.
struct Span {
    int object = 0;
    size_t begin = 0, end = 0;
};

// About kChunkSize faces in a row, of one object or many small ones, sorted by one thread: those that may draw
// something, in order.
struct FaceChunk {
    std::vector<Span> spans;
    std::vector<FaceRef> faces;
};

// About kChunkSize vertices in a row, projected by one thread.
struct VertexChunk {
    std::vector<Span> spans;
};

const size_t kChunkSize = 65536;

// One panel's work shared by the threads that draw its rows. Written by PreparePanel and the threads that
// project and sort; read by PaintRows.
struct PanelWork {
    const RenderPanel* panel = nullptr;
    Clip clip;                  // the panel's area within the frame
    std::vector<size_t> first;  // each slot's first vertex in `points`
    // Every vertex of every object projected, exactly and in fixed point; left unset until the projection,
    // which writes each once.
    std::unique_ptr<ScreenVertex[]> points;
    std::unique_ptr<FixedPoint[]> fixed;
    std::vector<VertexChunk> vertexChunks;
    std::vector<FaceChunk> faceChunks;  // every face in order, in runs
    RenderVector back;                  // towards the eye
    RenderVector light;                 // towards the light
    RenderColor frontRamp[kRenderShadeSteps];
    RenderColor backRamp[kRenderShadeSteps];
    std::vector<WorldLine> worldLines;      // the ground grid and the global axes' shafts
    std::vector<WorldTriangle> worldHeads;  // the global axes' heads
    std::vector<SelectedFace> selectedFaces;
    std::vector<ScreenSegment> selectedLines;  // already at their least length
    std::vector<ScreenPoint> selectedVertices;
    std::vector<ScreenArrow> arrows;  // local axes, the current object's last
};

bool Usable(const ScreenVertex& v) { return !std::isnan(v.x); }

ScreenVertex ProjectVertex(const RenderCamera& camera, const RenderVector& p) {
    const ScreenPoint s = Project(camera, p);
    const double z = ViewDepth(camera, p);
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(z)) {
        return ScreenVertex{std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
    }
    return ScreenVertex{s.x, s.y, z};
}

RenderColor Mix(RenderColor dark, RenderColor light, int step, int steps) {
    auto channel = [&](int a, int b) {
        return (unsigned char)((a * (steps - 1 - step) + b * step + (steps - 1) / 2) / (steps - 1));
    };
    return RenderColor{channel(dark.r, light.r), channel(dark.g, light.g), channel(dark.b, light.b)};
}

// `over` laid on the pixel at `alpha` of 255.
void Blend(unsigned char* pixel, RenderColor over, int alpha) {
    const int c[3] = {over.r, over.g, over.b};
    for (int k = 0; k < 3; ++k) pixel[k] = (unsigned char)((c[k] * alpha + pixel[k] * (255 - alpha) + 127) / 255);
}

void Put(unsigned char* pixel, RenderColor color) { pixel[0] = color.r, pixel[1] = color.g, pixel[2] = color.b; }

// The pixels of a triangle from `first` to `last` (inclusive) whose centres pass its three edge functions, in
// the integer type T: 32 bits are enough for a triangle of a few pixels, the many of a dense mesh.
template <typename T, typename Plot>
void ScanTriangle(const int64_t X[3], const int64_t Y[3], const ScreenVertex* const v[3], int64_t minX, int64_t maxX,
                  int64_t minY, int64_t maxY, double dzdx, double dzdy, Plot plot) {
    // Corners relative to the box's first pixel centre, so that T holds every product.
    const int64_t cx = minX * kSubpixel + kSubpixel / 2, cy = minY * kSubpixel + kSubpixel / 2;
    T stepX[3], stepY[3], start[3];
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        const T ex = T(X[n] - X[k]), ey = T(Y[n] - Y[k]);
        // A pixel centre on an edge belongs to the triangle when the edge is a top or a left one.
        const bool topLeft = ey < 0 || (ey == 0 && ex > 0);
        start[k] = ex * T(cy - Y[k]) - ey * T(cx - X[k]) - (topLeft ? 0 : 1);
        stepX[k] = -ey * T(kSubpixel);
        stepY[k] = ex * T(kSubpixel);
    }
    for (int64_t y = minY; y <= maxY; ++y) {
        T e0 = start[0], e1 = start[1], e2 = start[2];
        const double rowDepth = v[0]->z + dzdy * (double(y) + 0.5 - v[0]->y);
        for (int64_t x = minX; x <= maxX; ++x) {
            if ((e0 | e1 | e2) >= 0) plot(int(x), int(y), rowDepth + dzdx * (double(x) + 0.5 - v[0]->x));
            e0 += stepX[0], e1 += stepX[1], e2 += stepX[2];
        }
        start[0] += stepY[0], start[1] += stepY[1], start[2] += stepY[2];
    }
}

// Calls plot(x, y, depth) for every pixel of `clip` whose centre lies in the triangle, by the top-left rule,
// so that triangles sharing an edge share none of its pixels: the corners in fixed point for the coverage, exact
// for the depth's plane.
template <typename Plot>
void RasterTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, FixedPoint fa, FixedPoint fb,
                    FixedPoint fc, const Clip& clip, Plot plot) {
    int64_t X[3] = {fa.x, fb.x, fc.x}, Y[3] = {fa.y, fb.y, fc.y};
    // Pixels whose centres lie in the corners' box.
    const int32_t lowX = std::min({fa.x, fb.x, fc.x}), highX = std::max({fa.x, fb.x, fc.x});
    const int32_t lowY = std::min({fa.y, fb.y, fc.y}), highY = std::max({fa.y, fb.y, fc.y});
    const int64_t minX = std::max<int64_t>(clip.left, FirstCentre(lowX));
    const int64_t maxX = std::min<int64_t>(clip.right - 1, LastCentre(highX));
    if (minX > maxX) return;
    const int64_t minY = std::max<int64_t>(clip.top, FirstCentre(lowY));
    const int64_t maxY = std::min<int64_t>(clip.bottom - 1, LastCentre(highY));
    if (minY > maxY) return;
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    const ScreenVertex* v[3] = {&a, &b, &c};
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        std::swap(v[1], v[2]);
    }
    // The depth's plane, from the exact corners.
    const double ux = v[1]->x - v[0]->x, uy = v[1]->y - v[0]->y, uz = v[1]->z - v[0]->z;
    const double wx = v[2]->x - v[0]->x, wy = v[2]->y - v[0]->y, wz = v[2]->z - v[0]->z;
    const double d = ux * wy - wx * uy;
    if (d == 0.0) return;
    const double dzdx = (uz * wy - wz * uy) / d, dzdy = (ux * wz - wx * uz) / d;
    // Products of spans under 2^13 subpixels, with the rows' steps added, stay under 2^31.
    const int64_t limit = int64_t(1) << 13;
    if (int64_t(highX) - lowX < limit && int64_t(highY) - lowY < limit) {
        ScanTriangle<int32_t>(X, Y, v, minX, maxX, minY, maxY, dzdx, dzdy, plot);
    } else {
        ScanTriangle<int64_t>(X, Y, v, minX, maxX, minY, maxY, dzdx, dzdy, plot);
    }
}

// The polygon clipped to the rectangle, depth carried along (Sutherland and Hodgman).
void ClipPolygon(std::vector<ScreenVertex>* polygon, double left, double top, double right, double bottom) {
    std::vector<ScreenVertex> out;
    for (int side = 0; side < 4; ++side) {
        out.clear();
        auto inside = [&](const ScreenVertex& p) {
            return side == 0 ? p.x >= left : side == 1 ? p.x <= right : side == 2 ? p.y >= top : p.y <= bottom;
        };
        auto cross = [&](const ScreenVertex& p, const ScreenVertex& q) {
            const double t = side == 0   ? (left - p.x) / (q.x - p.x)
                             : side == 1 ? (right - p.x) / (q.x - p.x)
                             : side == 2 ? (top - p.y) / (q.y - p.y)
                                         : (bottom - p.y) / (q.y - p.y);
            return ScreenVertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
        };
        const size_t n = polygon->size();
        for (size_t i = 0; i < n; ++i) {
            const ScreenVertex& p = (*polygon)[i];
            const ScreenVertex& q = (*polygon)[(i + 1) % n];
            if (inside(p)) {
                out.push_back(p);
                if (!inside(q)) out.push_back(cross(p, q));
            } else if (inside(q)) {
                out.push_back(cross(p, q));
            }
        }
        polygon->swap(out);
        if (polygon->empty()) return;
    }
}

// Plots a polygon as a fan of triangles from its first point, clipped first when it reaches past the guard band.
template <typename Plot>
void RasterPolygon(std::vector<ScreenVertex>* polygon, const Clip& clip, Plot plot) {
    double low = 0.0, high = 0.0;
    for (const ScreenVertex& p : *polygon) {
        low = std::min({low, p.x, p.y});
        high = std::max({high, p.x, p.y});
    }
    if (low <= -kGuardBand || high >= kGuardBand) {
        ClipPolygon(polygon, clip.left - 2.0, clip.top - 2.0, clip.right + 2.0, clip.bottom + 2.0);
    }
    const std::vector<ScreenVertex>& p = *polygon;
    if (p.size() < 3) return;
    for (const ScreenVertex& point : p) {
        if (!(std::fabs(point.x) < kGuardBand && std::fabs(point.y) < kGuardBand)) return;
    }
    const FixedPoint first = Fixed(p[0]);
    FixedPoint previous = Fixed(p[1]);
    for (size_t i = 2; i < p.size(); ++i) {
        const FixedPoint next = Fixed(p[i]);
        RasterTriangle(p[0], p[i - 1], p[i], first, previous, next, clip, plot);
        previous = next;
    }
}

// The part of segment a-b inside the rectangle (Liang and Barsky); false when none is.
bool ClipSegment(ScreenVertex* a, ScreenVertex* b, double left, double top, double right, double bottom) {
    const double dx = b->x - a->x, dy = b->y - a->y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a->x - left, right - a->x, a->y - top, bottom - a->y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const ScreenVertex from = *a;
    const double dz = b->z - a->z;
    *a = ScreenVertex{from.x + dx * t0, from.y + dy * t0, from.z + dz * t0};
    *b = ScreenVertex{from.x + dx * t1, from.y + dy * t1, from.z + dz * t1};
    return true;
}

// Calls plot(x, y, depth) for the pixels of a segment `width` pixels wide across its main direction, one step
// per pixel along it, clipped to `clip` as a segment first.
template <typename Plot>
void RasterLine(ScreenVertex a, ScreenVertex b, int width, const Clip& clip, Plot plot) {
    if (!Usable(a) || !Usable(b)) return;
    const double pad = width + 1.0;
    if (!ClipSegment(&a, &b, clip.left - pad, clip.top - pad, clip.right + pad, clip.bottom + pad)) return;
    const bool alongX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    // Walk along the main axis `u`, across `v`.
    double u0 = alongX ? a.x : a.y, u1 = alongX ? b.x : b.y, v0 = alongX ? a.y : a.x, v1 = alongX ? b.y : b.x;
    double z0 = a.z, z1 = b.z;
    if (u1 < u0) std::swap(u0, u1), std::swap(v0, v1), std::swap(z0, z1);
    const double du = u1 - u0;
    const int64_t first = int64_t(std::floor(u0)), last = int64_t(std::floor(u1));
    for (int64_t i = first; i <= last; ++i) {
        const double u = std::max(u0, std::min(u1, double(i) + 0.5));
        const double t = du > 0.0 ? (u - u0) / du : 0.0;
        const double v = v0 + (v1 - v0) * t, z = z0 + (z1 - z0) * t;
        const int64_t j0 = int64_t(std::floor(v - width / 2.0 + 0.5));
        for (int64_t j = j0; j < j0 + width; ++j) {
            const int64_t x = alongX ? i : j, y = alongX ? j : i;
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) plot(int(x), int(y), z);
        }
    }
}

// Room one thread reuses from face to face.
struct Scratch {
    std::vector<int> indices;
    std::vector<ScreenVertex> points, polygon;
};

// The rows a band draws and the frame it draws into.
struct Band {
    RenderFrame* frame;
    Clip clip;         // the panel's area, cut to the band's rows
    Scratch* scratch;  // the drawing thread's own
    size_t At(int x, int y) const { return size_t(y) * size_t(frame->width) + size_t(x); }
};

void FillRect(const Band& band, int left, int top, int width, int height, RenderColor color, int alpha) {
    const int x0 = std::max(left, band.clip.left), x1 = std::min(left + width, band.clip.right);
    const int y0 = std::max(top, band.clip.top), y1 = std::min(top + height, band.clip.bottom);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            unsigned char* pixel = &band.frame->rgb[band.At(x, y) * 3];
            if (alpha >= 255) Put(pixel, color);
            else Blend(pixel, color, alpha);
        }
    }
}

// A square of `size` pixels around the pixel nearest `centre`.
void Square(const Band& band, const ScreenPoint& centre, int size, RenderColor color, int alpha) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
    const double limit = 1e9;
    const int cx = int(std::lround(std::max(-limit, std::min(limit, centre.x))));
    const int cy = int(std::lround(std::max(-limit, std::min(limit, centre.y))));
    FillRect(band, cx - size / 2, cy - size / 2, size, size, color, alpha);
}

ScreenVertex Flat(const ScreenPoint& p) { return ScreenVertex{p.x, p.y, 0.0}; }

void OverlayLine(const Band& band, const ScreenPoint& a, const ScreenPoint& b, int width, RenderColor color) {
    RasterLine(Flat(a), Flat(b), width, band.clip,
               [&](int x, int y, double) { Put(&band.frame->rgb[band.At(x, y) * 3], color); });
}

// A triangle anywhere: straight to the rasteriser inside the guard band, clipped first outside it.
template <typename Plot>
void RasterAnyTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Clip& clip, Plot plot) {
    const FixedPoint fa = Fixed(a), fb = Fixed(b), fc = Fixed(c);
    if (fa.x == kNotFinite || fb.x == kNotFinite || fc.x == kNotFinite) return;
    if (fa.x != kOutsideGuard && fb.x != kOutsideGuard && fc.x != kOutsideGuard) {
        RasterTriangle(a, b, c, fa, fb, fc, clip, plot);
        return;
    }
    std::vector<ScreenVertex> corners = {a, b, c};
    RasterPolygon(&corners, clip, plot);
}

void OverlayTriangle(const Band& band, const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, RenderColor color) {
    RasterAnyTriangle(Flat(a), Flat(b), Flat(c), band.clip,
                      [&](int x, int y, double) { Put(&band.frame->rgb[band.At(x, y) * 3], color); });
}

// A shaft and a filled head whose size follows the width; an arrow pointing at the eye shows as a ring.
void DrawArrow(const Band& band, const ScreenArrow& arrow) {
    // Past the band by more than a head or a ring reaches: nothing of it is drawn here.
    const double reach = 8.0 + 4.0 * arrow.width;
    if (std::max(arrow.tail.y, arrow.tip.y) + reach < band.clip.top ||
        std::min(arrow.tail.y, arrow.tip.y) - reach > band.clip.bottom ||
        std::max(arrow.tail.x, arrow.tip.x) + reach < band.clip.left ||
        std::min(arrow.tail.x, arrow.tip.x) - reach > band.clip.right) {
        return;
    }
    const double dx = arrow.tip.x - arrow.tail.x, dy = arrow.tip.y - arrow.tail.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(length)) return;
    if (length < 2.0) {
        const double r = 2.0 + 2.0 * arrow.width, outer = r + arrow.width;
        const int x0 = std::max(band.clip.left, int(std::floor(arrow.tail.x - outer)));
        const int x1 = std::min(band.clip.right - 1, int(std::ceil(arrow.tail.x + outer)));
        const int y0 = std::max(band.clip.top, int(std::floor(arrow.tail.y - outer)));
        const int y1 = std::min(band.clip.bottom - 1, int(std::ceil(arrow.tail.y + outer)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double ex = x + 0.5 - arrow.tail.x, ey = y + 0.5 - arrow.tail.y;
                if (std::fabs(std::sqrt(ex * ex + ey * ey) - r) <= arrow.width / 2.0) {
                    Put(&band.frame->rgb[band.At(x, y) * 3], arrow.color);
                }
            }
        }
        return;
    }
    const double ux = dx / length, uy = dy / length;
    const double headLength = std::min(6.0 + 3.0 * arrow.width, length * 0.5);
    const ScreenPoint base{arrow.tip.x - ux * headLength, arrow.tip.y - uy * headLength};
    OverlayLine(band, arrow.tail, base, arrow.width, arrow.color);
    const double half = headLength * 0.45;
    OverlayTriangle(band, arrow.tip, ScreenPoint{base.x - uy * half, base.y + ux * half},
                    ScreenPoint{base.x + uy * half, base.y - ux * half}, arrow.color);
}

double Dot(const RenderVector& a, const RenderVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The shade of a face from its normal: the front or back ramp by the side it turns to the eye, the step by how
// squarely it faces the light.
RenderColor Shade(const PanelWork& work, const RenderVector& normal) {
    const double length = std::sqrt(Dot(normal, normal));
    const bool front = Dot(normal, work.back) >= 0.0;
    const double lit = std::fabs(Dot(normal, work.light)) / length;
    const int step = std::min(kRenderShadeSteps - 1, int(lit * kRenderShadeSteps));
    return front ? work.frontRamp[step] : work.backRamp[step];
}

// How strongly a face's edges are drawn, of 255: by its width on the screen across its longest edge.
int EdgeAlpha(const std::vector<ScreenVertex>& p) {
    const size_t n = p.size();
    double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const ScreenVertex& v : p) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // A triangle or quad inside a box this small is narrower than kRenderFadeNarrow.
    if (n <= 4 && maxX - minX < kRenderFadeNarrow / 2 && maxY - minY < kRenderFadeNarrow / 2) return 0;
    double twiceArea = 0.0, longest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const ScreenVertex& a = p[i];
        const ScreenVertex& b = p[(i + 1) % n];
        twiceArea += a.x * b.y - b.x * a.y;
        longest = std::max(longest, (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    }
    if (!(longest > 0.0)) return 0;
    const double width = std::fabs(twiceArea) / (n == 3 ? 1.0 : 2.0) / std::sqrt(longest);
    const double strength = (width - kRenderFadeNarrow) / (kRenderFadeWide - kRenderFadeNarrow);
    return int(std::lround(255.0 * std::max(0.0, std::min(1.0, strength))));
}

// The faces of every object, filled and shaded, each followed by its edges in the edge layer; faces of fewer than
// three points, and faces without area, as lines that write depth.
// Projects a run of an object's vertices to the screen, exactly and in fixed point.
void ProjectVertices(PanelWork* work, const VertexChunk& chunk) {
    const RenderCamera& camera = work->panel->camera;
    const double scale = camera.scale;
    const RenderVector right{camera.right.x * scale, camera.right.y * scale, camera.right.z * scale};
    const RenderVector up{camera.up.x * scale, camera.up.y * scale, camera.up.z * scale};
    const RenderVector back{work->back.x * scale, work->back.y * scale, work->back.z * scale};
    for (const Span& span : chunk.spans) {
        const HostObject& object = *work->panel->scene.document->objects[size_t(span.object)];
        const size_t first = work->first[size_t(span.object)];
        for (size_t i = span.begin; i < span.end; ++i) {
            const double x = object.vertices[i].x, y = object.vertices[i].y, z = object.vertices[i].z;
            ScreenVertex v{camera.offsetX + (x * right.x + y * right.y + z * right.z),
                           camera.offsetY - (x * up.x + y * up.y + z * up.z), x * back.x + y * back.y + z * back.z};
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) v.x = std::nan("");
            work->points[first + i] = v;
            work->fixed[first + i] = Fixed(v);
        }
    }
}

// A face's points that exist, in order, and their box in fixed point. Written by GatherFace.
struct FaceBox {
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    bool finite = true;  // no point is infinite or not a number
    bool inside = true;  // every point lies inside the guard band
    bool covers = true;  // some pixel's centre lies in the box
    bool tiny = false;   // a triangle or quad narrower than kRenderFadeNarrow: its edges are not drawn
};

FaceBox GatherFace(const HostFaceList::Face& face, const FixedPoint* fixed, int count, std::vector<int>* indices) {
    FaceBox box;
    indices->clear();
    for (int index : face) {
        if (index < 0 || index >= count) continue;
        const FixedPoint p = fixed[index];
        if (p.x == kNotFinite) {
            box.finite = false;
            return box;
        }
        if (p.x == kOutsideGuard) box.inside = false;
        indices->push_back(index);
        box.minX = std::min(box.minX, p.x), box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y), box.maxY = std::max(box.maxY, p.y);
    }
    if (box.inside && !indices->empty()) {
        const int32_t small = int32_t(kRenderFadeNarrow / 2 * kSubpixel);
        box.covers = FirstCentre(box.minX) <= LastCentre(box.maxX) && FirstCentre(box.minY) <= LastCentre(box.maxY);
        box.tiny = indices->size() <= 4 && int64_t(box.maxX) - box.minX < small && int64_t(box.maxY) - box.minY < small;
    }
    return box;
}

// Keeps the faces of the span that may draw something, with the rows they reach. Most faces of a dense mesh
// have no pixel's centre inside and are too small for edges: they are left out here, once, not in every band.
void SortFaces(const PanelWork& work, const Span& span, std::vector<FaceRef>* kept) {
    const HostObject& object = *work.panel->scene.document->objects[size_t(span.object)];
    const FixedPoint* fixed = work.fixed.get() + work.first[size_t(span.object)];
    const int count = int(object.vertices.size());
    const int64_t top = int64_t(work.clip.top) - 3, bottom = int64_t(work.clip.bottom) + 3;
    const int32_t small = int32_t(kRenderFadeNarrow / 2 * kSubpixel);
    for (size_t f = span.begin; f < span.end; ++f) {
        // GatherFace's box, without keeping the points: this runs once for every face.
        FaceBox box;
        int n = 0;
        for (int index : object.faces[f]) {
            if (index < 0 || index >= count) continue;
            const FixedPoint p = fixed[index];
            if (p.x == kNotFinite) box.finite = false;
            if (p.x == kOutsideGuard) box.inside = false;
            box.minX = std::min(box.minX, p.x), box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y), box.maxY = std::max(box.maxY, p.y);
            ++n;
        }
        if (!box.finite || n < 2) continue;
        if (!box.inside) {
            kept->push_back(FaceRef{span.object, int(f), int(top), int(bottom)});
            continue;
        }
        const bool covers = FirstCentre(box.minX) <= LastCentre(box.maxX) && FirstCentre(box.minY) <= LastCentre(box.maxY);
        const bool tiny = n <= 4 && int64_t(box.maxX) - box.minX < small && int64_t(box.maxY) - box.minY < small;
        if (!covers && tiny && n >= 3) continue;
        // The rows of its points, and the few an edge's width adds.
        const int64_t first = std::max<int64_t>(top, (box.minY >> kSubpixelBits) - 3);
        const int64_t last = std::min<int64_t>(bottom, (box.maxY >> kSubpixelBits) + 4);
        if (first < last) kept->push_back(FaceRef{span.object, int(f), int(first), int(last)});
    }
}

void SortFaces(const PanelWork& work, FaceChunk* chunk) {
    for (const Span& span : chunk->spans) SortFaces(work, span, &chunk->faces);
}

// One face filled and shaded, followed by its edges in the edge layer; a face of fewer than three points, or
// without area, as lines that write depth.
void DrawFace(const PanelWork& work, const Band& band, int o, int fi) {
    const RenderScene& scene = work.panel->scene;
    const HostObject& object = *scene.document->objects[size_t(o)];
    RenderFrame& frame = *band.frame;
    const bool current = o == scene.current;
    const unsigned char ink = current ? 1 : 0;
    const int width = current ? 2 : 1;
    const ScreenVertex* projected = work.points.get() + work.first[size_t(o)];
    const FixedPoint* fixed = work.fixed.get() + work.first[size_t(o)];
    std::vector<int>& indices = band.scratch->indices;
    std::vector<ScreenVertex>& points = band.scratch->points;
    std::vector<ScreenVertex>& polygon = band.scratch->polygon;
    const FaceBox box = GatherFace(object.faces[size_t(fi)], fixed, int(object.vertices.size()), &indices);
    const size_t n = indices.size();
    // The host's normal points to the side from which the points run clockwise: Newell's sum, turned.
    RenderVector normal;
    if (n >= 3) {
        for (size_t i = 0; i < n; ++i) {
            const Point3& a = object.vertices[size_t(indices[i])];
            const Point3& b = object.vertices[size_t(indices[(i + 1) % n])];
            normal.x -= (double(a.y) - b.y) * (double(a.z) + b.z);
            normal.y -= (double(a.z) - b.z) * (double(a.x) + b.x);
            normal.z -= (double(a.x) - b.x) * (double(a.y) + b.y);
        }
    }
    const bool surface = normal.x != 0.0 || normal.y != 0.0 || normal.z != 0.0;
    int alpha = 255;
    if (surface) {
        const RenderColor shade = Shade(work, normal);
        auto fill = [&](int x, int y, double z) {
            const size_t at = band.At(x, y);
            if (!(z > frame.depth[at])) return;
            frame.depth[at] = z;
            frame.objects[at] = o;
            frame.faces[at] = fi;
            frame.edgeAlpha[at] = 0;
            Put(&frame.rgb[at * 3], shade);
        };
        if (box.inside) {
            const ScreenVertex& p0 = projected[indices[0]];
            for (size_t i = 2; box.covers && i < n; ++i) {
                RasterTriangle(p0, projected[indices[i - 1]], projected[indices[i]], fixed[indices[0]],
                               fixed[indices[i - 1]], fixed[indices[i]], band.clip, fill);
            }
        } else {
            polygon.clear();
            for (int index : indices) polygon.push_back(projected[index]);
            RasterPolygon(&polygon, band.clip, fill);
        }
        if (box.tiny) return;
    }
    points.clear();
    for (int index : indices) points.push_back(projected[index]);
    if (surface) {
        alpha = EdgeAlpha(points);
        if (alpha == 0) return;
    }
    // An edge shows where its own face is seen, and over anything less than the bias in front of it.
    auto edge = [&](int x, int y, double z) {
        const size_t at = band.At(x, y);
        const bool own = frame.objects[at] == o && frame.faces[at] == fi;
        if (!own && !(z >= frame.depth[at] - kRenderEdgeDepthBias)) return;
        if (!surface) {
            frame.depth[at] = std::max(frame.depth[at], z);
            frame.objects[at] = o;
            frame.faces[at] = fi;
        }
        if (alpha > frame.edgeAlpha[at] || (alpha == frame.edgeAlpha[at] && ink > frame.edgeInk[at])) {
            frame.edgeAlpha[at] = (unsigned char)alpha;
            frame.edgeInk[at] = ink;
        }
    };
    for (size_t i = 0; i < (n == 2 ? 1 : n); ++i) RasterLine(points[i], points[(i + 1) % n], width, band.clip, edge);
}

void LayEdges(const Band& band) {
    RenderFrame& frame = *band.frame;
    const RenderColor inks[2] = {kRenderEdge, kRenderCurrentEdge};
    for (int y = band.clip.top; y < band.clip.bottom; ++y) {
        for (int x = band.clip.left; x < band.clip.right; ++x) {
            const size_t at = band.At(x, y);
            const int alpha = frame.edgeAlpha[at];
            if (!alpha) continue;
            if (alpha == 255) Put(&frame.rgb[at * 3], inks[frame.edgeInk[at]]);
            else Blend(&frame.rgb[at * 3], inks[frame.edgeInk[at]], alpha);
        }
    }
}

// The grid and the global axes, where nothing drawn is in front of them or on them.
void DrawWorld(const PanelWork& work, const Band& band) {
    RenderFrame& frame = *band.frame;
    for (const WorldLine& line : work.worldLines) {
        RasterLine(line.a, line.b, 1, band.clip, [&](int x, int y, double z) {
            const size_t at = band.At(x, y);
            if (z > frame.depth[at] + kRenderEdgeDepthBias) Put(&frame.rgb[at * 3], line.color);
        });
    }
    for (const WorldTriangle& head : work.worldHeads) {
        RasterAnyTriangle(head.a, head.b, head.c, band.clip, [&](int x, int y, double z) {
            const size_t at = band.At(x, y);
            if (z > frame.depth[at] + kRenderEdgeDepthBias) Put(&frame.rgb[at * 3], head.color);
        });
    }
}

// The selected faces tinted, more strongly where they are seen, and outlined; one smaller than the least size as
// a tinted square of that size with a rim.
void DrawSelectedFaces(const PanelWork& work, const Band& band) {
    const HostDocument& document = *work.panel->scene.document;
    RenderFrame& frame = *band.frame;
    std::vector<ScreenVertex> polygon;
    for (const SelectedFace& selected : work.selectedFaces) {
        const HostObject& object = *document.objects[size_t(selected.object)];
        const ScreenVertex* projected = work.points.get() + work.first[size_t(selected.object)];
        polygon.clear();
        bool usable = true;
        for (int index : object.faces[size_t(selected.face)]) {
            if (index < 0 || index >= int(object.vertices.size())) continue;
            usable = usable && Usable(projected[index]);
            polygon.push_back(projected[index]);
        }
        if (!usable || polygon.size() < 3) continue;
        double minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY, sumX = 0.0, sumY = 0.0;
        for (const ScreenVertex& p : polygon) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            sumX += p.x, sumY += p.y;
        }
        if (maxY < band.clip.top - kRenderSelectionMinimum || minY > band.clip.bottom + kRenderSelectionMinimum)
            continue;
        if (maxX - minX < kRenderSelectionMinimum && maxY - minY < kRenderSelectionMinimum) {
            const ScreenPoint centre{sumX / polygon.size(), sumY / polygon.size()};
            Square(band, centre, kRenderSelectionMinimum, kRenderHighlight, 255);
            Square(band, centre, kRenderSelectionMinimum - 2, kRenderBackground, 255);
            Square(band, centre, kRenderSelectionMinimum - 2, kRenderHighlight, kRenderFaceAlpha);
            continue;
        }
        RasterPolygon(&polygon, band.clip, [&](int x, int y, double) {
            const size_t at = band.At(x, y);
            const bool seen = frame.objects[at] == selected.object && frame.faces[at] == selected.face;
            Blend(&frame.rgb[at * 3], kRenderHighlight, seen ? kRenderFaceAlpha : kRenderHiddenFaceAlpha);
        });
        // Outlined too, so that a face hidden behind others still shows where it is.
        for (size_t i = 0; i < polygon.size(); ++i) {
            const ScreenVertex& a = polygon[i];
            const ScreenVertex& b = polygon[(i + 1) % polygon.size()];
            OverlayLine(band, ScreenPoint{a.x, a.y}, ScreenPoint{b.x, b.y}, 1, kRenderHighlight);
        }
    }
}

void PaintRows(const PanelWork& work, const Band& band) {
    if (band.clip.top >= band.clip.bottom || band.clip.left >= band.clip.right) return;
    if (work.panel->scene.document) {
        for (const FaceChunk& chunk : work.faceChunks) {
            for (const FaceRef& ref : chunk.faces) {
                if (ref.bottom > band.clip.top && ref.top < band.clip.bottom)
                    DrawFace(work, band, ref.object, ref.face);
            }
        }
        LayEdges(band);
    }
    DrawWorld(work, band);
    if (work.panel->scene.document) DrawSelectedFaces(work, band);
    for (const ScreenSegment& line : work.selectedLines) {
        if (std::fabs(line.a.x - line.b.x) < 0.5 && std::fabs(line.a.y - line.b.y) < 0.5) {
            Square(band, line.a, kRenderMarkerSize, kRenderHighlight, 255);
        } else {
            OverlayLine(band, line.a, line.b, kRenderSelectedLineWidth, kRenderHighlight);
        }
    }
    for (const ScreenPoint& p : work.selectedVertices) Square(band, p, kRenderMarkerSize, kRenderHighlight, 255);
    for (const ScreenArrow& arrow : work.arrows) DrawArrow(band, arrow);
    const RenderPanel& panel = *work.panel;
    if (panel.area.left > 0)
        FillRect(band, panel.area.left, panel.area.top, 1, panel.area.height, kRenderSeparator, 255);
}

// A segment of the selection stretched about its middle to the least size.
ScreenSegment AtLeastMinimum(ScreenPoint a, ScreenPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.5) || length >= kRenderSelectionMinimum) return ScreenSegment{a, b};
    const double grow = (kRenderSelectionMinimum - length) / 2.0 / length;
    return ScreenSegment{ScreenPoint{a.x - dx * grow, a.y - dy * grow}, ScreenPoint{b.x + dx * grow, b.y + dy * grow}};
}

void AddWorldArrow(PanelWork* work, const RenderCamera& camera, const RenderVector& tip, RenderColor color) {
    const ScreenVertex tail = ProjectVertex(camera, RenderVector{}), end = ProjectVertex(camera, tip);
    if (!Usable(tail) || !Usable(end)) return;
    const double dx = end.x - tail.x, dy = end.y - tail.y, length = std::sqrt(dx * dx + dy * dy);
    if (length < 2.0) {
        work->worldLines.push_back(WorldLine{tail, end, color});
        return;
    }
    const double ux = dx / length, uy = dy / length, headLength = std::min(9.0, length * 0.5), half = headLength * 0.45;
    const ScreenVertex base{end.x - ux * headLength, end.y - uy * headLength, end.z};
    work->worldLines.push_back(WorldLine{tail, base, color});
    work->worldHeads.push_back(WorldTriangle{end, ScreenVertex{base.x - uy * half, base.y + ux * half, end.z},
                                             ScreenVertex{base.x + uy * half, base.y - ux * half, end.z}, color});
}

void AddLocalAxes(PanelWork* work, const RenderCamera& camera, const HostMatrix& global, double length, int width) {
    const RenderVector origin{global.m[12], global.m[13], global.m[14]};
    for (int axis = 0; axis < 3; ++axis) {
        RenderVector d{global.m[4 * axis], global.m[4 * axis + 1], global.m[4 * axis + 2]};
        const double norm = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (!(norm > 0.0) || !std::isfinite(norm)) continue;
        const RenderVector tip{origin.x + d.x / norm * length, origin.y + d.y / norm * length, origin.z + d.z / norm * length};
        work->arrows.push_back(ScreenArrow{Project(camera, origin), Project(camera, tip), kRenderAxis[axis], width});
    }
}

// An object's `count` faces or vertices added to the runs, `fill` of which are in the last run.
template <typename Chunk>
void AddSpans(int object, size_t count, std::vector<Chunk>* chunks, size_t* fill) {
    for (size_t begin = 0; begin < count;) {
        if (*fill == kChunkSize) chunks->emplace_back(), *fill = 0;
        const size_t end = std::min(count, begin + (kChunkSize - *fill));
        chunks->back().spans.push_back(Span{object, begin, end});
        *fill += end - begin;
        begin = end;
    }
}

// What the rows of a panel share, before the projection: the runs of vertices and faces, the shading ramps, the
// grid and the global axes, the arrows.
void PreparePanel(const RenderPanel& panel, const RenderFrame& frame, PanelWork* work) {
    work->panel = &panel;
    work->clip = Clip{std::max(0, panel.area.left), std::max(0, panel.area.top),
                      std::min(frame.width, panel.area.left + panel.area.width),
                      std::min(frame.height, panel.area.top + panel.area.height)};
    for (int step = 0; step < kRenderShadeSteps; ++step) {
        work->frontRamp[step] = Mix(kRenderFrontDark, kRenderFrontLight, step, kRenderShadeSteps);
        work->backRamp[step] = Mix(kRenderBackDark, kRenderBackLight, step, kRenderShadeSteps);
    }
    const RenderCamera& camera = panel.camera;
    work->back = ViewBack(camera);
    const RenderVector light{work->back.x + kRenderLightUp * camera.up.x - kRenderLightLeft * camera.right.x,
                             work->back.y + kRenderLightUp * camera.up.y - kRenderLightLeft * camera.right.y,
                             work->back.z + kRenderLightUp * camera.up.z - kRenderLightLeft * camera.right.z};
    const double norm = std::sqrt(Dot(light, light));
    work->light = RenderVector{light.x / norm, light.y / norm, light.z / norm};
    const RenderScene& scene = panel.scene;
    const RenderExtent& extent = scene.extent;
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < extent.gridLines[k]; ++i) {
            const double along = extent.gridLow[k] + i * extent.gridStep;
            const RenderVector a =
                k == 0 ? RenderVector{along, 0.0, extent.gridLow[1]} : RenderVector{extent.gridLow[0], 0.0, along};
            const RenderVector b =
                k == 0 ? RenderVector{along, 0.0, extent.gridHigh[1]} : RenderVector{extent.gridHigh[0], 0.0, along};
            work->worldLines.push_back(WorldLine{ProjectVertex(camera, a), ProjectVertex(camera, b), kRenderGrid});
        }
    }
    const double globalLength = kRenderGlobalAxisLength * extent.size;
    AddWorldArrow(work, camera, RenderVector{globalLength, 0.0, 0.0}, kRenderGlobalAxis[0]);
    AddWorldArrow(work, camera, RenderVector{0.0, globalLength, 0.0}, kRenderGlobalAxis[1]);
    AddWorldArrow(work, camera, RenderVector{0.0, 0.0, globalLength}, kRenderGlobalAxis[2]);
    if (!scene.document) return;
    const HostDocument& document = *scene.document;
    size_t total = 0;
    work->first.assign(document.objects.size(), 0);
    for (size_t i = 0; i < document.objects.size(); ++i) {
        work->first[i] = total;
        if (document.objects[i]) total += document.objects[i]->vertices.size();
    }
    work->points.reset(new ScreenVertex[total]);
    work->fixed.reset(new FixedPoint[total]);
    // Runs of about kChunkSize, across objects: a scene of many small objects makes few runs.
    size_t vertexFill = kChunkSize, faceFill = kChunkSize;
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        if (!object) continue;
        AddSpans(int(i), object->vertices.size(), &work->vertexChunks, &vertexFill);
        AddSpans(int(i), object->faces.size(), &work->faceChunks, &faceFill);
    }
    for (size_t i = 0; scene.otherAxes && i < document.objects.size(); ++i) {
        if (!document.objects[i] || int(i) == scene.current) continue;
        AddLocalAxes(work, camera, scene.globals[i], kRenderAxisLength * extent.size, kRenderAxisWidth);
    }
    if (scene.current >= 0) {
        AddLocalAxes(work, camera, scene.globals[size_t(scene.current)], kRenderCurrentAxisLength * extent.size,
                     kRenderCurrentAxisWidth);
    }
}

// The selection on the screen, from the projected vertices.
void CollectSelection(PanelWork* work) {
    const HostDocument& document = *work->panel->scene.document;
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        if (!object) continue;
        const ScreenVertex* projected = work->points.get() + work->first[i];
        const int count = int(object->vertices.size());
        for (int f : object->selectedFaces) {
            if (f < int(object->faces.size())) work->selectedFaces.push_back(SelectedFace{int(i), f});
        }
        for (const std::pair<int, int>& line : object->selectedLines) {
            if (line.first < 0 || line.first >= int(object->faces.size())) continue;
            const HostFaceList::Face face = object->faces[size_t(line.first)];
            const int points = int(face.size());
            if (line.second < 0 || line.second >= points) continue;
            const int a = face[line.second], b = face[(line.second + 1) % points];
            if (a < 0 || b < 0 || a >= count || b >= count || !Usable(projected[a]) || !Usable(projected[b])) continue;
            work->selectedLines.push_back(AtLeastMinimum(ScreenPoint{projected[a].x, projected[a].y},
                                                         ScreenPoint{projected[b].x, projected[b].y}));
        }
    }
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        if (!object) continue;
        const ScreenVertex* projected = work->points.get() + work->first[i];
        for (int v : object->selectedVertices) {
            if (v < int(object->vertices.size()) && Usable(projected[v])) {
                work->selectedVertices.push_back(ScreenPoint{projected[v].x, projected[v].y});
            }
        }
    }
}

// The bits of some doubles and small values, mixed into one hash.
struct Hasher {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t word) { value = (value ^ word) * 1099511628211ull; }
    void Add(double number) {
        uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        Add(bits);
    }
};

// Leaves out the larger faces that repeat an earlier face exactly (the same points in the same order, projected
// to the same bits) and belong to an object that is not current: such a face wins no pixel from the first, whose
// depth it only equals, and its edges lie on the first's with the same strength and colour. Scenes of stacked
// copies would otherwise test every pixel of every copy.
void LeaveOutRepeatedFaces(PanelWork* work) {
    const HostDocument& document = *work->panel->scene.document;
    const int64_t large = int64_t(8) * kSubpixel;
    struct Seen {
        int object, face;
    };
    std::unordered_multimap<uint64_t, Seen> seen;
    auto points = [&](int object, int face, std::vector<const ScreenVertex*>* out) {
        const HostObject& o = *document.objects[size_t(object)];
        out->clear();
        for (int index : o.faces[size_t(face)]) {
            if (index >= 0 && index < int(o.vertices.size()))
                out->push_back(&work->points[work->first[size_t(object)] + size_t(index)]);
        }
    };
    std::vector<const ScreenVertex*> mine, theirs;
    for (FaceChunk& chunk : work->faceChunks) {
        size_t kept = 0;
        for (const FaceRef& ref : chunk.faces) {
            const HostObject& object = *document.objects[size_t(ref.object)];
            const FixedPoint* fixed = work->fixed.get() + work->first[size_t(ref.object)];
            FaceBox box;
            for (int index : object.faces[size_t(ref.face)]) {
                if (index < 0 || index >= int(object.vertices.size())) continue;
                box.minX = std::min(box.minX, fixed[index].x), box.maxX = std::max(box.maxX, fixed[index].x);
                box.minY = std::min(box.minY, fixed[index].y), box.maxY = std::max(box.maxY, fixed[index].y);
                box.inside = box.inside && fixed[index].x != kOutsideGuard;
            }
            bool repeated = false;
            if (box.inside && int64_t(box.maxX) - box.minX >= large && int64_t(box.maxY) - box.minY >= large) {
                points(ref.object, ref.face, &mine);
                Hasher hash;
                for (const ScreenVertex* p : mine) hash.Add(p->x), hash.Add(p->y), hash.Add(p->z);
                auto range = seen.equal_range(hash.value);
                for (auto it = range.first; it != range.second && !repeated; ++it) {
                    points(it->second.object, it->second.face, &theirs);
                    repeated = theirs.size() == mine.size() &&
                               std::equal(mine.begin(), mine.end(), theirs.begin(),
                                          [](const ScreenVertex* a, const ScreenVertex* b) {
                                              return a->x == b->x && a->y == b->y && a->z == b->z;
                                          });
                }
                if (!repeated) seen.emplace(hash.value, Seen{ref.object, ref.face});
                repeated = repeated && ref.object != work->panel->scene.current;
            }
            if (!repeated) chunk.faces[kept++] = ref;
        }
        chunk.faces.resize(kept);
    }
}

// Calls work(k) for k from 0 to count - 1, on up to `threads` threads (this one among them).
template <typename Work>
void InParallel(int threads, size_t count, Work work) {
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t k = next++; k < count; k = next++) work(k);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads && size_t(t) < count; ++t) helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers) helper.join();
}

void StartFrame(RenderFrame* frame, int width, int height) {
    frame->width = std::max(0, width);
    frame->height = std::max(0, height);
    const size_t pixels = size_t(frame->width) * size_t(frame->height);
    frame->rgb.assign(pixels * 3, 255);
    frame->depth.assign(pixels, kNoDepth);
    frame->objects.assign(pixels, -1);
    frame->faces.assign(pixels, -1);
    frame->edgeAlpha.assign(pixels, 0);
    frame->edgeInk.assign(pixels, 0);
    for (size_t i = 0; i < pixels; ++i) Put(&frame->rgb[i * 3], kRenderBackground);
}

}  // namespace

void PaintPicture(const RenderPicture& picture, int threads, RenderFrame* frame) {
    StartFrame(frame, picture.width, picture.height);
    for (const RenderPanel& panel : picture.panels) {
        PanelWork work;
        PreparePanel(panel, *frame, &work);
        const int rows = work.clip.bottom - work.clip.top;
        if (rows <= 0 || work.clip.right <= work.clip.left) continue;
        InParallel(threads, work.vertexChunks.size(), [&](size_t k) { ProjectVertices(&work, work.vertexChunks[k]); });
        if (panel.scene.document) CollectSelection(&work);
        InParallel(threads, work.faceChunks.size(), [&](size_t k) { SortFaces(work, &work.faceChunks[k]); });
        if (panel.scene.document) LeaveOutRepeatedFaces(&work);
        // Bands of rows, more than threads so that a busy band does not hold the others up.
        const int bands = std::max(1, std::min(4 * threads, rows / 8));
        InParallel(threads, size_t(bands), [&](size_t k) {
            Scratch scratch;
            Band rowsOf{frame, work.clip, &scratch};
            rowsOf.clip.top = work.clip.top + int(int64_t(rows) * int64_t(k) / bands);
            rowsOf.clip.bottom = work.clip.top + int(int64_t(rows) * int64_t(k + 1) / bands);
            PaintRows(work, rowsOf);
        });
    }
}

RenderHit HitAt(const RenderFrame& frame, int x, int y) {
    RenderHit hit;
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return hit;
    const size_t at = size_t(y) * size_t(frame.width) + size_t(x);
    if (frame.objects[at] < 0) return hit;
    hit.object = frame.objects[at];
    hit.face = frame.faces[at];
    hit.depth = frame.depth[at];
    return hit;
}
