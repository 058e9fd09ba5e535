#include "host/picture/RenderFill.h"

namespace {

const int kFarRow = 1 << 30;  // a row key past every picture's rows

// The first row whose centre lies at or below the point: one key a point, whichever edge ends there, so that the
// edges crossing a row are always a closed polygon's.
int RowKey(const ScreenVertex& p) {
    if (std::fabs(p.y) < kGuardBand) return FirstCentre(Subpixels(p.y));
    return p.y < 0.0 ? -kFarRow : kFarRow;
}

int64_t CeilDivide(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// The first pixel of row `y` whose centre lies at or right of the edge: those left of it take its winding.
int64_t CrossingOf(const SpanEdge& e, int y) {
    if (e.exact) {
        // x at the row's centre, times dy: the same from either end.
        const int64_t n = e.x0 * e.dy + e.dx * (int64_t(y) * kSubpixel + kSubpixel / 2 - e.y0);
        return CeilDivide(n - kSubpixel / 2 * e.dy, kSubpixel * e.dy);
    }
    const double x = e.fx + (double(y) + 0.5 - e.fy) * e.slope;
    if (!(x > -1e15)) return int64_t(-1e15);
    if (!(x < 1e15)) return int64_t(1e15);
    return int64_t(std::ceil(x - 0.5));
}

}  // namespace

bool ConvexPolygon(const FixedPoint* points, const int* order, size_t count) {
    // A quad turning the same way at every corner turns once round: most faces of a mesh.
    if (count == 4) {
        int64_t dx[4], dy[4];
        for (size_t i = 0; i < 4; ++i) {
            const FixedPoint a = points[order[i]], b = points[order[(i + 1) & 3]];
            dx[i] = int64_t(b.x) - a.x, dy[i] = int64_t(b.y) - a.y;
        }
        int positive = 0, negative = 0;
        for (size_t i = 0; i < 4; ++i) {
            const int64_t cross = dx[i] * dy[(i + 1) & 3] - dy[i] * dx[(i + 1) & 3];
            positive += cross > 0, negative += cross < 0;
        }
        if (positive == 4 || negative == 4) return true;
    }
    auto step = [&](size_t i, int64_t* dx, int64_t* dy) {
        const FixedPoint a = points[order[i % count]], b = points[order[(i + 1) % count]];
        *dx = int64_t(b.x) - a.x, *dy = int64_t(b.y) - a.y;
        return *dx != 0 || *dy != 0;
    };
    size_t start = 0;
    int64_t px = 0, py = 0;
    while (start < count && !step(start, &px, &py)) ++start;
    if (start == count) return false;
    // Every turn the same way, no edge turning back on the one before it.
    int turn = 0;
    for (size_t i = start + 1; i <= start + count; ++i) {
        int64_t dx, dy;
        if (!step(i, &dx, &dy)) continue;
        const int64_t cross = px * dy - py * dx;
        if (cross == 0 && px * dx + py * dy < 0) return false;
        const int sign = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (sign && turn && sign != turn) return false;
        if (sign) turn = sign;
        px = dx, py = dy;
    }
    if (!turn) return false;
    // And once round: the edges turn from running down to running up and back once.
    int last = 0, changes = 0;
    for (size_t i = 0; i < count; ++i) {
        int64_t dx, dy;
        step(i, &dx, &dy);
        if (dy) last = dy > 0 ? 1 : -1;
    }
    for (size_t i = 0; i < count; ++i) {
        int64_t dx, dy;
        step(i, &dx, &dy);
        if (!dy) continue;
        const int sign = dy > 0 ? 1 : -1;
        changes += sign != last;
        last = sign;
    }
    return changes <= 2;
}

void PolygonSpans(const ScreenVertex* points, const FixedPoint* fixed, const int* order, size_t count, const Clip& clip,
                  PolygonScratch* scratch) {
    std::vector<SpanEdge>& edges = scratch->edges;
    edges.clear();
    scratch->spans.clear();
    for (size_t i = 0; i < count; ++i) {
        const int a = order[i], b = order[(i + 1) % count];
        const int keyA = RowKey(points[a]), keyB = RowKey(points[b]);
        if (keyA == keyB) continue;
        // From the upper end to the lower, whichever way the polygon runs.
        const bool down = keyA < keyB;
        const int upper = down ? a : b, lower = down ? b : a;
        SpanEdge e{};
        e.top = std::max(clip.top, std::min(keyA, keyB));
        e.bottom = std::min(clip.bottom, std::max(keyA, keyB));
        if (e.top >= e.bottom) continue;
        e.winding = down ? 1 : -1;
        e.exact = fixed[upper].x != kOutsideGuard && fixed[lower].x != kOutsideGuard;
        if (e.exact) {
            e.x0 = fixed[upper].x, e.y0 = fixed[upper].y;
            e.dx = int64_t(fixed[lower].x) - fixed[upper].x, e.dy = int64_t(fixed[lower].y) - fixed[upper].y;
        } else {
            const ScreenVertex& u = points[upper];
            const ScreenVertex& l = points[lower];
            // From the end nearer the picture, where the doubles are finest.
            const bool fromUpper = std::max(std::fabs(u.x), std::fabs(u.y)) <= std::max(std::fabs(l.x), std::fabs(l.y));
            const ScreenVertex& from = fromUpper ? u : l;
            const double dy = l.y - u.y;
            e.fx = from.x, e.fy = from.y;
            e.slope = dy != 0.0 ? (l.x - u.x) / dy : 0.0;
        }
        edges.push_back(e);
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const SpanEdge& p, const SpanEdge& q) { return p.top < q.top; });
    std::vector<int>& active = scratch->active;
    std::vector<SpanCrossing>& crossings = scratch->crossings;
    active.clear();
    size_t next = 0;
    for (int y = edges[0].top; y < clip.bottom && (next < edges.size() || !active.empty()); ++y) {
        while (next < edges.size() && edges[next].top == y) active.push_back(int(next++));
        size_t kept = 0;
        crossings.clear();
        for (int k : active) {
            const SpanEdge& e = edges[size_t(k)];
            if (e.bottom <= y) continue;
            active[kept++] = k;
            const int64_t x = std::max<int64_t>(clip.left, std::min<int64_t>(clip.right, CrossingOf(e, y)));
            crossings.push_back(SpanCrossing{int(x), e.winding});
        }
        active.resize(kept);
        std::sort(crossings.begin(), crossings.end(),
                  [](const SpanCrossing& p, const SpanCrossing& q) { return p.x < q.x; });
        // Left of every crossing the winding is 0; each one passed takes its winding away.
        int winding = 0, from = clip.left;
        for (const SpanCrossing& c : crossings) {
            if (winding != 0 && c.x > from) scratch->spans.push_back(PixelSpan{y, from, c.x});
            winding -= c.winding;
            from = std::max(from, c.x);
        }
    }
}

bool PolygonPlane(const ScreenVertex* points, const int* order, size_t count, DepthPlane* plane) {
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const ScreenVertex& p = points[order[i]];
        x0 += p.x, y0 += p.y, z0 += p.z;
    }
    x0 /= double(count), y0 /= double(count), z0 /= double(count);
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const ScreenVertex& p = points[order[i]];
        const ScreenVertex& q = points[order[(i + 1) % count]];
        const double ax = p.x - x0, ay = p.y - y0, az = p.z - z0, bx = q.x - x0, by = q.y - y0, bz = q.z - z0;
        nx += (ay - by) * (az + bz);
        ny += (az - bz) * (ax + bx);
        nz += (ax - bx) * (ay + by);
    }
    if (!(nz != 0.0) || !std::isfinite(nx / nz) || !std::isfinite(ny / nz)) return false;
    *plane = DepthPlane{x0, y0, z0, -nx / nz, -ny / nz};
    return true;
}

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
