/*
 * Selects, deselects, queries and counts the vertices, faces and edges of a document's objects. An
 * edge is stored as a (face, edge) line but treated as the pair of vertices it joins, so a line on
 * one face stands for the same edge on its neighbours; EdgeOccurrences and SelectedEdges translate
 * between the two. Element calls first check the object and the range, then read the selection
 * sets in place, and reach for `edit()` or assign a new set only once something is known to
 * change. That order keeps unchanged sets shared with other holders, and the bool results of the
 * setters tell whether anything changed.
 */
#include "host/document/HostSelection.h"

#include <algorithm>
#include <utility>

namespace {

// Null both for an index out of range and for an empty slot, so callers need one test. The
// document keeps ownership.
HostObject* ObjectAt(HostDocument* document, int index) {
    if (index < 0 || index >= int(document->objects.size())) return nullptr;
    return document->objects[size_t(index)].get();
}

const HostObject* ObjectAt(const HostDocument& document, int index) {
    if (index < 0 || index >= int(document.objects.size())) return nullptr;
    return document.objects[size_t(index)].get();
}

// The two vertices of a face's edge; false when the face or edge is out of range.
bool EdgeEnds(const HostObject& object, int face, int edge, int* a, int* b) {
    if (face < 0 || face >= int(object.faces.size())) return false;
    const HostFaceList::Face points = object.faces[size_t(face)];
    // A face of one point has no edge: the wrap to the next point would join the vertex to itself.
    if (edge < 0 || edge >= int(points.size()) || points.size() < 2) return false;
    *a = points[size_t(edge)];
    *b = points[(size_t(edge) + 1) % points.size()];
    return true;
}

bool InRange(const HostObject& object, const ElementRef& element) {
    int a = 0, b = 0;
    switch (element.kind) {
        case kSelectVertices: return element.index >= 0 && element.index < int(object.vertices.size());
        case kSelectFaces: return element.index >= 0 && element.index < int(object.faces.size());
        case kSelectLines: return EdgeEnds(object, element.index, element.edge, &a, &b);
    }
    return false;
}

// Selects or deselects one index, writing the set only when it changes.
bool SetIndexSelected(HostPart<HostIndexSet>* set, int index, bool selected) {
    // Asked through the const reader: calling `edit()` first would copy a shared set even when
    // nothing changes.
    if ((set->count(index) != 0) == selected) return false;
    if (selected) {
        set->edit().insert(index);
    } else {
        set->edit().erase(index);
    }
    return true;
}

// Adds every index in [0, count) in one pass over the set's words, without first copying a set others hold.
bool SelectIndices(HostPart<HostIndexSet>* set, int count) {
    HostIndexSet all = **set;
    all.insertAll(count);
    // With 3 indices and {0, 2} selected, `all` becomes {0, 1, 2} and replaces the part. Had it
    // been {0, 1, 2} already, the part stays as it is, still shared.
    if (all == **set) return false;
    *set = std::move(all);
    return true;
}

}  // namespace

const char* SelectionKindName(SelectionKind kind) {
    switch (kind) {
        case kSelectVertices: return "vertices";
        case kSelectLines: return "lines";
        case kSelectFaces: return "faces";
    }
    return "";
}

// Visits every face, so it costs time in proportion to the object's points. Either direction
// matches, since neighbouring faces may run along an edge in opposite ways: for faces (0, 1, 2)
// and (2, 1, 3), the edge 1-2 gives {0, 1} and {1, 0}.
std::vector<std::pair<int, int>> EdgeOccurrences(const HostObject& object, int a, int b) {
    std::vector<std::pair<int, int>> found;
    for (int f = 0; f < int(object.faces.size()); ++f) {
        const HostFaceList::Face points = object.faces[size_t(f)];
        if (points.size() < 2) continue;
        for (int e = 0; e < int(points.size()); ++e) {
            const int p = points[size_t(e)], q = points[(size_t(e) + 1) % points.size()];
            if ((p == a && q == b) || (p == b && q == a)) found.push_back({f, e});
        }
    }
    return found;
}

// Lines that no longer name an edge of the object are left out. `more` is added to the size the
// set is made with, for edges the caller goes on to insert.
HostEdgeSet SelectedEdges(const HostObject& object, size_t more) {
    HostEdgeSet edges(int(object.vertices.size()), object.selectedLines.size() + more);
    for (const std::pair<int, int>& line : object.selectedLines) {
        int a = 0, b = 0;
        if (EdgeEnds(object, line.first, line.second, &a, &b)) edges.insert(a, b);
    }
    return edges;
}

bool IsElementSelected(const HostDocument& document, const ElementRef& element) {
    const HostObject* object = ObjectAt(document, element.object);
    if (!object || !InRange(*object, element)) return false;
    switch (element.kind) {
        case kSelectVertices: return object->selectedVertices.count(element.index) != 0;
        case kSelectFaces: return object->selectedFaces.count(element.index) != 0;
        case kSelectLines: {
            int a = 0, b = 0;
            EdgeEnds(*object, element.index, element.edge, &a, &b);
            // The edge may have been selected from another face, so each line that names it is
            // looked up.
            for (const std::pair<int, int>& line : EdgeOccurrences(*object, a, b)) {
                if (object->selectedLines.count(line)) return true;
            }
            return false;
        }
    }
    return false;
}

bool SetElementSelected(HostDocument* document, const ElementRef& element, bool selected) {
    HostObject* object = ObjectAt(document, element.object);
    if (!object || !InRange(*object, element)) return false;
    switch (element.kind) {
        case kSelectVertices: return SetIndexSelected(&object->selectedVertices, element.index, selected);
        case kSelectFaces: return SetIndexSelected(&object->selectedFaces, element.index, selected);
        case kSelectLines: {
            if (selected) {
                // Keeps an edge from being stored a second time under a neighbouring face's line.
                if (IsElementSelected(*document, element)) return false;
                return object->selectedLines.edit().insert({element.index, element.edge});
            }
            int a = 0, b = 0;
            EdgeEnds(*object, element.index, element.edge, &a, &b);
            bool changed = false;
            // The list comes from the faces, not from the selection, so erasing while walking it
            // is sound. Each erase follows a successful count and returns true, so `changed` is
            // never set back.
            for (const std::pair<int, int>& line : EdgeOccurrences(*object, a, b)) {
                if (object->selectedLines.count(line)) changed = object->selectedLines.edit().erase(line);
            }
            return changed;
        }
    }
    return false;
}

bool ToggleElement(HostDocument* document, const ElementRef& element) {
    const bool selected = !IsElementSelected(*document, element);
    SetElementSelected(document, element, selected);
    return selected;
}

bool SelectEveryElement(HostObject* object, SelectionKind kind) {
    switch (kind) {
        case kSelectVertices: return SelectIndices(&object->selectedVertices, int(object->vertices.size()));
        case kSelectFaces: return SelectIndices(&object->selectedFaces, int(object->faces.size()));
        case kSelectLines: {
            // Most edges of a mesh lie on two faces: about half its points' edges are new.
            const size_t points = object->faces->allPoints().size();
            // Starts with the edges already selected, so that the loop adds no second line for
            // them from another face.
            HostEdgeSet selected = SelectedEdges(*object, points / 2);
            // The lines are added in (face, edge) order, the set's own, to a copy written once.
            HostLineSet lines = *object->selectedLines;
            const size_t before = lines.size();
            lines.reserve(before + points / 2);
            for (int f = 0; f < int(object->faces.size()); ++f) {
                const HostFaceList::Face points = object->faces[size_t(f)];
                if (points.size() < 2) continue;
                for (size_t e = 0; e < points.size(); ++e) {
                    // For faces (0, 1, 2) and (2, 1, 3) with nothing selected, this adds {0, 0},
                    // {0, 1}, {0, 2}, {1, 1} and {1, 2}; {1, 0} is the edge 1-2 again and is
                    // passed over.
                    if (selected.insert(points[e], points[(e + 1) % points.size()])) lines.insert({f, int(e)});
                }
            }
            if (lines.size() == before) return false;
            object->selectedLines = std::move(lines);
            return true;
        }
    }
    return false;
}

bool ClearObjectSelection(HostObject* object) {
    // Must be read before the resets, which leave all three sets empty.
    const bool any = !object->selectedVertices.empty() || !object->selectedFaces.empty() || !object->selectedLines.empty();
    object->selectedVertices.reset();
    object->selectedFaces.reset();
    object->selectedLines.reset();
    return any;
}

bool ClearDocumentSelection(HostDocument* document) {
    bool changed = false;
    for (std::unique_ptr<HostObject>& object : document->objects) {
        // The call stands left of `||` so that it runs for every object; the other way round, the
        // first change would stop the rest from being cleared.
        if (object) changed = ClearObjectSelection(object.get()) || changed;
    }
    return changed;
}

SelectionCounts CountSelection(const HostDocument& document) {
    SelectionCounts counts;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        if (!object) continue;
        counts.vertices += object->selectedVertices.size();
        counts.faces += object->selectedFaces.size();
        // Counts distinct edges rather than stored lines, at the cost of building an edge set per
        // object.
        counts.lines += SelectedEdges(*object).size();
        if (!object->selectedVertices.empty() || !object->selectedFaces.empty() || !object->selectedLines.empty()) {
            ++counts.objects;
        }
    }
    return counts;
}
