/*
 * Builds a benchmark's document in the host session and takes it up to the point where a shape
 * transform can run. UseScene comes first: it builds a scene and saves its transforms and
 * positions, or, asked again for the same kind and vertex count, writes the saved values back.
 * PrepareShapeTransform then works on whatever document is current, and leaves the planned frame
 * written when it returns 1.
 */
#include "tools/bench/BenchScenes.h"

#include <cmath>
#include <vector>

#include "commands/AimCurrentObject.h"
#include "commands/FrameBefore.h"
#include "commands/MirrorAndAnotherLocal.h"
#include "commands/ShapeTransform.h"
#include "geometry/LocalFrame.h"
#include "geometry/SelectionSurvey.h"
#include "plugin/DocumentChecks.h"
#include "tests/native/NativeHost.h"

namespace {

// The scene in gHostSession.document. Written by UseScene.
struct BuiltScene {
    int built;        // 1 once a scene was built
    BenchScene kind;  // which one
    int vertexCount;  // its mesh's vertex count
};

// Zero at start, so the first UseScene call builds.
BuiltScene gBuiltScene;

// What the passes change in each object of the built scene, as it was built:
// runs that move, turn and mirror again and again would otherwise drift
// from one benchmark to the next. Written by SaveScene; read by RestoreScene.
struct SavedObject {
    Point3 scaling;                // local scaling
    EulerAngles rotation;          // local rotation
    Point3 translation;            // local translation
    std::vector<Point3> vertices;  // positions
};

// One entry per document object, in the same order. Faces, selections and the current index are
// not kept, so a change to them outlasts a restore.
std::vector<SavedObject> gSavedScene;

void SaveScene() {
    gSavedScene.clear();
    for (const auto& object : gHostSession.document.objects) {
        gSavedScene.push_back(SavedObject{object->scaling, object->rotation, object->translation, object->vertices});
    }
}

void RestoreScene() {
    for (size_t i = 0; i < gSavedScene.size(); ++i) {
        // Entries and objects are paired by index alone: the document must still hold at least the
        // objects it had when saved, in that order.
        HostObject& object = *gHostSession.document.objects[i];
        object.scaling = gSavedScene[i].scaling;
        object.rotation = gSavedScene[i].rotation;
        object.translation = gSavedScene[i].translation;
        object.vertices = gSavedScene[i].vertices;
    }
}

// A gently waved grid, so that no two vertices coincide and every quad has a normal.
void FillGrid(HostObject* object, int vertexCount, int withFaces) {
    // The width divides the count exactly, so the rows use up every vertex: 1000 vertices give 25
    // columns and 40 rows.
    const int width = GridWidth(vertexCount);
    const int depth = vertexCount / width;
    std::vector<Point3>& vertices = object->vertices.edit();
    vertices.reserve(vertexCount);
    for (int row = 0; row < depth; ++row) {
        for (int column = 0; column < width; ++column) {
            const float x = 0.01f * float(column);
            const float z = 0.01f * float(row);
            vertices.push_back(Point3{x, 0.1f * std::sin(x + z), z});
        }
    }
    if (!withFaces) return;
    // One quad fewer than vertices each way: 25 by 40 vertices give 24 * 39 = 936 quads. The test
    // on depth keeps an empty grid from turning -1 into a huge size_t.
    const size_t quads = size_t(width - 1) * size_t(depth > 0 ? depth - 1 : 0);
    HostFaceList& faces = object->faces.edit();
    faces.reserve(quads, 4 * quads);
    for (int row = 0; row + 1 < depth; ++row) {
        for (int column = 0; column + 1 < width; ++column) {
            // Vertices are numbered row by row, so adding width steps to the next row. With width
            // 25 the first quad is 0, 25, 26, 1.
            const int corner = row * width + column;
            faces.push_back({corner, corner + width, corner + width + 1, corner + 1});
        }
    }
}

void SelectEveryVertex(HostObject* object) { object->selectedVertices.edit().insertAll(int(object->vertices.size())); }

// One face through every vertex, in order, selected with all its edges.
void MakeOneFaceOfEveryVertex(HostObject* object) {
    const int n = int(object->vertices.size());
    HostFaceList& faces = object->faces.edit();
    faces = HostFaceList();
    faces.reserve(1, size_t(n));
    for (int v = 0; v < n; ++v) faces.addPoint(v);
    faces.endFace();
    object->selectedFaces.edit().insert(0);
    HostLineSet& lines = object->selectedLines.edit();
    // Edge e starts at the face's point e and the last one closes back to point 0, so n points
    // have n edges.
    for (int e = 0; e < n; ++e) lines.insert({0, e});
}

void SelectEveryFace(HostObject* object) { object->selectedFaces.edit().insertAll(int(object->faces.size())); }

void Turn(HostObject* object, EulerAngles rotation, Point3 translation) {
    object->rotation = rotation;
    object->translation = translation;
}

void BuildScene(BenchScene scene, int vertexCount) {
    BindNativeHost();
    ResetNativeHost();
    gHostSession.logVertexCalls = false;
    HostDocument& document = gHostSession.document;
    document.current = 0;
    // The parent has to be added before the mesh: the mesh then lands at index 1, which current
    // already names.
    if (scene == AimChildScene) {
        HostObject* parent = AddObject("Parent", 0);
        Turn(parent, EulerAngles{15.0f, -25.0f, 5.0f}, Point3{4.0f, -1.0f, 2.0f});
        parent->scaling = Point3{2.0f, 2.0f, 2.0f};
        document.current = 1;
    }
    HostObject* mesh = AddObject("Mesh", scene == AimChildScene ? 1 : 0);
    // Two scenes get no quads: CenterScene stays a bare cloud, and SurveyManyPointScene receives
    // its single face below.
    FillGrid(mesh, vertexCount, scene != CenterScene && scene != SurveyManyPointScene);
    switch (scene) {
        case SurveyFacesScene:
            SelectEveryFace(mesh);
            SelectEveryVertex(mesh);
            break;
        case SurveyVerticesScene: SelectEveryVertex(mesh); break;
        case SurveyManyPointScene: MakeOneFaceOfEveryVertex(mesh); break;
        case CenterScene: mesh->selectedVertices.edit().insert(vertexCount / 2); break;
        // The aiming and take-over scenes select only the first quad, through vertices 0 and 1 and
        // the two below them in the next row.
        default: mesh->selectedFaces.edit().insert(0); break;
    }
    if (scene == AimTopLevelScene || scene == AimChildScene || scene == TakeOverScene) {
        Turn(mesh, EulerAngles{30.0f, 20.0f, 10.0f}, Point3{1.0f, 2.0f, 3.0f});
    }
    if (scene == CenterScene) mesh->translation = Point3{1.0f, 2.0f, 3.0f};
    if (scene == TakeOverScene) {
        // Added after the mesh, so it sits at current + 1, where PrepareShapeTransform looks for
        // the other object.
        HostObject* other = AddObject("Other", 0);
        Turn(other, EulerAngles{-40.0f, 10.0f, 60.0f}, Point3{-2.0f, 5.0f, 1.0f});
    }
}

}  // namespace

// Starts at the truncated square root and counts down to a divisor: 1000 starts at 31 and stops at
// 25, 10000 stays at 100. A prime count ends at 1, a single column without quads, and a count of 0
// also gives 1, so callers can divide by the result.
int GridWidth(int vertexCount) {
    int width = int(std::sqrt(double(vertexCount)));
    while (width > 1 && vertexCount % width != 0) --width;
    return width < 1 ? 1 : width;
}

void UseScene(BenchScene scene, int vertexCount) {
    if (gBuiltScene.built && gBuiltScene.kind == scene && gBuiltScene.vertexCount == vertexCount) {
        RestoreScene();
        return;
    }
    BuildScene(scene, vertexCount);
    SaveScene();
    // Noted only after building and saving, so a match above means gSavedScene belongs to this
    // scene.
    gBuiltScene = BuiltScene{1, scene, vertexCount};
}

int PrepareShapeTransform(DirectionMode direction, int move) {
    const DocumentHandle doc = HostDocumentHandle();
    if (CheckDocument(doc) != 1) return 0;
    SurveySelection(doc);
    gCommandOptions = CommandOptions{direction, 1, move, 1, 0, 1, 1, 1, -1};
    if (direction == AnotherLocal) gCommandOptions.otherObject = gHostSession.document.current + 1;
    // Must run while the object still has its old frame, which WritePlannedFrame replaces.
    CaptureFrameBefore(doc);
    // Stays 1 for Mirror, whose step reports nothing here; the other two modes can refuse with 0.
    int planned = 1;
    if (direction == Mirror) MirrorCurrentObject(doc);
    else if (direction == AnotherLocal) planned = TakeOverOtherFrame(doc);
    else planned = AimCurrentObject(doc);
    // The checks run left to right and stop at the first failure, so a refused or non-finite plan
    // never reaches the mapping, and the frame is written only once all three pass.
    if (!planned || !PlannedFrameIsFinite() || !PrepareShapeMapping()) return 0;
    WritePlannedFrame();
    return 1;
}
