#include "host/picture/RenderRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "host/picture/RenderBin.h"
#include "host/picture/RenderResolve.h"
#include "host/picture/RenderSetup.h"

namespace {

const double kNoDepth = -std::numeric_limits<double>::infinity();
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

// Where a face takes a pixel from what was in front there: a selected face in front is hidden now.
unsigned char Overtaken(unsigned char state, bool selected) {
    const unsigned char hidden = (state & kSelectionSeen) ? kSelectionHidden : 0;
    return (unsigned char)((state & ~kSelectionSeen) | hidden | (selected ? kSelectionSeen : 0));
}

// One face filled and shaded, followed by its edges in the edge layer; a face of fewer than three points, or
// without area, as lines that write depth. A selected face keeps the selection's state of the pixels it covers
// and marks its outline, unless it is drawn as a square of the least size (SortFaces marks those).
void DrawFace(const PanelWork& work, const Band& band, int o, int fi, bool selected) {
    const RenderScene& scene = work.panel->scene;
    const HostObject& object = *scene.document->objects[size_t(o)];
    RenderFrame& frame = *band.frame;
    const bool current = o == scene.current;
    const unsigned char ink = current ? 1 : 0;
    const int width = current ? 2 : 1;
    const ScreenVertex* projected = work.points + work.first[size_t(o)];
    const FixedPoint* fixed = work.fixed + work.first[size_t(o)];
    std::vector<int>& indices = band.scratch->indices;
    std::vector<ScreenVertex>& points = band.scratch->points;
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
    const bool marking = work.selectedFaces;
    int alpha = 255;
    if (surface) {
        const RenderColor shade = Shade(work, normal);
        auto fill = [&](int x, int y, double z) {
            const size_t at = band.At(x, y);
            if (!(z > frame.depth[at])) {
                if (selected) frame.selection[at] |= kSelectionHidden;
                return;
            }
            frame.depth[at] = z;
            frame.objects[at] = o;
            frame.faces[at] = fi;
            frame.edgeAlpha[at] = 0;
            if (marking) frame.selection[at] = Overtaken(frame.selection[at], selected);
            Put(&frame.rgb[at * 3], shade);
        };
        if (box.covers) RasterPolygon(projected, fixed, indices.data(), n, band.clip, &band.scratch->polygon, fill);
        for (size_t i = 0; selected && n >= 3 && i < n; ++i) {
            RasterLine(projected[indices[i]], projected[indices[(i + 1) % n]], 1, band.clip,
                       [&](int x, int y, double) { frame.selection[band.At(x, y)] |= kSelectionOutline; });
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
            if (marking) frame.selection[at] = Overtaken(frame.selection[at], false);
        }
        if (alpha > frame.edgeAlpha[at] || (alpha == frame.edgeAlpha[at] && ink > frame.edgeInk[at])) {
            frame.edgeAlpha[at] = (unsigned char)alpha;
            frame.edgeInk[at] = ink;
        }
    };
    for (size_t i = 0; i < (n == 2 ? 1 : n); ++i) RasterLine(points[i], points[(i + 1) % n], width, band.clip, edge);
}
// The faces whose rows reach the band, in order, each filled and followed by its edges in the edge layer.
void RasterRows(const PanelWork& work, const Band& band) {
    if (band.clip.top >= band.clip.bottom || band.clip.left >= band.clip.right || !work.panel->scene.document) return;
    for (const FaceChunk& chunk : work.faceChunks) {
        for (const FaceRef& ref : chunk.faces) {
            if (ref.bottom > band.clip.top && ref.top < band.clip.bottom)
                DrawFace(work, band, ref.object, ref.face, ref.tinted);
        }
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
    frame->selection.assign(pixels, 0);
    for (size_t i = 0; i < pixels; ++i) Put(&frame->rgb[i * 3], kRenderBackground);
}

}  // namespace

void PaintPicture(const RenderPicture& picture, int threads, RenderFrame* frame) {
    StartFrame(frame, picture.width, picture.height);
    for (const RenderPanel& panel : picture.panels) {
        PanelWork work;
        PreparePanel(panel, frame, &work);
        const int rows = work.clip.bottom - work.clip.top;
        if (rows <= 0 || work.clip.right <= work.clip.left) continue;
        // Bands of rows, more than threads so that a busy band does not hold the others up.
        work.bands = std::max(1, std::min(4 * threads, rows / 8));
        InParallel(threads, work.vertexChunks.size(), [&](size_t k) { ProjectVertices(&work, &work.vertexChunks[k]); });
        if (panel.scene.document) CollectSelection(&work);
        InParallel(threads, work.faceChunks.size(), [&](size_t k) { SortFaces(work, &work.faceChunks[k]); });
        for (const VertexChunk& chunk : work.vertexChunks) work.marked |= chunk.marked;
        for (const FaceChunk& chunk : work.faceChunks) work.marked |= chunk.marked;
        if (panel.scene.document) LeaveOutRepeatedFaces(&work);
        InParallel(threads, size_t(work.bands), [&](size_t k) {
            Scratch scratch;
            Band rowsOf{frame, work.clip, &scratch, int(k)};
            BandRows(work, int(k), &rowsOf.clip.top, &rowsOf.clip.bottom);
            RasterRows(work, rowsOf);
            ResolveRows(work, rowsOf);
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
