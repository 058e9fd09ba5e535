// The window's selection, natively: what a click picks under a camera (the
// front-most face, the nearest vertex or line within a few pixels, another
// object's element), what a rectangle selects, a line selected on every face
// that has it, the counts, and the undo history's steps, its sharing of
// unchanged parts and its byte limit.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sanitizer/allocator_interface.h>

#include <memory>
#include <string>
#include <vector>

#include "host/document/HostHistory.h"
#include "host/document/HostSelection.h"
#include "host/files/SceneJson.h"
#include "host/picture/OrbitView.h"
#include "host/picture/RenderPick.h"
#include "host/picture/RenderView.h"

namespace {

// The example cube's object: side 2 around `centre`, face 1 the +Z face, face 4 the +Y face.
std::unique_ptr<HostObject> Cube(const std::string& name, Point3 centre) {
    auto cube = std::make_unique<HostObject>();
    cube->name = name;
    // Corners 0 to 3 go round the -Z side and 4 to 7 round the +Z side in the same order, so
    // corner i + 4 lies straight in front of corner i along Z: corner 2 is (+1, +1, -1) from the
    // centre and corner 6 is (+1, +1, +1).
    for (int i = 0; i < 8; ++i) {
        const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? 1.0f : -1.0f;
        const float y = (i == 2 || i == 3 || i == 6 || i == 7) ? 1.0f : -1.0f;
        const float z = i >= 4 ? 1.0f : -1.0f;
        cube->vertices.edit().push_back(Point3{centre.x + x, centre.y + y, centre.z + z});
    }
    // Edge k of a face runs from its corner k to the next one, the last back to the first.
    // Neighbouring faces run their common edge in opposite directions, so a line has two names,
    // one from either face. Reordering faces or corners changes the numbers the tests below
    // expect.
    cube->faces = std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 3, 7, 4},
                                                {1, 5, 6, 2}, {3, 2, 6, 7}, {0, 4, 5, 1}};
    return cube;
}

// Two cubes side by side along X, the first current.
HostDocument TwoCubes() {
    HostDocument document;
    document.objects.push_back(Cube("Left", Point3{-2.0f, 0.0f, 0.0f}));
    document.objects.push_back(Cube("Right", Point3{2.0f, 0.0f, 0.0f}));
    document.current = 0;
    return document;
}

// The front view, 50 pixels a unit, the origin at pixel (200, 150).
RenderCamera FrontCamera() {
    RenderCamera camera = ViewCamera(kViewFront);
    // A point lands at pixel x = 200 + 50 * x and y = 150 - 50 * y, as pixel rows grow downwards:
    // the left cube's corner (-1, 1) is at (150, 100). Z does not move it.
    camera.scale = 50.0;
    camera.offsetX = 200.0;
    camera.offsetY = 150.0;
    return camera;
}

std::string Describe(const ElementRef& e) {
    return "object " + std::to_string(e.object) + " index " + std::to_string(e.index) + " edge " + std::to_string(e.edge);
}

TEST(HostPicking, AClickFindsTheFrontFaceTheNearestVertexAndLineAndNothingFarAway) {
    const HostDocument document = TwoCubes();
    const RenderCamera camera = FrontCamera();
    // The left cube spans pixels x 50..150, the right 250..350, both y 100..200.
    struct Case {
        const char* name;
        SelectionKind kind;
        ScreenPoint at;
        // -1 sets no limit, while an index keeps the pick to that object, so the right cube under
        // the cursor is missed when this is 0.
        int onlyObject;
        int object, index, edge;
    };
    // clang-format off
    const Case cases[] = {
        {"the +Z face of the left cube, nearer than its -Z face", kSelectFaces, {100, 150}, -1, 0, 1, -1},
        {"the +Z face of the right cube", kSelectFaces, {300, 150}, -1, 1, 1, -1},
        {"between the cubes: no face", kSelectFaces, {200, 150}, -1, -1, -1, -1},
        {"the right cube's face when only the left one is looked at", kSelectFaces, {300, 150}, 0, -1, -1, -1},
        {"vertex 6 (+X +Y +Z), in front of vertex 2 at the same pixel", kSelectVertices, {148, 102}, -1, 0, 6, -1},
        {"no vertex seven pixels away", kSelectVertices, {157, 100}, -1, -1, -1, -1},
        {"the +Z face's top edge, 7 to 6, in front of the -Z face's", kSelectLines, {100, 103}, -1, 0, 1, 1},
        {"no line in the middle of a face", kSelectLines, {100, 150}, -1, -1, -1, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Front and back corners fall on the same pixel here, so pixel distance cannot choose
        // between them and depth must. (148, 102) is about 2.8 pixels from (150, 100), where both
        // vertex 6 and vertex 2 lie; (157, 100) is 7 away and out of reach.
        const ElementRef picked = PickElement(document, camera, c.at, c.kind, c.onlyObject);
        EXPECT_EQ(picked.object, c.object) << c.name << ": " << Describe(picked);
        if (c.object < 0) continue;
        EXPECT_EQ(picked.index, c.index) << c.name << ": " << Describe(picked);
        if (c.kind == kSelectLines) EXPECT_EQ(picked.edge, c.edge) << c.name << ": " << Describe(picked);
        EXPECT_EQ(picked.kind, c.kind) << c.name;
    }
}

TEST(HostPicking, AFaceTurnedAwayOrSeenFromAboveIsMetWhereItIs) {
    const HostDocument document = TwoCubes();
    RenderCamera top = ViewCamera(kViewTop);
    top.scale = 50.0;
    top.offsetX = 200.0;
    top.offsetY = 150.0;
    // Seen from above, pixel x 100 is still world x -2, the middle of the left cube. Faces 4 and 5
    // both lie under that pixel, and the nearer +Y one must win over the -Y one.
    const ElementRef face = PickFace(document, top, ScreenPoint{100, 150}, -1);
    EXPECT_EQ(face.object, 0) << "from above: " << Describe(face);
    EXPECT_EQ(face.index, 4) << "from above the +Y face is the front one: " << Describe(face);
}

TEST(HostSelection, ALineIsSelectedOnceAndCountsAndTogglesFromEitherFace) {
    HostDocument document = TwoCubes();
    // The +Z face's edge 1 runs 7 to 6; the +Y face has it as its edge 2 (6 to 7).
    const ElementRef line{0, kSelectLines, 1, 1};
    // ToggleElement returns the state it leaves, true for selected, whereas SetElementSelected
    // returns whether it changed something. The pair stored is the one passed in, face 1 and edge
    // 1.
    EXPECT_TRUE(ToggleElement(&document, line)) << "toggled on";
    const HostObject& cube = *document.objects[0];
    EXPECT_EQ(cube.selectedLines.count({1, 1}), 1u) << "on the +Z face";
    EXPECT_EQ(cube.selectedLines.size(), 1u) << "once: the survey would take two copies for two lines";
    EXPECT_FALSE(SetElementSelected(&document, ElementRef{0, kSelectLines, 4, 2}, true)) << "selected already";
    EXPECT_EQ(CountSelection(document).lines, 1u) << "one line";
    EXPECT_TRUE(IsElementSelected(document, ElementRef{0, kSelectLines, 4, 2})) << "met on the other face too";
    // Writing to the set directly gets round SetElementSelected's duplicate check and gives the
    // state of a scene that names the line from both faces.
    document.objects[0]->selectedLines.edit().insert({4, 2});
    EXPECT_EQ(CountSelection(document).lines, 1u) << "a scene's two copies are one line";
    // Both {1, 1} and {4, 2} have to be erased here; with one left behind, the line would still
    // count as selected.
    EXPECT_FALSE(ToggleElement(&document, ElementRef{0, kSelectLines, 4, 2})) << "toggled off from the other face";
    EXPECT_TRUE(document.objects[0]->selectedLines.empty()) << "every copy goes";
    EXPECT_TRUE(SelectEveryElement(document.objects[0].get(), kSelectLines)) << "all lines";
    // Six faces with four edges give 24 pairs, and two pairs name each line, hence 12.
    EXPECT_EQ(document.objects[0]->selectedLines.size(), 12u) << "a cube's twelve edges, once each";
    ClearDocumentSelection(&document);

    EXPECT_FALSE(SetElementSelected(&document, ElementRef{0, kSelectFaces, 6, -1}, true)) << "a face out of range";
    EXPECT_FALSE(SetElementSelected(&document, ElementRef{2, kSelectVertices, 0, -1}, true)) << "no such object";
    EXPECT_TRUE(SetElementSelected(&document, ElementRef{1, kSelectVertices, 3, -1}, true)) << "a vertex";
    EXPECT_FALSE(SetElementSelected(&document, ElementRef{1, kSelectVertices, 3, -1}, true)) << "already selected";
    EXPECT_TRUE(SelectEveryElement(document.objects[0].get(), kSelectFaces)) << "all faces";
    const SelectionCounts counts = CountSelection(document);
    EXPECT_EQ(counts.faces, 6u) << "every face of the left cube";
    EXPECT_EQ(counts.vertices, 1u) << "the right cube's vertex";
    EXPECT_EQ(counts.objects, 2u) << "both objects";
    EXPECT_TRUE(ClearDocumentSelection(&document)) << "select none";
    EXPECT_FALSE(ClearDocumentSelection(&document)) << "nothing left to clear";
}

TEST(HostSelection, ARectangleSelectsWhatItEnclosesOfEachKind) {
    const RenderCamera camera = FrontCamera();
    struct Case {
        const char* name;
        SelectionKind kind;
        // Opposite corners in either order. An element is taken when the whole of it is inside:
        // for x 40 to 100 the -X face, a vertical line at pixel 50, is in, while the other five
        // reach pixel 150. In the strip y 90 to 120 the upright edges are left out, as they end at
        // y 200.
        ScreenPoint a, b;
        size_t count;  // selected afterwards: vertices, line copies or faces
    };
    // clang-format off
    const Case cases[] = {
        {"the whole left cube's vertices", kSelectVertices, {40, 90}, {160, 210}, 8},
        {"its top four vertices, the corners given the other way round", kSelectVertices, {160, 90}, {40, 120}, 4},
        {"every face of the cube", kSelectFaces, {40, 90}, {160, 210}, 6},
        {"half the cube: only the -X face, seen edge on", kSelectFaces, {40, 90}, {100, 210}, 1},
        {"the top four vertices' lines: the +Y face's four edges, once each", kSelectLines, {40, 90}, {160, 120}, 4},
        {"nothing", kSelectVertices, {0, 0}, {10, 10}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostDocument document = TwoCubes();
        HostObject* cube = document.objects[0].get();
        EXPECT_EQ(SelectInRectangle(cube, camera, c.a, c.b, c.kind), c.count > 0) << c.name << ": changed";
        // For lines this is the raw number of stored pairs and not CountSelection's number of
        // lines, so a line stored from both of its faces would show as too many.
        const size_t count = c.kind == kSelectVertices ? cube->selectedVertices.size()
                             : c.kind == kSelectFaces  ? cube->selectedFaces.size()
                                                       : cube->selectedLines.size();
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(CountSelection(document).objects, c.count ? 1u : 0u) << c.name << ": the other cube is untouched";
    }
}

TEST(HostHistory, UndoesAndRedoesManyStepsAndAnUnchangedDocumentMakesNoStep) {
    HostDocument document = TwoCubes();
    HostHistory history;
    StartHistory(&history, document, "open");
    EXPECT_FALSE(CanUndo(history)) << "nothing to undo at the start";
    // The document still equals the current step, so nothing is recorded and the result is false.
    // A caller can thus record after a command without checking whether it did something.
    EXPECT_FALSE(RecordHistoryStep(&history, document, "Dialog")) << "a cancelled command changes nothing";
    EXPECT_FALSE(CanUndo(history)) << "and leaves no step";

    SetElementSelected(&document, ElementRef{0, kSelectFaces, 1, -1}, true);
    EXPECT_TRUE(RecordHistoryStep(&history, document, "selection")) << "a selection change";
    document.objects[0]->rotation.yaw = 30.0f;
    EXPECT_TRUE(RecordHistoryStep(&history, document, "Simple")) << "a command";
    EXPECT_EQ(UndoLabel(history), "Simple") << "undo names the last step";

    ASSERT_TRUE(UndoHistoryStep(&history, &document)) << "undo Simple";
    EXPECT_EQ(document.objects[0]->rotation.yaw, 0.0f) << "the frame is back";
    EXPECT_EQ(document.objects[0]->selectedFaces.count(1), 1u) << "the selection stays";
    EXPECT_EQ(RedoLabel(history), "Simple") << "redo names it";
    ASSERT_TRUE(UndoHistoryStep(&history, &document)) << "undo the selection";
    EXPECT_TRUE(document.objects[0]->selectedFaces.empty()) << "the selection is gone";
    EXPECT_FALSE(UndoHistoryStep(&history, &document)) << "nothing more to undo";
    ASSERT_TRUE(RedoHistoryStep(&history, &document)) << "redo the selection";
    ASSERT_TRUE(RedoHistoryStep(&history, &document)) << "redo Simple";
    EXPECT_EQ(document.objects[0]->rotation.yaw, 30.0f) << "the frame again";
    EXPECT_FALSE(CanRedo(history)) << "nothing more to redo";

    // This goes back to step 1, selection. Recording the change of current object then cuts off
    // Simple and takes its place as step 2, so three steps remain and not four.
    UndoHistoryStep(&history, &document);
    document.current = 1;
    EXPECT_TRUE(RecordHistoryStep(&history, document, "current object")) << "a new step after an undo";
    EXPECT_FALSE(CanRedo(history)) << "drops the step undone";
    EXPECT_EQ(history.steps.size(), 3u) << "open, selection, current object";
}

TEST(HostHistory, KeepsAMeshOnceWhileOnlyItsSelectionChangesAndDropsTheOldestPastItsLimit) {
    HostDocument document;
    auto mesh = std::make_unique<HostObject>();
    // With 4-byte numbers, 100000 points of three floats take 1200000 bytes and 33333 triangles of
    // three ints 399996, so the floor of 1600000 checked below is just above the bare numbers of
    // the mesh.
    for (int i = 0; i < 100000; ++i) mesh->vertices.edit().push_back(Point3{float(i), 0.0f, 0.0f});
    for (int i = 0; i + 2 < 100000; i += 3) mesh->faces.edit().push_back({i, i + 1, i + 2});
    document.objects.push_back(std::move(mesh));
    document.current = 0;
    HostHistory history;
    StartHistory(&history, document, "open");
    const size_t meshBytes = HistoryBytes(history);
    EXPECT_GT(meshBytes, size_t(1600000)) << "the mesh's vertices and faces are held";
    for (int step = 0; step < 20; ++step) {
        // Only the selection's storage is edited, so the vertices and faces stay shared with the
        // earlier steps. A new index each time makes sure that the document differs and a step is
        // recorded.
        document.objects[0]->selectedVertices.edit().insert(step);
        ASSERT_TRUE(RecordHistoryStep(&history, document, "selection")) << "step " << step;
    }
    // The allowance is 81920 bytes for the twenty steps together, while a single copy of the mesh
    // would add more than 1600000.
    EXPECT_LT(HistoryBytes(history), meshBytes + 20 * 4096) << "twenty selection steps share the mesh";
    EXPECT_TRUE(history.steps[20].objects[0]->vertices.sharedWith(history.steps[0].objects[0]->vertices) &&
                history.steps[20].objects[0]->faces.sharedWith(history.steps[0].objects[0]->faces))
        << "one mesh for all";

    // The limit is about three meshes, or 4.8 million bytes. The ten moves below make ten new
    // vertex arrays of 1200000 bytes, about 12 million together, so early steps must be dropped.
    history.byteLimit = meshBytes * 3;
    for (int step = 0; step < 10; ++step) {
        // The last step still shares the vertex storage, so edit() must give the document its own
        // copy before the write; otherwise y would change inside the recorded step too and there
        // would be no difference to record.
        document.objects[0]->vertices.edit()[0].y = float(step + 1);
        ASSERT_TRUE(RecordHistoryStep(&history, document, "Simple")) << "moving step " << step;
    }
    EXPECT_LE(HistoryBytesBeyond(history), history.byteLimit) << "the oldest steps went";
    EXPECT_GE(history.steps.size(), 2u) << "a step to undo is left";
    ASSERT_TRUE(UndoHistoryStep(&history, &document)) << "undo the last move";
    EXPECT_EQ(document.objects[0]->vertices[0].y, 9.0f) << "the move before it";
    EXPECT_EQ(document.objects[0]->selectedVertices.size(), 20u) << "with the selection";
}

// The bytes the process has allocated and not freed: the sanitizer's count
// under AddressSanitizer, the C library's otherwise.
size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The test for the feature stays nested: a compiler without __has_feature cannot parse the
    // call in a condition, even behind defined() in the same one, so it has to sit inside the
    // branch that knows the macro exists.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
#else
    return mallinfo2().uordblks;
#endif
}

// A grid of side x side vertices and its quads, nothing selected.
std::unique_ptr<HostObject> Grid(int side) {
    auto grid = std::make_unique<HostObject>();
    std::vector<Point3> vertices;
    vertices.reserve(size_t(side) * size_t(side));
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) vertices.push_back(Point3{float(column), 0.0f, float(row)});
    }
    HostFaceList faces;
    faces.reserve(size_t(side - 1) * size_t(side - 1), size_t(side - 1) * size_t(side - 1) * 4);
    for (int row = 0; row + 1 < side; ++row) {
        for (int column = 0; column + 1 < side; ++column) {
            // This is the quad's corner with the lowest index. With side 1000, row 1 and column 2
            // it is 1002 and the quad is 1002, 2002, 2003, 1003. The loops stop one short of side
            // so that at + side + 1 exists.
            const int at = row * side + column;
            faces.push_back({at, at + side, at + side + 1, at + 1});
        }
    }
    grid->vertices = std::move(vertices);
    grid->faces = std::move(faces);
    return grid;
}

const int kGridSide = 1000;
const ElementRef kGridFirst{0, kSelectVertices, 0, -1};
const ElementRef kGridLast{0, kSelectVertices, kGridSide* kGridSide - 1, -1};

// Steps that toggle the grid's first vertex 300 times.
void ToggleFirst(HostDocument* document, HostHistory* history) {
    for (int i = 0; i < 300; ++i) {
        ToggleElement(document, kGridFirst);
        RecordHistoryStep(history, *document, "selection");
    }
}

TEST(HostHistory, CountsWhatTheProcessHoldsAndKeepsItsLimitUnderAnySequence) {
    struct Case {
        const char* name;
        void (*steps)(HostDocument* document, HostHistory* history);
    };
    const Case cases[] = {
        {"the last vertex selected and deselected, then the first toggled 300 times",
         [](HostDocument* document, HostHistory* history) {
             SetElementSelected(document, kGridLast, true);
             RecordHistoryStep(history, *document, "selection");
             SetElementSelected(document, kGridLast, false);
             RecordHistoryStep(history, *document, "selection");
             ToggleFirst(document, history);
         }},
        {"every vertex selected, then the first toggled 300 times",
         [](HostDocument* document, HostHistory* history) {
             SelectEveryElement(document->objects[0].get(), kSelectVertices);
             RecordHistoryStep(history, *document, "select all");
             ToggleFirst(document, history);
         }},
    };
    for (const Case& c : cases) {
        // Taken before the document and the history exist, so the difference below is what the two
        // hold together, with storage they share counted once.
        const size_t before = LiveHeapBytes();
        HostDocument document;
        document.objects.push_back(Grid(kGridSide));
        document.current = 0;
        HostHistory history;
        // 16 MiB is less than the grid itself: a million points take 12000000 bytes and the quads'
        // corners about another 16000000. The limit can therefore be kept only for what is held
        // beyond the document's present state.
        history.byteLimit = size_t(16) << 20;
        StartHistory(&history, document, "open");
        c.steps(&document, &history);
        const double held = double(LiveHeapBytes() - before), counted = double(HistoryBytes(history));
        EXPECT_NEAR(counted, held, held * 0.1) << c.name << ": the history counts what it and the document hold";
        // The step at the current position is the state the document shows. Taking its bytes away
        // from what is held leaves the share that byteLimit governs.
        const double shown = double(HistoryStepBytes(history, history.position));
        EXPECT_LE(held - shown, double(history.byteLimit) * 1.1) << c.name << ": within its limit beyond the document";
        EXPECT_GE(history.steps.size(), 2u) << c.name << ": a step to undo is left";
    }
}

TEST(SessionRecord, ListsEveryCommandWithItsMenuEntryResultBoxesDialogAndTime) {
    HostSession session;
    session.document = TwoCubes();
    std::vector<RunRecord> runs(2);
    runs[0].menu = 1;
    runs[0].entry = "Simple";
    runs[0].result = 1;
    runs[0].boxes.push_back(BoxRecord{"Local Vossimer", "Done", 0, true, "ok"});
    runs[1].menu = 0;
    runs[1].entry = "Dialog";
    runs[1].dialog.opened = true;
    runs[1].dialog.end = "cancel";
    runs[1].milliseconds = 2.5;
    // The second run is passed both as the run reported and as part of the list, so its fields may
    // appear twice in the text. The searches for entries therefore start at "runs" or later.
    const std::string text = RunText(runs[1], runs, session, KeepNameBytes);
    const size_t at = text.find("\"runs\": [");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_LT(at, text.find("\"scene\"")) << "before the scene";
    const size_t simple = text.find("\"entry\": \"Simple\"", at), dialog = text.find("\"entry\": \"Dialog\"", at);
    ASSERT_NE(simple, std::string::npos) << text;
    ASSERT_NE(dialog, std::string::npos) << text;
    EXPECT_LT(simple, dialog) << "in order";
    EXPECT_NE(text.find("\"menu\": 1", at), std::string::npos) << "Simple's menu entry";
    EXPECT_NE(text.find("\"answer\": \"ok\"", simple), std::string::npos) << "Simple's box";
    EXPECT_NE(text.find("\"end\": \"cancel\"", dialog), std::string::npos) << "the Dialog's end";
    EXPECT_NE(text.find("\"milliseconds\": 2.500", dialog), std::string::npos) << "its own time";
}

}  // namespace

namespace {

ScreenPoint Seen(const OrbitView& view, const PixelRect& drawing, const RenderVector& point) {
    return Project(OrbitViewCamera(view, drawing), point);
}

TEST(OrbitView, FramesZoomsAtTheCursorPansAndOrbitsAboutWhatItShows) {
    const PixelRect drawing{0, 24, 800, 500};
    OrbitView view;
    view.azimuth = 0.0;
    view.elevation = 0.0;
    // The margin of 50 on each side leaves 700 by 400 pixels for a span of 4 by 2 units. That
    // allows a scale of 175 across and 200 up, and the smaller is taken so that both fit. The
    // drawing's middle is (400, 24 + 250).
    FrameOrbitView(&view, {{-1, -1, 0}, {3, 1, 0}}, drawing, 50);
    const ScreenPoint middle = Seen(view, drawing, {1, 0, 0});
    EXPECT_NEAR(middle.x, 400.0, 1e-9) << "the points' middle at the drawing's centre";
    EXPECT_NEAR(middle.y, 274.0, 1e-9) << "the points' middle at the drawing's centre";
    EXPECT_NEAR(view.scale, 175.0, 1e-9) << "four units across 700 pixels";

    const RenderVector corner{3, 1, 0};
    const ScreenPoint before = Seen(view, drawing, corner);
    // The corner is at (750, 99), 350 pixels right of the middle and 175 above it. At twice the
    // scale that is one unit and half a unit, so the view's middle must move from (1, 0) to (2,
    // 0.5) to keep the corner in place.
    ZoomOrbitView(&view, drawing, before, 2.0);
    const ScreenPoint after = Seen(view, drawing, corner);
    EXPECT_NEAR(after.x, before.x, 1e-6) << "the point under the cursor stays";
    EXPECT_NEAR(after.y, before.y, 1e-6) << "the point under the cursor stays";
    EXPECT_NEAR(view.scale, 350.0, 1e-9) << "twice as near";

    PanOrbitView(&view, 30.0, -20.0);
    const ScreenPoint panned = Seen(view, drawing, corner);
    EXPECT_NEAR(panned.x, after.x + 30.0, 1e-6) << "pans right";
    EXPECT_NEAR(panned.y, after.y - 20.0, 1e-6) << "and up";

    const ScreenPoint centre = Seen(view, drawing, view.target);
    // 120 degrees added to an elevation of 0 would go over the top, so it stops at 90. A view that
    // turned about another point would move the target on the screen.
    TurnOrbitView(&view, 90.0, 120.0);
    EXPECT_EQ(view.elevation, 90.0) << "clamped";
    const ScreenPoint turned = Seen(view, drawing, view.target);
    EXPECT_NEAR(turned.x, centre.x, 1e-6) << "turns about the target";
    EXPECT_NEAR(turned.y, centre.y, 1e-6) << "turns about the target";
}

TEST(OrbitView, ReadsBackItsOwnTextAndRefusesOthers) {
    OrbitView view;
    view.azimuth = 12.25;
    view.elevation = -33.0;
    view.target = RenderVector{0.1, -2e-7, 1e5};
    view.scale = 123.456789;
    OrbitView read;
    ASSERT_TRUE(ParseOrbitView(OrbitViewText(view), &read)) << OrbitViewText(view);
    EXPECT_EQ(OrbitViewText(read), OrbitViewText(view)) << "the same view";
    // The text is six numbers: azimuth, elevation, the target's three and the scale. The refused
    // ones have too few or too many, an elevation of 95, beyond 90, a scale of 0, a part that is
    // not a number, or letters.
    for (const char* bad :
         {"", "1 2 3", "1 2 3 4 5 6 7", "1 95 0 0 0 1", "1 2 3 4 5 0", "1 2 nan 4 5 6", "a b c d e f"}) {
        // Starting from a good view catches a parser that stores the first numbers before it meets
        // the bad one.
        OrbitView kept = view;
        EXPECT_FALSE(ParseOrbitView(bad, &kept)) << "\"" << bad << "\"";
        EXPECT_EQ(OrbitViewText(kept), OrbitViewText(view)) << "\"" << bad << "\" leaves the view";
    }
}

}  // namespace
