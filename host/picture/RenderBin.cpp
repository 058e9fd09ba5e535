#include "host/picture/RenderBin.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

int64_t FloorDivide(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A selected face past the guard band narrower than kRenderSelectionMinimum both ways on the screen is drawn as a
// square of that size about its points' mean: true when it is, its centre marked.
bool MarkSelectionSquare(const PanelWork& work, const HostFaceList::Face& face, const ScreenVertex* projected,
                         int count, int* marked) {
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0, sumX = 0.0, sumY = 0.0;
    int n = 0;
    for (int index : face) {
        if (index < 0 || index >= count) continue;
        const ScreenVertex& p = projected[index];
        if (n++ == 0) minX = maxX = p.x, minY = maxY = p.y;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        sumX += p.x, sumY += p.y;
    }
    if (!(maxX - minX < kRenderSelectionMinimum && maxY - minY < kRenderSelectionMinimum)) return false;
    Mark(work, SquarePixel(sumX / n), SquarePixel(sumY / n), kMarkFace, marked);
    return true;
}

// Keeps the faces of the span that may draw something, with the rows they reach. Most faces of a dense mesh
// have no pixel's centre inside and are too small for edges: they are left out here, once, not in every band.
// A selected face narrower than the selection's least size both ways marks its square's centre instead of
// being tinted.
void SortFaces(const PanelWork& work, const Span& span, FaceChunk* chunk) {
    const HostObject& object = *work.panel->scene.document->objects[size_t(span.object)];
    const FixedPoint* fixed = work.fixed + work.first[size_t(span.object)];
    const ScreenVertex* projected = work.points + work.first[size_t(span.object)];
    const int count = int(object.vertices.size());
    const bool anySelected = !object.selectedFaces.empty(), lines = DenseLines(object);
    const int64_t top = int64_t(work.clip.top) - 3, bottom = int64_t(work.clip.bottom) + 3;
    const int32_t small = int32_t(kRenderFadeNarrow / 2 * kSubpixel);
    for (size_t f = span.begin; f < span.end; ++f) {
        for (int e = 0; lines && e < int(object.faces[f].size()); ++e) {
            if (object.selectedLines.count({int(f), e})) BinLine(work, object, projected, int(f), e, &chunk->lines);
        }
        // GatherFace's box, without keeping the points: this runs once for every face.
        FaceBox box;
        int n = 0;
        int64_t sumX = 0, sumY = 0;
        for (int index : object.faces[f]) {
            if (index < 0 || index >= count) continue;
            const FixedPoint p = fixed[index];
            if (p.x == kNotFinite) box.finite = false;
            if (p.x == kOutsideGuard) box.inside = false;
            box.minX = std::min(box.minX, p.x), box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y), box.maxY = std::max(box.maxY, p.y);
            sumX += p.x, sumY += p.y;
            ++n;
        }
        if (!box.finite || n < 2) continue;
        bool tinted = anySelected && n >= 3 && object.selectedFaces.count(int(f));
        if (tinted && box.inside) {
            // In fixed point, the box and the centre of the points as the bands would see them.
            const int64_t least = kRenderSelectionMinimum * kSubpixel;
            if (int64_t(box.maxX) - box.minX < least && int64_t(box.maxY) - box.minY < least) {
                const int64_t unit = int64_t(n) * kSubpixel;
                Mark(work, int(FloorDivide(sumX + unit / 2, unit)), int(FloorDivide(sumY + unit / 2, unit)), kMarkFace,
                     &chunk->marked);
                tinted = false;
            }
        } else if (tinted) {
            tinted = !MarkSelectionSquare(work, object.faces[f], projected, count, &chunk->marked);
        }
        if (!box.inside) {
            chunk->faces.push_back(FaceRef{span.object, int(f), int(top), int(bottom), tinted});
            continue;
        }
        const bool covers = FirstCentre(box.minX) <= LastCentre(box.maxX) && FirstCentre(box.minY) <= LastCentre(box.maxY);
        const bool tiny = n <= 4 && int64_t(box.maxX) - box.minX < small && int64_t(box.maxY) - box.minY < small;
        if (!covers && tiny && n >= 3) continue;
        // The rows of its points, and the few an edge's width adds.
        const int64_t first = std::max<int64_t>(top, (box.minY >> kSubpixelBits) - 3);
        const int64_t last = std::min<int64_t>(bottom, (box.maxY >> kSubpixelBits) + 4);
        if (first < last) chunk->faces.push_back(FaceRef{span.object, int(f), int(first), int(last), tinted});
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

}  // namespace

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

void SortFaces(const PanelWork& work, FaceChunk* chunk) {
    for (const Span& span : chunk->spans) SortFaces(work, span, chunk);
}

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
            const FixedPoint* fixed = work->fixed + work->first[size_t(ref.object)];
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
            // A selected face keeps its tint and outline, which the first does not have.
            if (!repeated || object.selectedFaces.count(ref.face)) chunk.faces[kept++] = ref;
        }
        chunk.faces.resize(kept);
    }
}
