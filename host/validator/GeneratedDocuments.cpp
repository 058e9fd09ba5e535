/*
 * Builds the documents that checks run on: hand-made edge cases, random ones and a grid for
 * measuring cost. ValidatorDocuments lists the hand-made scenes first, then has
 * BuildRandomDocument fill the rest from one seeded sequence, so the same seed and strictness give
 * the same list. The order of the draws is part of the result: adding, removing or moving one
 * changes what the later draws decide.
 */
#include "host/validator/GeneratedDocuments.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

int Pick(DocumentChoices* in, int low, int high) { return in->pickInt(in->state, low, high); }
bool PickBool(DocumentChoices* in) { return in->pickInt(in->state, 0, 1) != 0; }

// The document owns the object. The pointer stays good as more objects are added, because the slot
// array holds pointers, not the objects themselves.
HostObject* AddObject(HostDocument* document, const std::string& name, int depth) {
    document->objects.emplace_back(new HostObject);
    HostObject* object = document->objects.back().get();
    object->name = name;
    object->depth = depth;
    return object;
}

// The unit cube around the origin, its six faces wound outward.
HostObject* AddCube(HostDocument* document, const std::string& name, int depth) {
    HostObject* cube = AddObject(document, name, depth);
    // Bits 0, 1 and 2 of i pick the side in x, y and z: corner 5 is (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        cube->vertices.edit().push_back(Point3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    // In order, the faces at z = -1, z = 1, y = -1, y = 1, x = -1 and x = 1. The scenes below
    // select faces by these indices.
    const std::vector<std::vector<int>> faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const std::vector<int>& face : faces) cube->faces.edit().push_back(face);
    return cube;
}

// One object holding a single selected face of `points` points on a circle.
HostObject* AddPolygon(HostDocument* document, const std::string& name, int points) {
    HostObject* polygon = AddObject(document, name, 0);
    std::vector<int> face;
    for (int i = 0; i < points; ++i) {
        // One or two points are spaced as on a triangle: two lie at 0 and 120 degrees.
        const double angle = 2.0 * 3.14159265358979 * i / (points > 2 ? points : 3);
        polygon->vertices.edit().push_back(Point3{float(std::cos(angle)), 0.5f, float(std::sin(angle))});
        face.push_back(i);
    }
    polygon->faces.edit().push_back(face);
    polygon->selectedFaces.edit().insert(0);
    return polygon;
}

// A square with a square hole, one face of ten points on eight vertices joined by a seam.
void AddSeamPolygon(HostDocument* document) {
    HostObject* square = AddObject(document, "seam", 0);
    // The outer corners become vertices 0 to 3, the hole's corners 4 to 7.
    for (float size : {2.0f, 1.0f}) {
        for (const Point3& corner : {Point3{-1, 0, -1}, Point3{1, 0, -1}, Point3{1, 0, 1}, Point3{-1, 0, 1}}) {
            square->vertices.edit().push_back(Point3{corner.x * size, 0.0f, corner.z * size});
        }
    }
    // Goes round the outside back to 0, crosses to 4, goes round the hole the other way back to 4,
    // and closes to 0. The seam between 0 and 4 is thus walked twice, once in each direction.
    square->faces.edit().push_back(std::vector<int>{0, 1, 2, 3, 0, 4, 7, 6, 5, 4});
    square->selectedFaces.edit().insert(0);
    // Position 4 of face 0 is the second visit to vertex 0, where the outline crosses to the hole.
    square->selectedLines.edit().insert({0, 4});
    // Vertex 4 stands twice in the face, at positions 5 and 9.
    square->selectedVertices.edit().insert(4);
}

// Gives side * side vertices and (side - 1) * (side - 1) four-point faces; a side below 2 gives no
// face.
HostObject* AddGrid(HostDocument* document, const std::string& name, int side) {
    HostObject* grid = AddObject(document, name, 0);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // The height runs from 0 to 0.04 in a repeating pattern, so the grid is not flat: row
            // 1, column 0 gives 7 % 5 = 2, or 0.02.
            grid->vertices.edit().push_back(
                Point3{float(column) * 0.1f, float((row * 7 + column * 3) % 5) * 0.01f, float(row) * 0.1f});
        }
    }
    for (int row = 0; row + 1 < side; ++row) {
        for (int column = 0; column + 1 < side; ++column) {
            // With side 4, row 1 and column 2 give 6 and the face 6, 10, 11, 7.
            const int at = row * side + column;
            grid->faces.edit().push_back(std::vector<int>{at, at + side, at + side + 1, at + 1});
        }
    }
    return grid;
}

// The reference points into the vector, and the next call may move its elements, so finish with
// one document before naming another.
NamedDocument& Named(std::vector<NamedDocument>* documents, const std::string& name) {
    documents->push_back(NamedDocument{name, HostDocument()});
    return documents->back();
}

}  // namespace

// `range` bounds just the default case, 7 of the 16 outcomes; the fixed values ignore it, so 1e12
// can come up with a range of 4. Without `wild` the result is finite for a finite range. Infinity
// takes one more draw, so the same source gives different sequences with and without `wild`.
float PickFloat(DocumentChoices* in, float range, bool wild) {
    const float inf = std::numeric_limits<float>::infinity();
    switch (Pick(in, 0, 15)) {
        case 0: return 0.0f;
        case 1: return 1.0f;
        case 2: return -1.0f;
        case 3: return 0.5f;
        // Equal to 0.0f in a comparison but different in its bits.
        case 4: return -0.0f;
        case 5: return 1e12f;
        case 6: return -1e-12f;
        case 7: return wild ? (PickBool(in) ? inf : -inf) : 2.0f;
        case 8: return wild ? std::numeric_limits<float>::quiet_NaN() : -2.0f;
        default: return in->pickFloat(in->state, -range, range);
    }
}

Point3 PickPoint(DocumentChoices* in, float range, bool wild) {
    // Half the points fall on whole coordinates from -2 to 2, just 125 places, so that points
    // often coincide or line up.
    if (PickBool(in)) return Point3{float(Pick(in, -2, 2)), float(Pick(in, -2, 2)), float(Pick(in, -2, 2))};
    // A braced list is evaluated left to right, so x, y and z take their draws in a fixed order;
    // the arguments of a plain function call would not.
    return Point3{PickFloat(in, range, wild), PickFloat(in, range, wild), PickFloat(in, range, wild)};
}

// Appends to the document's slots, while the choice of `current` counts from 0, so the document
// should come in empty.
void BuildRandomDocument(DocumentChoices* in, const RandomDocumentLimits& limits, bool wild, HostDocument* document) {
    const int slots = Pick(in, 0, limits.slots);
    for (int slot = 0; slot < slots; ++slot) {
        // One slot in eight on average is left empty.
        if (Pick(in, 0, 7) == 0) {
            document->objects.emplace_back();
            continue;
        }
        // The depth is drawn without regard to the object before, so it can skip levels; the first
        // object may have depth 3.
        HostObject* object = AddObject(document, "Object" + std::to_string(slot), Pick(in, 0, 3));
        // Half the objects keep the frame they were created with.
        if (PickBool(in)) {
            Point3 s = PickPoint(in, 4.0f, wild);
            // Flattened on one axis: the object and everything below it are singular.
            if (Pick(in, 0, 3) == 0) (&s.x)[Pick(in, 0, 2)] = 0.0f;
            object->scaling = s;
            const Point3 r = PickPoint(in, 360.0f, wild);
            object->rotation = EulerAngles{r.x, r.y, r.z};
            object->translation = PickPoint(in, 10.0f, wild);
        }
        const int vertices = Pick(in, 0, limits.vertices);
        for (int v = 0; v < vertices; ++v) object->vertices.edit().push_back(PickPoint(in, 10.0f, wild));
        const int faces = Pick(in, 0, limits.faces);
        for (int f = 0; f < faces; ++f) {
            // A face may have no points at all.
            std::vector<int> face(Pick(in, 0, limits.facePoints));
            // In an object without vertices even the usual choice, 0, is an index it lacks.
            for (int& index : face) {
                // Mostly real vertices; now and then an index the object lacks.
                index = Pick(in, 0, 15) == 0 ? Pick(in, -2, vertices + 2) : Pick(in, 0, vertices > 0 ? vertices - 1 : 0);
            }
            for (int e = 0; e < int(face.size()); ++e) {
                // A line is stored as its face and its position in that face, so e stays below the
                // face's point count.
                if (Pick(in, 0, 3) == 0) object->selectedLines.edit().insert({f, e});
            }
            if (Pick(in, 0, 2) == 0) object->selectedFaces.edit().insert(f);
            object->faces.edit().push_back(face);
        }
        for (int v = 0; v < vertices; ++v) {
            if (Pick(in, 0, 2) == 0) object->selectedVertices.edit().insert(v);
        }
    }
    // Four cases in six pick a slot, which may be an empty one. The others give -1, another
    // negative index, or one at or past the end: 5 to 7 for five slots. Without slots the usual
    // case gives 0, also out of range.
    switch (Pick(in, 0, 5)) {
        case 0: document->current = -1; break;
        case 1: document->current = Pick(in, -5, -2); break;
        case 2: document->current = slots + Pick(in, 0, 2); break;
        default: document->current = slots > 0 ? Pick(in, 0, slots - 1) : 0;
    }
}

// Looks at the frames and vertices, the float fields BuildRandomDocument fills. One infinity or
// NaN is enough, and empty slots are skipped.
bool HoldsNonFinite(const HostDocument& document) {
    for (const auto& slot : document.objects) {
        const HostObject* o = slot.get();
        if (!o) continue;
        for (float v : {o->scaling.x, o->scaling.y, o->scaling.z, o->rotation.yaw, o->rotation.pitch, o->rotation.roll,
                        o->translation.x, o->translation.y, o->translation.z}) {
            if (!std::isfinite(v)) return true;
        }
        for (const Point3& p : o->vertices) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
        }
    }
    return false;
}

// `strictness` sets the size of the largest polygon and grid, the limits of the random documents
// and how many of those there are.
std::vector<NamedDocument> ValidatorDocuments(uint64_t seed, int strictness) {
    std::vector<NamedDocument> documents;
    Named(&documents, "an empty document");
    AddCube(&Named(&documents, "no current object").document, "cube", 0);
    {
        HostDocument& d = Named(&documents, "one object, nothing selected").document;
        AddCube(&d, "cube", 0);
        d.current = 0;
    }
    {
        HostDocument& d = Named(&documents, "a hierarchy").document;
        HostObject* parent = AddCube(&d, "parent", 0);
        // The parent's rotation and uneven scaling carry down to the objects below it, so their
        // local and global coordinates differ.
        parent->rotation = EulerAngles{30.0f, 15.0f, 0.0f};
        parent->scaling = Point3{2.0f, 1.0f, 1.0f};
        HostObject* child = AddCube(&d, "child", 1);
        child->translation = Point3{0.0f, 3.0f, 0.0f};
        child->selectedFaces.edit().insert(3);
        AddCube(&d, "grandchild", 2)->translation = Point3{1.0f, 1.0f, 1.0f};
        AddCube(&d, "sibling", 0);
        // The child has an object above it and one below it.
        d.current = 1;
    }
    const char* const selections[] = {"selected vertices", "a selected line", "a selected face",
                                      "every kind of selection"};
    // Kinds 0 to 2 make one sort of selection each; kind 3 makes the three together.
    for (int kind = 0; kind < 4; ++kind) {
        HostDocument& d = Named(&documents, selections[kind]).document;
        HostObject* cube = AddCube(&d, "cube", 0);
        if (kind == 0 || kind == 3) {
            // Corners 0 and 6 lie diagonally across the face at x = -1, so no edge joins them.
            cube->selectedVertices.edit().insert(0);
            cube->selectedVertices.edit().insert(6);
        }
        if (kind == 1 || kind == 3) cube->selectedLines.edit().insert({2, 1});
        if (kind == 2 || kind == 3) cube->selectedFaces.edit().insert(5);
        d.current = 0;
    }
    // Strictness 3 gives 20 points.
    const int manyPoints = 8 + 4 * strictness;
    for (int points : {1, 2, 3, 4, manyPoints}) {
        const std::string name = points == 1 ? "a face of 1 point" : "a face of " + std::to_string(points) + " points";
        HostDocument& d = Named(&documents, name).document;
        AddPolygon(&d, "polygon", points);
        d.current = 0;
    }
    {
        HostDocument& d = Named(&documents, "a seam polygon").document;
        AddSeamPolygon(&d);
        d.current = 0;
    }
    {
        HostDocument& d = Named(&documents, "degenerate geometry").document;
        HostObject* point = AddPolygon(&d, "collapsed", 4);
        // The four points meet in one place while the face still lists four different vertices, so
        // it has neither area nor a direction.
        for (Point3& p : point->vertices.edit()) p = Point3{0.25f, 0.25f, 0.25f};
        point->selectedVertices.edit().insert(0);
        d.current = 0;
    }
    {
        HostDocument& d = Named(&documents, "a parent flattened to a plane").document;
        // Scaling y by 0 leaves the parent's matrix without an inverse, and the child's global
        // matrix inherits that.
        AddCube(&d, "flat", 0)->scaling = Point3{1.0f, 0.0f, 1.0f};
        AddCube(&d, "child", 1)->selectedFaces.edit().insert(3);
        d.current = 1;
    }
    {
        HostDocument& d = Named(&documents, "far-away geometry").document;
        HostObject* far = AddCube(&d, "far", 0);
        far->translation = Point3{1e7f, -3e6f, 5e6f};
        // Near 1e7 neighbouring floats are 1 apart, so coordinates get rounded there; the corners
        // lie 1000 from the centre on each axis. The translation moves the object as far out
        // again.
        for (Point3& p : far->vertices.edit()) p = Point3{p.x * 1e3f + 1e7f, p.y * 1e3f - 3e6f, p.z * 1e3f + 5e6f};
        far->selectedFaces.edit().insert(1);
        d.current = 0;
    }
    {
        HostDocument& d = Named(&documents, "empty slots").document;
        // Empty slots stand before and after the cube, which makes its index 1.
        d.objects.emplace_back();
        AddCube(&d, "cube", 0)->selectedFaces.edit().insert(0);
        d.objects.emplace_back();
        d.current = 1;
    }
    {
        // Strictness 2 gives a side of 10: 100 vertices and 81 faces, of which every third, 27 in
        // all, is selected.
        const int side = 4 + 3 * strictness;
        HostDocument& d = Named(&documents, "a grid of " + std::to_string(side * side) + " vertices").document;
        HostObject* grid = AddGrid(&d, "grid", side);
        for (int face = 0; face < int(grid->faces.size()); face += 3) grid->selectedFaces.edit().insert(face);
        d.current = 0;
    }
    // One sequence runs through the random documents, so each depends on the draws made for those
    // before it.
    SeededRandom random;
    random.state = seed;
    DocumentChoices choices = SeededChoices(&random);
    RandomDocumentLimits limits;
    limits.slots = 4 + strictness;
    // Whole-number division: strictness 0 to 2 allows 10 vertices, 3 to 5 allows 20.
    limits.vertices = 10 * (1 + strictness / 3);
    limits.faces = 5 * (1 + strictness / 3);
    // Strictness 0 adds no random documents.
    for (int i = 0; i < 2 * strictness; ++i) {
        HostDocument& d = Named(&documents, "random document " + std::to_string(i + 1)).document;
        BuildRandomDocument(&choices, limits, false, &d);
    }
    return documents;
}

// Rounds the count up to a full square: 1000 gives side 32, so 1024 vertices and 961 faces. The
// smallest grid has 4 vertices. The faces are all selected, so the selection grows with the mesh.
HostDocument CostDocument(int vertexCount) {
    HostDocument document;
    int side = 2;
    while (side * side < vertexCount) ++side;
    HostObject* grid = AddGrid(&document, "grid", side);
    for (int face = 0; face < int(grid->faces.size()); ++face) grid->selectedFaces.edit().insert(face);
    document.current = 0;
    return document;
}
