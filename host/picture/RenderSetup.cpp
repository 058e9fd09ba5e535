/*
 * Turns a panel and its camera into a PanelWork that later stages read. PreparePanel must run
 * first: it borrows buffers from the frame's room, lays the objects' vertices end to end,
 * allocates the selection maps and cuts the vertices and faces into runs. ProjectVertices then
 * fills the projected points one run at a time, and CollectSelection and MarkLine read those
 * points, so the projection has to be complete before they start. BandRows and BandOf divide the
 * clipped rows by the band count held in the same PanelWork.
 */
#include "host/picture/RenderSetup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A vertex with a coordinate that is not finite comes back with NaN in x, which is the mark that
// Usable looks for.
ScreenVertex ProjectVertex(const RenderCamera& camera, const RenderVector& p) {
    const ScreenPoint s = Project(camera, p);
    const double z = ViewDepth(camera, p);
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(z)) {
        return ScreenVertex{std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
    }
    return ScreenVertex{s.x, s.y, z};
}

// Rounds to the nearest step between the two colours. From 10 to 20 in 5 steps, step 1 gives (10 *
// 3 + 20 * 1 + 2) / 4 = 13. Step 0 is exactly `dark` and step `steps - 1` exactly `light`; `steps`
// must be at least 2, being divided by less one.
RenderColor Mix(RenderColor dark, RenderColor light, int step, int steps) {
    auto channel = [&](int a, int b) {
        return (unsigned char)((a * (steps - 1 - step) + b * step + (steps - 1) / 2) / (steps - 1));
    };
    return RenderColor{channel(dark.r, light.r), channel(dark.g, light.g), channel(dark.b, light.b)};
}

// A segment on the screen without depth.
struct ScreenSegment {
    ScreenPoint a, b;
};

// A segment of the selection stretched about its middle to the least size.
ScreenSegment AtLeastMinimum(ScreenPoint a, ScreenPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length also returns here. A segment of half a pixel or
    // less has no dependable direction to stretch along and stays as it is. Were the least size 6,
    // a length of 2 would give grow = (6 - 2) / 2 / 2 = 1, moving both ends out by 2 pixels.
    if (!(length > 0.5) || length >= kRenderSelectionMinimum) return ScreenSegment{a, b};
    const double grow = (kRenderSelectionMinimum - length) / 2.0 / length;
    return ScreenSegment{ScreenPoint{a.x - dx * grow, a.y - dy * grow}, ScreenPoint{b.x + dx * grow, b.y + dy * grow}};
}

void AddWorldArrow(PanelWork* work, const RenderCamera& camera, const RenderVector& tip, RenderColor color) {
    const ScreenVertex tail = ProjectVertex(camera, RenderVector{}), end = ProjectVertex(camera, tip);
    // One end that cannot be projected drops the whole arrow.
    if (!Usable(tail) || !Usable(end)) return;
    const double dx = end.x - tail.x, dy = end.y - tail.y, length = std::sqrt(dx * dx + dy * dy);
    // Too short for a head, and possibly of zero length, which the division below could not take.
    if (length < 2.0) {
        work->worldLines.push_back(WorldLine{tail, end, color});
        return;
    }
    // The head takes at most half the arrow: a length of 10 gives a head 5 long and 2.25 to either
    // side, a length of 40 one of 9 and 4.05.
    const double ux = dx / length, uy = dy / length, headLength = std::min(9.0, length * 0.5), half = headLength * 0.45;
    const ScreenVertex base{end.x - ux * headLength, end.y - uy * headLength, end.z};
    work->worldLines.push_back(WorldLine{tail, base, color});
    work->worldHeads.push_back(WorldTriangle{end, ScreenVertex{base.x - uy * half, base.y + ux * half, end.z},
                                             ScreenVertex{base.x + uy * half, base.y - ux * half, end.z}, color});
}

// The matrix holds the axes' directions at m[0], m[4] and m[8] and the origin at m[12]. Directions
// are normalised first, so an object's own scale does not change the length of its arrows.
void AddLocalAxes(PanelWork* work, const RenderCamera& camera, const HostMatrix& global, double length, int width) {
    const RenderVector origin{global.m[12], global.m[13], global.m[14]};
    for (int axis = 0; axis < 3; ++axis) {
        RenderVector d{global.m[4 * axis], global.m[4 * axis + 1], global.m[4 * axis + 2]};
        const double norm = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // An axis scaled to nothing, or not finite, has no direction; it is skipped and the others
        // are still drawn.
        if (!(norm > 0.0) || !std::isfinite(norm)) continue;
        const RenderVector tip{origin.x + d.x / norm * length, origin.y + d.y / norm * length, origin.z + d.z / norm * length};
        work->arrows.push_back(ScreenArrow{Project(camera, origin), Project(camera, tip), kRenderAxis[axis], width});
    }
}

// A run taken afresh: what an earlier frame left in it is cleared, its room kept.
void Clear(VertexChunk* chunk) {
    chunk->spans.clear();
    chunk->marked = 0;
}
void Clear(FaceChunk* chunk) {
    chunk->spans.clear();
    chunk->faces.clear();
    chunk->bandStart.clear();
    chunk->binned.clear();
    chunk->large.clear();
    chunk->marked = 0;
}

// An object's `count` faces or vertices added to the runs, the first `used` of which are taken, `fill` items of
// them in the last one. Runs left from an earlier frame are taken again.
template <typename Chunk>
void AddSpans(int object, size_t count, std::vector<Chunk>* chunks, size_t* used, size_t* fill) {
    // `used` and `fill` carry over from one object to the next, which is how objects come to share
    // a run. Were kChunkSize 100, objects of 70 and 50 items would give run 0 the spans [0, 70)
    // and [0, 30), and run 1 the span [30, 50). A count of zero adds nothing.
    for (size_t begin = 0; begin < count;) {
        // Before the first run is taken `fill` is 0 too, so a test for a full run alone would not
        // open one.
        if (*used == 0 || *fill == kChunkSize) {
            if (*used == chunks->size()) chunks->emplace_back();
            // Cleared at the moment it is taken, or spans of an earlier frame would stay in front
            // of the new ones.
            Clear(&(*chunks)[(*used)++]);
            *fill = 0;
        }
        const size_t end = std::min(count, begin + (kChunkSize - *fill));
        (*chunks)[*used - 1].spans.push_back(Span{object, begin, end});
        *fill += end - begin;
        begin = end;
    }
}

}  // namespace

// Testing x is enough because ProjectVertex and ProjectVertices put NaN there whichever coordinate
// was not finite.
bool Usable(const ScreenVertex& v) { return !std::isnan(v.x); }

double Dot(const RenderVector& a, const RenderVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Expects a fresh PanelWork, since lines, heads and arrows are appended without clearing. The work
// keeps pointers to the panel and into the frame's room, so both must outlive it, and the room's
// vectors must not be resized while it is in use.
void PreparePanel(const RenderPanel& panel, RenderFrame* frame, PanelWork* work) {
    work->panel = &panel;
    // The runs of the frame before, to be taken again; PaintPicture puts them back.
    work->vertexChunks = std::move(frame->room.vertexChunks);
    work->faceChunks = std::move(frame->room.faceChunks);
    // For a panel wholly outside the frame the right edge can fall left of the left one: a panel
    // at 120 in a frame 100 wide gets left 120 and right 100. The sizes computed from the clip
    // below allow for that.
    work->clip = Clip{std::max(0, panel.area.left), std::max(0, panel.area.top),
                      std::min(frame->width, panel.area.left + panel.area.width),
                      std::min(frame->height, panel.area.top + panel.area.height)};
    for (int step = 0; step < kRenderShadeSteps; ++step) {
        work->frontRamp[step] = Mix(kRenderFrontDark, kRenderFrontLight, step, kRenderShadeSteps);
        work->backRamp[step] = Mix(kRenderBackDark, kRenderBackLight, step, kRenderShadeSteps);
    }
    const RenderCamera& camera = panel.camera;
    work->back = ViewBack(camera);
    // Built from the camera's own axes, so the light turns with the view. With unit axes at right
    // angles the part along `back` is 1, so the norm below is at least 1.
    const RenderVector light{work->back.x + kRenderLightUp * camera.up.x - kRenderLightLeft * camera.right.x,
                             work->back.y + kRenderLightUp * camera.up.y - kRenderLightLeft * camera.right.y,
                             work->back.z + kRenderLightUp * camera.up.z - kRenderLightLeft * camera.right.z};
    const double norm = std::sqrt(Dot(light, light));
    work->light = RenderVector{light.x / norm, light.y / norm, light.z / norm};
    const RenderScene& scene = panel.scene;
    const RenderExtent& extent = scene.extent;
    // k = 0 makes the lines of constant x, running along z; k = 1 those of constant z, running
    // along x. Both lie in the plane y = 0.
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < extent.gridLines[k]; ++i) {
            // Multiplied out from the low edge rather than summed, so rounding does not build up
            // from line to line.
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
    // With no document the grid and axes are still drawn, but the runs moved in from the frame
    // before must go, as their spans name objects that are not there.
    if (!scene.document) {
        work->vertexChunks.clear();
        work->faceChunks.clear();
        return;
    }
    const HostDocument& document = *scene.document;
    size_t total = 0;
    // Empty slots get an entry too, so a slot number indexes `first` directly. Slots of 8
    // vertices, none and 5 give 0, 8, 8 and a total of 13.
    work->first.assign(document.objects.size(), 0);
    for (size_t i = 0; i < document.objects.size(); ++i) {
        work->first[i] = total;
        if (document.objects[i]) total += document.objects[i]->vertices.size();
    }
    RenderRoom& room = frame->room;
    // The room grows and does not shrink here. The pointers below are taken after the resizing,
    // which may move the storage.
    if (room.projected.size() < total) room.projected.resize(total);
    if (room.fixed.size() < total) room.fixed.resize(total);
    work->points = room.projected.data();
    work->fixed = room.fixed.data();
    bool selected[kMarkKinds] = {false, false}, lines = false;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        if (!object) continue;
        selected[kMarkFace] = selected[kMarkFace] || !object->selectedFaces.empty();
        selected[kMarkVertex] = selected[kMarkVertex] || !object->selectedVertices.empty();
        lines = lines || !object->selectedLines.empty();
    }
    const size_t area = size_t(std::max(0, work->clip.right - work->clip.left)) *
                        size_t(std::max(0, work->clip.bottom - work->clip.top));
    // The trailing parentheses zero the array, so no pixel starts out marked.
    if (lines && area > 0) work->lineMask.reset(new std::atomic<unsigned char>[area]());
    work->selectedFaces = selected[kMarkFace];
    // The border is added on both sides because a square centred just outside the panel can still
    // reach into it.
    work->marksWidth = work->clip.right - work->clip.left + 2 * kMarkBorder;
    work->marksHeight = work->clip.bottom - work->clip.top + 2 * kMarkBorder;
    for (int kind = 0; kind < kMarkKinds; ++kind) {
        // A width or height of no more than the two borders means the clipped panel is empty, so
        // its map stays null and Mark returns early.
        if (!selected[kind] || work->marksWidth <= 2 * kMarkBorder || work->marksHeight <= 2 * kMarkBorder) continue;
        work->marks[kind].reset(new std::atomic<unsigned char>[size_t(work->marksWidth) * size_t(work->marksHeight)]());
    }
    // Runs of about kChunkSize, across objects: a scene of many small objects makes few runs.
    size_t vertexRuns = 0, faceRuns = 0, vertexFill = 0, faceFill = 0;
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        if (!object) continue;
        AddSpans(int(i), object->vertices.size(), &work->vertexChunks, &vertexRuns, &vertexFill);
        AddSpans(int(i), object->faces.size(), &work->faceChunks, &faceRuns, &faceFill);
    }
    // Cuts off runs left from a larger frame that were not taken again; their old spans would
    // otherwise be worked on as if they were current.
    work->vertexChunks.resize(vertexRuns);
    work->faceChunks.resize(faceRuns);
    for (size_t i = 0; scene.otherAxes && i < document.objects.size(); ++i) {
        // The current object is left out here and added after the loop, so that its arrows come
        // last and with their own length and width.
        if (!document.objects[i] || int(i) == scene.current) continue;
        AddLocalAxes(work, camera, scene.globals[i], kRenderAxisLength * extent.size, kRenderAxisWidth);
    }
    if (scene.current >= 0) {
        AddLocalAxes(work, camera, scene.globals[size_t(scene.current)], kRenderCurrentAxisLength * extent.size,
                     kRenderCurrentAxisWidth);
    }
}

// The same projection as Project and ViewDepth, with the scale multiplied into the axes once per
// run instead of once per vertex. A run writes just the slots of its own spans and counts marks in
// its own `marked`, so different runs can be projected at the same time.
void ProjectVertices(PanelWork* work, VertexChunk* chunk) {
    const RenderCamera& camera = work->panel->camera;
    const double scale = camera.scale;
    const RenderVector right{camera.right.x * scale, camera.right.y * scale, camera.right.z * scale};
    const RenderVector up{camera.up.x * scale, camera.up.y * scale, camera.up.z * scale};
    const RenderVector back{work->back.x * scale, work->back.y * scale, work->back.z * scale};
    for (const Span& span : chunk->spans) {
        const HostObject& object = *work->panel->scene.document->objects[size_t(span.object)];
        const size_t first = work->first[size_t(span.object)];
        const bool anySelected = !object.selectedVertices.empty();
        for (size_t i = span.begin; i < span.end; ++i) {
            const double x = object.vertices[i].x, y = object.vertices[i].y, z = object.vertices[i].z;
            ScreenVertex v{camera.offsetX + (x * right.x + y * right.y + z * right.z),
                           camera.offsetY - (x * up.x + y * up.y + z * up.z), x * back.x + y * back.y + z * back.z};
            // Done before Fixed and Mark see the vertex; the NaN in x is what tells later readers
            // to leave it out.
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) v.x = std::nan("");
            work->points[first + i] = v;
            work->fixed[first + i] = Fixed(v);
            // `anySelected` comes first to spare objects without a selection a set lookup per
            // vertex. The set holds indices within the object, not positions in `points`.
            if (anySelected && Usable(v) && object.selectedVertices.count(int(i))) {
                Mark(*work, SquarePixel(v.x), SquarePixel(v.y), kMarkVertex, &chunk->marked);
            }
        }
    }
}

// Needs a scene with a document and finished projection: an edge may join vertices that were
// projected in different runs.
void CollectSelection(PanelWork* work) {
    const HostDocument& document = *work->panel->scene.document;
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        // Dense objects are left to the threads that go through their faces.
        if (!object || DenseLines(*object)) continue;
        // Offset to the object's first vertex, so that the face's own vertex indices can be used
        // on it directly.
        const ScreenVertex* projected = work->points + work->first[i];
        for (const std::pair<int, int>& line : object->selectedLines) {
            MarkLine(*work, *object, projected, line.first, line.second);
        }
    }
}

// Dense means at least one selected line for eight faces: with 1000 faces, 125 lines are dense and
// 124 are not. The test for an empty set keeps an object without faces or lines from passing as 0
// >= 0.
bool DenseLines(const HostObject& object) {
    return !object.selectedLines.empty() && object.selectedLines.size() * 8 >= object.faces.size();
}

// Selected pairs are checked against the object before use, so a face, edge or vertex number out
// of range draws nothing.
void MarkLine(const PanelWork& work, const HostObject& object, const ScreenVertex* projected, int face, int edge) {
    if (!work.lineMask || face < 0 || face >= int(object.faces.size())) return;
    const HostFaceList::Face points = object.faces[size_t(face)];
    const int n = int(points.size()), count = int(object.vertices.size());
    // Also turns away a face without points, before the remainder by n below. The last edge closes
    // the face: with n = 4, edge 3 joins points 3 and 0.
    if (edge < 0 || edge >= n) return;
    const int a = points[edge], b = points[(edge + 1) % n];
    if (a < 0 || b < 0 || a >= count || b >= count || !Usable(projected[a]) || !Usable(projected[b])) return;
    const ScreenSegment line =
        AtLeastMinimum(ScreenPoint{projected[a].x, projected[a].y}, ScreenPoint{projected[b].x, projected[b].y});
    const Clip& clip = work.clip;
    const int width = clip.right - clip.left;
    // Read first: where many lines are selected most of their pixels are marked already, and a store would take
    // the cache line from the other threads marking near it.
    auto mark = [&](int x, int y) {
        // Unchecked, so x and y must lie within the clip; the square's loops cut themselves to it
        // and RasterLine is handed it. Threads meeting on a pixel store the same 1, so their order
        // does not matter.
        std::atomic<unsigned char>& pixel = work.lineMask[size_t(y - clip.top) * size_t(width) + size_t(x - clip.left)];
        if (!pixel.load(std::memory_order_relaxed)) pixel.store(1, std::memory_order_relaxed);
    };
    // An edge seen end on has no direction to draw along and becomes a square.
    if (std::fabs(line.a.x - line.b.x) < 0.5 && std::fabs(line.a.y - line.b.y) < 0.5) {
        // A square of kRenderMarkerSize pixels around the pixel nearest its point.
        const int size = kRenderMarkerSize, cx = SquarePixel(line.a.x) - size / 2, cy = SquarePixel(line.a.y) - size / 2;
        for (int y = std::max(cy, clip.top); y < std::min(cy + size, clip.bottom); ++y) {
            for (int x = std::max(cx, clip.left); x < std::min(cx + size, clip.right); ++x) mark(x, y);
        }
        return;
    }
    // The depth is a dummy that the callback ignores, so the line is marked even where faces hide
    // it.
    RasterLine(ScreenVertex{line.a.x, line.a.y, 0.0}, ScreenVertex{line.b.x, line.b.y, 0.0}, kRenderSelectedLineWidth,
               clip, [&](int x, int y, double) { mark(x, y); });
}

// A band's bottom is computed like the next one's top, so the bands leave no gap and do not
// overlap. Ten rows in 4 bands start at 0, 2, 5 and 7. The 64-bit product keeps rows times band
// from overflowing.
void BandRows(const PanelWork& work, int band, int* top, int* bottom) {
    const int64_t rows = work.clip.bottom - work.clip.top;
    *top = work.clip.top + int(rows * band / work.bands);
    *bottom = work.clip.top + int(rows * (band + 1) / work.bands);
}

// Rounding can put the first estimate beside the right band, so it is corrected against BandRows.
// For row 2 of 10 in 4 bands the estimate is 2 * 4 / 10 = 0, but band 0 holds rows 0 and 1, and
// the second loop moves on to band 1.
int BandOf(const PanelWork& work, int row) {
    const int64_t rows = work.clip.bottom - work.clip.top;
    int k = int(int64_t(row - work.clip.top) * work.bands / std::max<int64_t>(1, rows));
    // A row outside the panel ends up in the first or last band.
    k = std::max(0, std::min(work.bands - 1, k));
    int top = 0, bottom = 0;
    // The loop's first clause also fills `top` and `bottom`, which the next loop relies on.
    for (BandRows(work, k, &top, &bottom); row < top && k > 0; BandRows(work, --k, &top, &bottom)) {
    }
    for (; row >= bottom && k < work.bands - 1; BandRows(work, ++k, &top, &bottom)) {
    }
    return k;
}

// The map starts kMarkBorder pixels left of and above the clip. With a border of 3 and a clip from
// 100, x = 98 falls in column 1. `marked` is a plain int, so threads must not share one; its bit
// stays unset when the centre is off the map or the map is null.
void Mark(const PanelWork& work, int x, int y, int kind, int* marked) {
    const int mx = x - (work.clip.left - kMarkBorder), my = y - (work.clip.top - kMarkBorder);
    if (!work.marks[kind] || mx < 0 || my < 0 || mx >= work.marksWidth || my >= work.marksHeight) return;
    work.marks[kind][size_t(my) * size_t(work.marksWidth) + size_t(mx)].store(1, std::memory_order_relaxed);
    *marked |= 1 << kind;
}

// Clamped before rounding because a projected coordinate may be far beyond an int, while 1e9 fits.
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int SquarePixel(double coordinate) {
    const double limit = 1e9;
    return int(std::lround(std::max(-limit, std::min(limit, coordinate))));
}
