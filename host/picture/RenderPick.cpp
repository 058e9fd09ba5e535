/*
 * Finds elements on the screen by projecting vertices through the camera and testing the results
 * in doubles, reading no painted frame. The picks share one loop over the objects and one depth,
 * measured along the camera's backward direction, where greater is nearer the eye. A face is
 * picked by covering the point and having the greatest depth there; vertices and lines compete
 * through Nearest, which weighs distance against depth. The rectangle selection projects each
 * vertex once and derives faces and lines from those flags, adding to what is selected and
 * removing nothing. Framing collects points in space and needs no camera.
 */
#include "host/picture/RenderPick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

RenderVector Vector(const Point3& p) { return RenderVector{p.x, p.y, p.z}; }

// Towards the eye: right x up.
RenderVector Back(const RenderCamera& camera) {
    const RenderVector& r = camera.right;
    const RenderVector& u = camera.up;
    return RenderVector{r.y * u.z - r.z * u.y, r.z * u.x - r.x * u.z, r.x * u.y - r.y * u.x};
}

// The position along the back direction, with no camera origin taken off: that would shift every
// point alike, and the picks only compare depths with one another.
double Depth(const RenderVector& back, const Point3& p) { return back.x * p.x + back.y * p.y + back.z * p.z; }

// Callers test this before projecting, since one NaN or infinite coordinate would spoil the
// comparisons that follow.
bool Finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The distance from p to the nearest point of segment ab; `along` receives that point's place, 0
// at a and 1 at b, from which PickLine blends the depth.
double SegmentDistance(ScreenPoint p, ScreenPoint a, ScreenPoint b, double* along) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment seen end on projects to a single point; t is then 0 and the distance is the one to
    // a, without dividing by zero.
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    // Clamping keeps the nearest point on the segment: for a (0, 0), b (10, 0) and p (13, 4), t is
    // 1.3, becomes 1, and the distance is 5, from b, not 4 from the endless line.
    t = std::max(0.0, std::min(1.0, t));
    *along = t;
    const double x = a.x + t * dx - p.x, y = a.y + t * dy - p.y;
    return std::sqrt(x * x + y * y);
}

// The barycentric weights of p in the triangle abc; false when p lies outside or the triangle has no area.
bool Barycentric(ScreenPoint p, ScreenPoint a, ScreenPoint b, ScreenPoint c, double weights[3]) {
    // Twice the signed area. The weights are divided by it, so its sign cancels and triangles of
    // either winding give the same weights.
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0.0 || !std::isfinite(area)) return false;
    weights[1] = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
    weights[2] = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
    weights[0] = 1.0 - weights[1] - weights[2];
    // Zero weights pass, so a point on the diagonal between two triangles of a fan is accepted by
    // whichever is tried first.
    return weights[0] >= 0.0 && weights[1] >= 0.0 && weights[2] >= 0.0;
}

// Whether the polygon winds round p, by the non-zero rule over its edges: a concave face leaves its notch out and a
// hole joined by a seam is not the face's.
bool Covers(const std::vector<ScreenPoint>& polygon, ScreenPoint p) {
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ScreenPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // Counts the edges crossing p's row at a greater x than p. The row test takes an edge's
        // lower y and leaves out its higher one, so a corner shared by two edges running on down
        // is counted once and a level edge not at all. For the square (0, 0), (4, 0), (4, 4), (0,
        // 4) and p (1, 1), the edge at x 4 has cross 12 and adds 1; the one at x 0 has cross 4,
        // fails the second test, and the winding stays 1.
        if (a.y <= p.y && p.y < b.y && cross > 0) ++winding;
        if (b.y <= p.y && p.y < a.y && cross < 0) --winding;
    }
    return winding != 0;
}

// The nearest candidate within a radius so far, of two about as near the one nearer the eye.
struct Nearest {
    // A negative object means nothing has been taken yet. Offer reads it but does not write it, so
    // the caller must fill in `best` whenever Offer returns true.
    ElementRef best;
    double radius = 0.0;
    double distance = 0.0;
    double depth = -std::numeric_limits<double>::infinity();

    // Takes the candidate at `distance` pixels and `depth` when it is nearer by half a pixel or more, or as
    // near and nearer the eye; true when it did.
    bool Offer(double candidateDistance, double candidateDepth) {
        // Written as a negation so that a NaN distance is refused too.
        if (!(candidateDistance <= radius)) return false;
        const bool first = best.object < 0;
        // With 3.0 held, 2.4 wins whatever its depth, 2.7 or 3.4 only when nearer the eye, and 3.5
        // not at all. The first candidate skips these tests, as `distance` holds nothing
        // meaningful before it.
        if (!first && !(candidateDistance < distance - 0.5) && !(candidateDistance < distance + 0.5 && candidateDepth > depth)) {
            return false;
        }
        distance = candidateDistance;
        depth = candidateDepth;
        return true;
    }
};

// Calls visit(slot, object) for each object a pick looks at: all, or the one asked for.
template <typename Visit>
void ForPickedObjects(const HostDocument& document, int onlyObject, Visit visit) {
    int begin = 0, end = int(document.objects.size());
    // Any negative number asks for all objects. One past the end visits none: with 3 objects and
    // onlyObject 5, the loop would run from 5 to 3.
    if (onlyObject >= 0) {
        begin = onlyObject;
        end = std::min(onlyObject + 1, end);
    }
    for (int o = begin; o < end; ++o) {
        const HostObject* object = document.objects[size_t(o)].get();
        // Empty slots are passed over but still counted, so `o` stays the object's index in the
        // document.
        if (object) visit(o, *object);
    }
}

bool Inside(ScreenPoint p, double left, double top, double right, double bottom) {
    // The borders count as inside, so a rectangle of no width or height can still hold a point
    // lying exactly on it.
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

}  // namespace

ElementRef PickFace(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, int onlyObject) {
    const RenderVector back = Back(camera);
    ElementRef best;
    best.kind = kSelectFaces;
    // Below any finite depth, so the first face met under the point is taken.
    double bestDepth = -std::numeric_limits<double>::infinity();
    std::vector<ScreenPoint> screen;
    std::vector<double> depth;
    ForPickedObjects(document, onlyObject, [&](int o, const HostObject& object) {
        const int count = int(object.vertices.size());
        for (int f = 0; f < int(object.faces.size()); ++f) {
            const HostFaceList::Face face = object.faces[size_t(f)];
            if (face.size() < 3) continue;
            screen.clear();
            depth.clear();
            bool usable = true;
            for (int index : face) {
                // One unusable corner drops the whole face: leaving out just that corner would
                // test a different outline.
                if (index < 0 || index >= count || !Finite(object.vertices[size_t(index)])) {
                    usable = false;
                    break;
                }
                const Point3& p = object.vertices[size_t(index)];
                screen.push_back(Project(camera, Vector(p)));
                depth.push_back(Depth(back, p));
            }
            // Covers must decide before the fan is tried, because the fan of a concave face can
            // reach into its notch; the triangles below serve only to measure depth.
            if (!usable || !Covers(screen, at)) continue;
            // The depth from a fan of triangles, so that a face that is not flat is met where it is under the point.
            for (size_t k = 1; k + 1 < screen.size(); ++k) {
                double w[3];
                if (!Barycentric(at, screen[0], screen[k], screen[k + 1], w)) continue;
                // The weights sum to 1, so this blends the corners' depths: weights 0.5, 0.25,
                // 0.25 over depths 8, 4, 0 give 5.
                const double d = w[0] * depth[0] + w[1] * depth[k] + w[2] * depth[k + 1];
                // Strictly greater, so of faces at equal depth the first in object and face order
                // stays picked.
                if (d > bestDepth) {
                    bestDepth = d;
                    best.object = o;
                    best.index = f;
                }
                break;
            }
        }
    });
    return best;
}

// Goes through the object's vertices directly, so one that no face uses can be picked, and so can
// one hidden behind a face: no face is consulted.
ElementRef PickVertex(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, double radius, int onlyObject) {
    const RenderVector back = Back(camera);
    Nearest nearest;
    nearest.best.kind = kSelectVertices;
    nearest.radius = radius;
    ForPickedObjects(document, onlyObject, [&](int o, const HostObject& object) {
        for (int v = 0; v < int(object.vertices.size()); ++v) {
            const Point3& p = object.vertices[size_t(v)];
            if (!Finite(p)) continue;
            const ScreenPoint s = Project(camera, Vector(p));
            // Offer has already recorded the new distance and depth when it returns true, so the
            // object and index must follow at once to match them.
            if (!nearest.Offer(std::hypot(s.x - at.x, s.y - at.y), Depth(back, p))) continue;
            nearest.best.object = o;
            nearest.best.index = v;
        }
    });
    return nearest.best;
}

ElementRef PickLine(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, double radius, int onlyObject) {
    const RenderVector back = Back(camera);
    Nearest nearest;
    nearest.best.kind = kSelectLines;
    nearest.radius = radius;
    ForPickedObjects(document, onlyObject, [&](int o, const HostObject& object) {
        const int count = int(object.vertices.size());
        for (int f = 0; f < int(object.faces.size()); ++f) {
            const HostFaceList::Face face = object.faces[size_t(f)];
            const int points = int(face.size());
            // Two points are enough here, unlike in PickFace, so a face that is only a line can be
            // picked by its edge.
            if (points < 2) continue;
            for (int e = 0; e < points; ++e) {
                // Edge e runs from corner e to the next, the last one back to the first: in a face
                // of 4, edge 3 joins corners 3 and 0.
                const int a = face[size_t(e)], b = face[size_t((e + 1) % points)];
                if (a < 0 || b < 0 || a >= count || b >= count || a == b) continue;
                const Point3& pa = object.vertices[size_t(a)];
                const Point3& pb = object.vertices[size_t(b)];
                if (!Finite(pa) || !Finite(pb)) continue;
                double t = 0.0;
                const double distance = SegmentDistance(at, Project(camera, Vector(pa)), Project(camera, Vector(pb)), &t);
                // The depth at the nearest point of the line, not at an end: t 0.25 between depths
                // 8 and 4 gives 7.
                if (!nearest.Offer(distance, Depth(back, pa) * (1.0 - t) + Depth(back, pb) * t)) continue;
                nearest.best.object = o;
                nearest.best.index = f;
                nearest.best.edge = e;
            }
        }
    });
    return nearest.best;
}

ElementRef PickElement(const HostDocument& document, const RenderCamera& camera, ScreenPoint at, SelectionKind kind,
                       int onlyObject) {
    switch (kind) {
        case kSelectVertices: return PickVertex(document, camera, at, kPickRadius, onlyObject);
        case kSelectLines: return PickLine(document, camera, at, kPickRadius, onlyObject);
        case kSelectFaces: return PickFace(document, camera, at, onlyObject);
    }
    // Reached only by a kind that is none of the three; the result is a default reference.
    return ElementRef();
}

bool SelectInRectangle(HostObject* object, const RenderCamera& camera, ScreenPoint a, ScreenPoint b, SelectionKind kind) {
    // The corners may come in any order, as when a rectangle is dragged up or to the left.
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const int count = int(object->vertices.size());
    // One flag per vertex, so a vertex shared by several faces is projected once.
    std::vector<unsigned char> inside(size_t(count), 0);
    for (int v = 0; v < count; ++v) {
        const Point3& p = object->vertices[size_t(v)];
        inside[size_t(v)] = Finite(p) && Inside(Project(camera, Vector(p)), left, top, right, bottom);
    }
    // Checks the range before reading the flag, so a face or edge with an index out of range is
    // never enclosed.
    const auto enclosed = [&](int v) { return v >= 0 && v < count && inside[size_t(v)]; };
    bool changed = false;
    if (kind == kSelectVertices) {
        for (int v = 0; v < count; ++v) {
            // Vertices already selected are skipped before edit(), so a rectangle that adds
            // nothing neither touches the set nor reports a change.
            if (!inside[size_t(v)] || object->selectedVertices.count(v)) continue;
            object->selectedVertices.edit().insert(v);
            changed = true;
        }
        return changed;
    }
    // Starts from the edges already selected, so one selected through a neighbouring face is not
    // added again under this face.
    HostEdgeSet edges = SelectedEdges(*object);
    for (int f = 0; f < int(object->faces.size()); ++f) {
        const HostFaceList::Face face = object->faces[size_t(f)];
        const int points = int(face.size());
        if (kind == kSelectFaces) {
            // The count is tested first because all_of is true for an empty face, which would
            // otherwise be selected by any rectangle.
            if (points < 3 || !std::all_of(face.begin(), face.end(), enclosed) || object->selectedFaces.count(f)) {
                continue;
            }
            object->selectedFaces.edit().insert(f);
            changed = true;
            continue;
        }
        // Each enclosed edge once, on the first face met that has it.
        for (int e = 0; points >= 2 && e < points; ++e) {
            const int a = face[size_t(e)], b = face[size_t((e + 1) % points)];
            // The insertion comes last, so only enclosed edges enter the set; it fails for an edge
            // already there.
            if (!enclosed(a) || !enclosed(b) || !edges.insert(a, b)) continue;
            object->selectedLines.edit().insert({f, e});
            changed = true;
        }
    }
    return changed;
}

std::vector<RenderVector> FramingPoints(const HostDocument& document, bool all) {
    std::vector<RenderVector> points;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        if (!object) continue;
        const int count = int(object->vertices.size());
        // Drops indices out of range and points that are not finite, but not repeats: a vertex
        // reached through two selected elements is listed twice.
        const auto add = [&](int v) {
            if (v >= 0 && v < count && Finite(object->vertices[size_t(v)])) {
                points.push_back(Vector(object->vertices[size_t(v)]));
            }
        };
        if (all) {
            for (int v = 0; v < count; ++v) add(v);
            continue;
        }
        for (int v : object->selectedVertices) add(v);
        for (int f : object->selectedFaces) {
            if (f < int(object->faces.size())) {
                for (int v : object->faces[size_t(f)]) add(v);
            }
        }
        for (const std::pair<int, int>& line : object->selectedLines) {
            // A selected line is a face and an edge number; both are checked against the object's
            // present faces before either is used as an index.
            if (line.first < 0 || line.first >= int(object->faces.size())) continue;
            const HostFaceList::Face face = object->faces[size_t(line.first)];
            if (line.second < 0 || line.second >= int(face.size())) continue;
            add(face[size_t(line.second)]);
            add(face[(size_t(line.second) + 1) % face.size()]);
        }
    }
    return points;
}
