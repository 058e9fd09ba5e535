#include "host/picture/RenderBin.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// a / b rounded down, b > 0; by a shift when b is a power of two (a quad's four points), since a selected dense
// mesh divides once a face and a 64-bit division is a library call on i686.
int64_t FloorDivide(int64_t a, int64_t b) {
    if ((b & (b - 1)) == 0) return a >> __builtin_ctzll(uint64_t(b));
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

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

// A face inside the guard band this wide and high, in 1/256 pixels, may repeat an earlier one (LeaveOutRepeatedFaces).
const int64_t kLarge = int64_t(8) * kSubpixel;

// The host's normal of a face, which points to the side from which its points run clockwise: Newell's sum over
// its points that name a vertex (`indices`), turned; zero for fewer than three.
RenderVector FaceNormal(const HostObject& object, const std::vector<int>& indices) {
    RenderVector normal;
    const size_t n = indices.size();
    for (size_t i = 0; n >= 3 && i < n; ++i) {
        const Point3& a = object.vertices[size_t(indices[i])];
        const Point3& b = object.vertices[size_t(indices[(i + 1) % n])];
        normal.x -= (double(a.y) - b.y) * (double(a.z) + b.z);
        normal.y -= (double(a.z) - b.z) * (double(a.x) + b.x);
        normal.z -= (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return normal;
}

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

// Where a surface whose box holds the one pixel centre (x, y) covers it, its points those of `indices`: true and
// the pixel and its depth in `ref`, as the bands would fill it; false when it covers it not, or it lies outside
// the panel.
bool FillOnePixel(const PanelWork& work, const FixedPoint* fixed, const ScreenVertex* projected, int x, int y,
                  Scratch* scratch, FaceRef* ref) {
    const Clip& panel = work.clip;
    if (x < panel.left || x >= panel.right || y < panel.top || y >= panel.bottom) return false;
    bool covered = false;
    RasterPolygon(projected, fixed, scratch->indices.data(), scratch->indices.size(), Clip{x, y, x + 1, y + 1},
                  &scratch->polygon, [&](int, int, double z) { covered = true, ref->z = z; });
    ref->pixel = covered;
    ref->x = x, ref->y = y;
    return covered;
}

// A face that may draw in rows [first, last), kept with the bands those rows reach.
void Keep(const PanelWork& work, FaceRef ref, int first, int last, FaceChunk* chunk) {
    ref.firstBand = BandOf(work, std::max(first, work.clip.top));
    ref.lastBand = BandOf(work, std::min(last, work.clip.bottom) - 1);
    chunk->faces.push_back(ref);
}

// Each band's faces in order, from the bands each face reaches: counted, then placed, so that no band keeps a
// list of its own.
void BinFaces(const PanelWork& work, FaceChunk* chunk) {
    std::vector<uint32_t>& start = chunk->bandStart;
    start.assign(size_t(work.bands) + 1, 0);
    for (const FaceRef& ref : chunk->faces) {
        for (int k = ref.firstBand; k <= ref.lastBand; ++k) ++start[size_t(k) + 1];
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    chunk->binned.resize(start.back());
    for (uint32_t i = 0; i < uint32_t(chunk->faces.size()); ++i) {
        const FaceRef& ref = chunk->faces[i];
        for (int k = ref.firstBand; k <= ref.lastBand; ++k) chunk->binned[start[size_t(k)]++] = i;
    }
    // Each start has moved on to the next band's: back by one band.
    for (size_t k = start.size() - 1; k > 0; --k) start[k] = start[k - 1];
    start[0] = 0;
}

// Keeps the faces of the span that may draw something, with the rows they reach. Most faces of a dense mesh
// have no pixel's centre inside and are too small for edges: they are left out here, once, not in every band.
// A selected face narrower than the selection's least size both ways marks its square's centre instead of
// being tinted.
void SortFaces(const PanelWork& work, const Span& span, Scratch* scratch, FaceChunk* chunk) {
    const HostObject& object = *work.panel->scene.document->objects[size_t(span.object)];
    const FixedPoint* fixed = work.fixed + work.first[size_t(span.object)];
    const ScreenVertex* projected = work.points + work.first[size_t(span.object)];
    const int count = int(object.vertices.size());
    const bool anySelected = !object.selectedFaces.empty(), lines = DenseLines(object);
    const int64_t top = int64_t(work.clip.top) - 3, bottom = int64_t(work.clip.bottom) + 3;
    const int32_t small = int32_t(kRenderFadeNarrow / 2 * kSubpixel);
    // The span's selected lines in the set's order, which is the faces' order: walked beside them, not looked up.
    const HostLineSet& selectedLines = *object.selectedLines;
    HostLineSet::Iterator line = lines ? selectedLines.lowerBound({int(span.begin), INT_MIN}) : selectedLines.end();
    for (size_t f = span.begin; f < span.end; ++f) {
        for (; line != selectedLines.end() && (*line).first == int(f); ++line) {
            MarkLine(work, object, projected, int(f), (*line).second);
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
        const bool inside = box.inside;
        // Past the guard band the box is not in fixed point: such a face is neither.
        const bool covers = !inside || (FirstCentre(box.minX) <= LastCentre(box.maxX) &&
                                        FirstCentre(box.minY) <= LastCentre(box.maxY));
        const bool tiny = inside && n <= 4 && int64_t(box.maxX) - box.minX < small && int64_t(box.maxY) - box.minY < small;
        if (!covers && tiny && n >= 3) continue;
        FaceRef ref;
        ref.object = span.object, ref.face = int(f), ref.tinted = tinted;
        GatherFace(object.faces[f], fixed, count, &scratch->indices);
        const RenderVector normal = FaceNormal(object, scratch->indices);
        ref.surface = normal.x != 0.0 || normal.y != 0.0 || normal.z != 0.0;
        ref.alpha = 255;
        if (ref.surface) {
            ref.shade = Shade(work, normal);
            ref.alpha = 0;
            if (!tiny) {
                scratch->points.clear();
                for (int index : scratch->indices) scratch->points.push_back(projected[index]);
                ref.alpha = (unsigned char)EdgeAlpha(scratch->points);
            }
        }
        if (!inside) {
            Keep(work, ref, int(top), int(bottom), chunk);
            continue;
        }
        // The rows of its points, and the few an edge's width adds; a surface without edges only the rows of the
        // pixel centres it covers, so that where a mesh is dense each face is drawn by one band.
        int64_t first = (box.minY >> kSubpixelBits) - 3, last = (box.maxY >> kSubpixelBits) + 4;
        if (ref.surface && ref.alpha == 0 && !tinted) {
            first = FirstCentre(box.minY), last = int64_t(LastCentre(box.maxY)) + 1;
            // One pixel centre in its box: it is filled here, in the order of the mesh, and the band only puts it.
            if (FirstCentre(box.minX) == LastCentre(box.maxX) && first + 1 == last) {
                if (!FillOnePixel(work, fixed, projected, int(FirstCentre(box.minX)), int(first), scratch, &ref)) {
                    continue;
                }
            }
        }
        first = std::max(first, top), last = std::min(last, bottom);
        if (first >= last) continue;
        if (int64_t(box.maxX) - box.minX >= kLarge && int64_t(box.maxY) - box.minY >= kLarge)
            chunk->large.push_back(uint32_t(chunk->faces.size()));
        Keep(work, ref, int(first), int(last), chunk);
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

void SortFaces(const PanelWork& work, FaceChunk* chunk, Scratch* scratch) {
    size_t faces = 0;
    for (const Span& span : chunk->spans) faces += span.end - span.begin;
    chunk->faces.reserve(faces);
    for (const Span& span : chunk->spans) SortFaces(work, span, scratch, chunk);
    BinFaces(work, chunk);
}

// Leaves out the larger faces that repeat an earlier face exactly (the same points in the same order, projected
// to the same bits) and belong to an object that is not current: such a face wins no pixel from the first, whose
// depth it only equals, and its edges lie on the first's with the same strength and colour. Scenes of stacked
// copies would otherwise test every pixel of every copy. Only the faces SortFaces found large are looked at: a
// dense mesh has none.
void LeaveOutRepeatedFaces(PanelWork* work) {
    const HostDocument& document = *work->panel->scene.document;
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
        for (uint32_t index : chunk.large) {
            FaceRef& ref = chunk.faces[index];
            points(ref.object, ref.face, &mine);
            Hasher hash;
            for (const ScreenVertex* p : mine) hash.Add(p->x), hash.Add(p->y), hash.Add(p->z);
            bool repeated = false;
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
            // A selected face keeps its tint and outline, which the first does not have.
            const HostObject& object = *document.objects[size_t(ref.object)];
            ref.repeated = repeated && ref.object != work->panel->scene.current && !object.selectedFaces.count(ref.face);
        }
    }
}
