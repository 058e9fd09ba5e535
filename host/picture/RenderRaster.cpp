#include "host/picture/RenderRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/picture/RenderBin.h"
#include "host/picture/RenderResolve.h"
#include "host/picture/RenderSetup.h"
#include "host/picture/RenderWorkers.h"

namespace {

const double kNoDepth = -std::numeric_limits<double>::infinity();
// Where a face takes a pixel from what was in front there: a selected face in front is hidden now.
unsigned char Overtaken(unsigned char state, bool selected) {
    const unsigned char hidden = (state & kSelectionSeen) ? kSelectionHidden : 0;
    return (unsigned char)((state & ~kSelectionSeen) | hidden | (selected ? kSelectionSeen : 0));
}

// A surface's pixel at depth z, where nothing nearer is: its shade, its object and face in the id buffer, and
// the selection's state kept when some face is selected.
void FillPixel(const PanelWork& work, const Band& band, const FaceRef& ref, int x, int y, double z) {
    RenderFrame& frame = *band.frame;
    const size_t at = band.At(x, y);
    if (!(z > frame.depth[at])) {
        if (ref.tinted) frame.selection[at] |= kSelectionHidden;
        return;
    }
    frame.depth[at] = z;
    frame.objects[at] = ref.object;
    frame.faces[at] = ref.face;
    frame.edgeAlpha[at] = 0;
    if (work.selectedFaces) frame.selection[at] = Overtaken(frame.selection[at], ref.tinted);
    Put(&frame.rgb[at * 3], ref.shade);
}

// One face filled and shaded, followed by its edges in the edge layer; a face of fewer than three points, or
// without area, as lines that write depth. A selected face keeps the selection's state of the pixels it covers
// and marks its outline, unless it is drawn as a square of the least size (SortFaces marks those). A face of
// one pixel and no edges was filled by SortFaces already, into the pixel the reference holds.
void DrawFace(const PanelWork& work, const Band& band, const FaceRef& ref) {
    if (ref.pixel) {
        FillPixel(work, band, ref, ref.x, ref.y, ref.z);
        return;
    }
    const int o = ref.object, fi = ref.face;
    const RenderScene& scene = work.panel->scene;
    const HostObject& object = *scene.document->objects[size_t(o)];
    RenderFrame& frame = *band.frame;
    const bool current = o == scene.current;
    const unsigned char ink = current ? 1 : 0;
    const int width = current ? 2 : 1;
    const ScreenVertex* projected = work.points + work.first[size_t(o)];
    const FixedPoint* fixed = work.fixed + work.first[size_t(o)];
    std::vector<int>& indices = band.scratch->indices;
    const FaceBox box = GatherFace(object.faces[size_t(fi)], fixed, int(object.vertices.size()), &indices);
    const size_t n = indices.size();
    const bool surface = ref.surface;
    const int alpha = ref.alpha;
    if (surface) {
        if (box.covers) {
            RasterPolygon(projected, fixed, indices.data(), n, band.clip, &band.scratch->polygon,
                          [&](int x, int y, double z) { FillPixel(work, band, ref, x, y, z); });
        }
        for (size_t i = 0; ref.tinted && n >= 3 && i < n; ++i) {
            RasterLine(projected[indices[i]], projected[indices[(i + 1) % n]], 1, band.clip,
                       [&](int x, int y, double) { frame.selection[band.At(x, y)] |= kSelectionOutline; });
        }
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
            if (work.selectedFaces) frame.selection[at] = Overtaken(frame.selection[at], false);
        }
        if (alpha > frame.edgeAlpha[at] || (alpha == frame.edgeAlpha[at] && ink > frame.edgeInk[at])) {
            frame.edgeAlpha[at] = (unsigned char)alpha;
            frame.edgeInk[at] = ink;
        }
    };
    for (size_t i = 0; i < (n == 2 ? 1 : n); ++i) {
        RasterLine(projected[indices[i]], projected[indices[(i + 1) % n]], width, band.clip, edge);
    }
}
// The faces binned to the band, in order, each filled and followed by its edges in the edge layer.
void RasterRows(const PanelWork& work, const Band& band) {
    if (band.clip.top >= band.clip.bottom || band.clip.left >= band.clip.right || !work.panel->scene.document) return;
    for (const FaceChunk& chunk : work.faceChunks) {
        const uint32_t* index = chunk.binned.data();
        for (uint32_t i = chunk.bandStart[size_t(band.index)]; i < chunk.bandStart[size_t(band.index) + 1]; ++i) {
            const FaceRef& ref = chunk.faces[index[i]];
            if (!ref.repeated) DrawFace(work, band, ref);
        }
    }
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
    RenderRoom& room = frame->room;
    for (const RenderPanel& panel : picture.panels) {
        PanelWork work;
        PreparePanel(panel, frame, &work);
        const int rows = work.clip.bottom - work.clip.top;
        if (rows > 0 && work.clip.right > work.clip.left) {
            // Bands of a few rows, many more than threads, so that a dense part of the picture is shared among
            // them all.
            work.bands = std::max(1, rows / kBandRows);
            const size_t most = std::max({work.vertexChunks.size(), work.faceChunks.size(), size_t(work.bands)});
            if (room.scratch.size() < most) room.scratch.resize(most);
            RunOnWorkers(threads, work.vertexChunks.size(), [&](size_t k) { ProjectVertices(&work, &work.vertexChunks[k]); });
            if (panel.scene.document) CollectSelection(&work);
            RunOnWorkers(threads, work.faceChunks.size(),
                         [&](size_t k) { SortFaces(work, &work.faceChunks[k], &room.scratch[k]); });
            for (const VertexChunk& chunk : work.vertexChunks) work.marked |= chunk.marked;
            for (const FaceChunk& chunk : work.faceChunks) work.marked |= chunk.marked;
            if (panel.scene.document) LeaveOutRepeatedFaces(&work);
            RunOnWorkers(threads, size_t(work.bands), [&](size_t k) {
                Band rowsOf{frame, work.clip, &room.scratch[k], int(k)};
                BandRows(work, int(k), &rowsOf.clip.top, &rowsOf.clip.bottom);
                RasterRows(work, rowsOf);
                ResolveRows(work, rowsOf);
            });
        }
        // The runs go back to the room, for the next panel or frame.
        room.vertexChunks = std::move(work.vertexChunks);
        room.faceChunks = std::move(work.faceChunks);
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
