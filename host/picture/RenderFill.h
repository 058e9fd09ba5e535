// The rasteriser's coverage: which pixels' centres a triangle, a polygon or
// a segment covers. Points inside the guard band are turned to fixed point
// (1/256 pixel) and tested exactly, by the top-left rule: a pixel's centre
// on an edge belongs to the side that a point an infinitesimal step right
// (and a smaller step down) of it lies on, so that faces sharing an edge
// share none of its pixels whichever way each is filled. A polygon is
// filled by the non-zero rule over its own edges, so a concave face keeps
// its notch and a hole joined by a seam stays open; an edge with an end past
// the guard band is followed in doubles instead, the same for both faces
// that hold it, and nothing is clipped.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// A point on the screen with its depth (ViewDepth); x is NaN for a point that is not finite.
struct ScreenVertex {
    double x, y, z;
};

// A point on the screen in 1/256 pixels, or kNotFinite or kOutsideGuard in x.
struct FixedPoint {
    int32_t x, y;
};

// Pixels [left, right) x [top, bottom).
struct Clip {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Pixels [left, right) of row y, filled by a polygon. Written by PolygonSpans.
struct PixelSpan {
    int y, left, right;
};

// An edge of a polygon as PolygonSpans walks it. Written by PolygonSpans.
struct SpanEdge {
    int top, bottom;         // the rows whose centres it crosses, [top, bottom)
    int winding;             // +1 running down the screen, -1 up
    bool exact;              // both ends inside the guard band: crossings in fixed point
    int64_t x0, y0, dx, dy;  // exact: the upper end and the step to the lower, in 1/256 pixel
    double fx, fy, slope;    // not exact: the end nearer the origin, and x's step per pixel down
};

// A crossing of a row by an edge: pixels left of `x` take its winding. Written by PolygonSpans.
struct SpanCrossing {
    int x;
    int winding;
};

// Room PolygonSpans reuses from polygon to polygon.
struct PolygonScratch {
    std::vector<SpanEdge> edges;
    std::vector<int> active;  // edges crossing the row
    std::vector<SpanCrossing> crossings;
    std::vector<PixelSpan> spans;
};

// The depth over a polygon: z = z0 + dzdx (x - x0) + dzdy (y - y0). Written by PolygonPlane.
struct DepthPlane {
    double x0 = 0.0, y0 = 0.0, z0 = 0.0, dzdx = 0.0, dzdy = 0.0;
};

const double kGuardBand = 4194304.0;  // points further out than this many pixels are not turned to fixed point
const int kSubpixelBits = 8;          // fixed point: 1/256 pixel
const int64_t kSubpixel = int64_t(1) << kSubpixelBits;
const int32_t kNotFinite = INT32_MIN;         // a fixed point's x: the point is not finite
const int32_t kOutsideGuard = INT32_MIN + 1;  // its x: the point lies past the guard band

// The nearest 1/256 pixel of a coordinate inside the guard band, without a call to the library.
inline int32_t Subpixels(double value) {
    const double scaled = value * kSubpixel + 0.5;
    const int32_t truncated = int32_t(scaled);
    return truncated - (double(truncated) > scaled ? 1 : 0);
}

// floor(value) for a value an int holds, without a call to the library (which i686 code makes for floor).
inline int FloorSmall(double value) {
    const int truncated = int(value);
    return truncated - (double(truncated) > value ? 1 : 0);
}

inline FixedPoint Fixed(const ScreenVertex& v) {
    if (std::isnan(v.x)) return FixedPoint{kNotFinite, 0};
    if (!(std::fabs(v.x) < kGuardBand && std::fabs(v.y) < kGuardBand)) return FixedPoint{kOutsideGuard, 0};
    return FixedPoint{Subpixels(v.x), Subpixels(v.y)};
}

// The first pixel whose centre is at or after `subpixels`, and the last at or before it.
inline int32_t FirstCentre(int32_t subpixels) { return -((-(subpixels - int32_t(kSubpixel / 2))) >> kSubpixelBits); }
inline int32_t LastCentre(int32_t subpixels) { return (subpixels - int32_t(kSubpixel / 2)) >> kSubpixelBits; }

// Whether the polygon of fixed points, every one inside the guard band, is convex and winds round once, so that a
// fan of triangles from its first point covers it exactly.
bool ConvexPolygon(const FixedPoint* points, const int* order, size_t count);
// The pixels of `clip` that the polygon of the points order[0..count) covers by the non-zero rule, row by row,
// into scratch->spans.
void PolygonSpans(const ScreenVertex* points, const FixedPoint* fixed, const int* order, size_t count, const Clip& clip,
                  PolygonScratch* scratch);
// The plane of the polygon's points on the screen (Newell's normal through their mean); false when it is seen
// edge on.
bool PolygonPlane(const ScreenVertex* points, const int* order, size_t count, DepthPlane* plane);
// The part of segment a-b inside the rectangle (Liang and Barsky); false when none is.
bool ClipSegment(ScreenVertex* a, ScreenVertex* b, double left, double top, double right, double bottom);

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

// Calls plot(x, y, depth) for every pixel of `clip` whose centre lies in the triangle, by the top-left rule: the
// corners, inside the guard band, in fixed point for the coverage, exact for the depth's plane.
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

// Calls plot(x, y, depth) for every pixel of `clip` that the polygon of the points order[0..count) covers:
// a convex one inside the guard band as a fan of triangles from its first point, any other by the non-zero rule,
// its depth from its plane. The points are finite.
template <typename Plot>
void RasterPolygon(const ScreenVertex* points, const FixedPoint* fixed, const int* order, size_t count,
                   const Clip& clip, PolygonScratch* scratch, Plot plot) {
    if (count < 3) return;
    bool inside = true;
    for (size_t i = 0; i < count && inside; ++i) inside = fixed[order[i]].x != kOutsideGuard;
    if (inside && (count == 3 || ConvexPolygon(fixed, order, count))) {
        const int first = order[0];
        for (size_t i = 2; i < count; ++i) {
            RasterTriangle(points[first], points[order[i - 1]], points[order[i]], fixed[first], fixed[order[i - 1]],
                           fixed[order[i]], clip, plot);
        }
        return;
    }
    DepthPlane plane;
    if (!PolygonPlane(points, order, count, &plane)) return;
    PolygonSpans(points, fixed, order, count, clip, scratch);
    for (const PixelSpan& span : scratch->spans) {
        const double rowDepth = plane.z0 + plane.dzdy * (double(span.y) + 0.5 - plane.y0);
        for (int x = span.left; x < span.right; ++x)
            plot(x, span.y, rowDepth + plane.dzdx * (double(x) + 0.5 - plane.x0));
    }
}

// Calls plot(x, y, depth) for the pixels of a segment `width` pixels wide across its main direction, one step
// per pixel along it, clipped to `clip` as a segment first.
template <typename Plot>
void RasterLine(ScreenVertex a, ScreenVertex b, int width, const Clip& clip, Plot plot) {
    if (std::isnan(a.x) || std::isnan(b.x)) return;
    const double pad = width + 1.0;
    if (!ClipSegment(&a, &b, clip.left - pad, clip.top - pad, clip.right + pad, clip.bottom + pad)) return;
    const bool alongX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    // Walk along the main axis `u`, across `v`.
    double u0 = alongX ? a.x : a.y, u1 = alongX ? b.x : b.y, v0 = alongX ? a.y : a.x, v1 = alongX ? b.y : b.x;
    double z0 = a.z, z1 = b.z;
    if (u1 < u0) std::swap(u0, u1), std::swap(v0, v1), std::swap(z0, z1);
    const double du = u1 - u0;
    // Clipped, the segment lies within the clip and `pad` round it, so ints hold its pixels.
    const int first = FloorSmall(u0), last = FloorSmall(u1);
    for (int i = first; i <= last; ++i) {
        const double u = std::max(u0, std::min(u1, double(i) + 0.5));
        const double t = du > 0.0 ? (u - u0) / du : 0.0;
        const double v = v0 + (v1 - v0) * t, z = z0 + (z1 - z0) * t;
        const int j0 = FloorSmall(v - width / 2.0 + 0.5);
        for (int j = j0; j < j0 + width; ++j) {
            const int x = alongX ? i : j, y = alongX ? j : i;
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) plot(x, y, z);
        }
    }
}
