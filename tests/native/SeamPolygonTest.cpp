// A face that names vertices more than once, as a hole joined to its outline
// by a seam does: its face, edges and vertices are surveyed like any other,
// in the Simple, Center and Dialog commands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/CenterCommand.h"
#include "commands/SimpleCommand.h"
#include "geometry/SelectionSurvey.h"
#include "host/session/HostSession.h"
#include "options/OptionsDialogLogic.h"
#include "plugin/PlatformUi.h"
#include "tests/DialogControls.h"
#include "tests/native/DialogCommandFixture.h"
#include "tests/native/NativeHost.h"

namespace {

// A 4 x 4 square in the plane z = 0 with a 2 x 2 square hole: the outline
// 0-3 runs counter-clockwise seen from +Z, the hole 4-7 clockwise, and the
// seam runs from corner 0 to corner 4 and back. Ten points on eight
// vertices; its normal, as the aims take it, is -Z.
const std::vector<Point3> kSeamVertices = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                           {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
const std::vector<int> kSeamFace = {0, 1, 2, 3, 0, 4, 7, 6, 5, 4};

// The seam polygon as the current object 0, its origin at (0, 0, -2) and
// turned by a roll of 30; object 1 is another object, for Another Local,
// whose +Y axis is turned to +X.
HostObject* AddSeamPolygon() {
    HostObject* o = AddMesh("Seam", kSeamVertices, {kSeamFace});
    o->translation = Point3{0, 0, -2};
    o->rotation = EulerAngles{0, 0, 30};
    AddMesh("Other", {{5, 5, 5}})->rotation = EulerAngles{90, 90, 0};
    gHostSession.document.current = 0;
    return o;
}

Point3 Unit(Point3 v) {
    const double l = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    return Point3{float(v.x / l), float(v.y / l), float(v.z / l)};
}

// The current object's global +Y axis, of unit length, and its origin.
Point3 YAxis() {
    const HostMatrix g = HostGlobalMatrix(gHostSession.document, 0);
    return Unit(Point3{float(g.m[4]), float(g.m[5]), float(g.m[6])});
}
Point3 Origin() {
    const HostMatrix g = HostGlobalMatrix(gHostSession.document, 0);
    return Point3{float(g.m[12]), float(g.m[13]), float(g.m[14])};
}

const Point3 kRolledY = {-0.5f, 0.8660254f, 0};   // +Y under the roll of 30 the object starts with
const Point3 kMirroredY = {0.5f, 0.8660254f, 0};  // after Mirror X: the roll negated

// One selection on the seam polygon and what each command makes of it.
struct SeamCase {
    const char* name;
    std::function<void(HostObject*)> select;
    int pointCount;                          // the survey's
    const char* simpleBox;                   // the Simple command's only box
    Point3 simpleY;                          // +Y after it
    const char* centerBox;                   // the Center command's last box, after No
    Point3 centerOrigin;                     // the origin after it
    DialogControl dialogRadio;               // the direction the dialog preselects
    std::vector<std::string> dialogActions;  // then pressed
    Point3 dialogY;                          // +Y after the Dialog command
};

class SeamPolygon : public DialogCommandFixture {};

TEST_F(SeamPolygon, FaceEdgesAndVerticesAreSurveyedInEveryCommand) {
    // The face's ten points sum to (17, 17, 0). The hole's four edges are
    // the face's edges whose ends differ from its first four points, the
    // samples: they add each hole corner twice, (16, 16, 0) over 8 points.
    const Point3 faceCentroid = {1.7f, 1.7f, 0};
    const Point3 withHoleEdgesCentroid = {float(33.0 / 18), float(33.0 / 18), 0};
    // clang-format off
    const SeamCase cases[] = {
        {"nothing of it selected", [](HostObject*) {}, 0,
         "No select", kRolledY, "No select", {0, 0, -2}, ControlMirror, {"ok"}, kMirroredY},
        {"the face: its ten points summed, the seam's corners twice",
         [](HostObject* o) { o->selectedFaces = {0}; }, 10,
         "Many select ", kRolledY, "Local center moved.", faceCentroid, ControlCenterOfGravity, {"ok"},
         Unit({faceCentroid.x, faceCentroid.y, 2})},
        {"the face with every edge reported selected too: the hole's edges are added",
         [](HostObject* o) {
             o->selectedFaces = {0};
             for (int e = 0; e < 10; ++e) o->selectedLines.edit().insert({0, e});
         },
         18, "Many select ", kRolledY, "Local center moved.", withHoleEdgesCentroid, ControlCenterOfGravity, {"ok"},
         Unit({withHoleEdgesCentroid.x, withHoleEdgesCentroid.y, 2})},
        {"the face, Another Local chosen", [](HostObject* o) { o->selectedFaces = {0}; }, 10,
         "Many select ", kRolledY, "Local center moved.", faceCentroid, ControlCenterOfGravity,
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", "ok"}, {1, 0, 0}},
        {"the face, Mirror chosen", [](HostObject* o) { o->selectedFaces = {0}; }, 10,
         "Many select ", kRolledY, "Local center moved.", faceCentroid, ControlCenterOfGravity,
         {Click(IDC_RADIO_MIRROR), "ok"}, kMirroredY},
        {"the seam, outline corner 0 to hole corner 4", [](HostObject* o) { o->selectedLines = {{0, 4}}; }, 2,
         "Done", Unit({1, 1, 0}), "Local center moved.", {0.5f, 0.5f, 0}, ControlLine, {"ok"}, Unit({1, 1, 0})},
        {"the closing edge, back along the seam from point 9 to point 0",
         [](HostObject* o) { o->selectedLines = {{0, 9}}; }, 2,
         "Done", Unit({1, 1, 0}), "Local center moved.", {0.5f, 0.5f, 0}, ControlLine, {"ok"}, Unit({1, 1, 0})},
        {"an edge of the hole", [](HostObject* o) { o->selectedLines = {{0, 5}}; }, 2,
         "Done", {0, 1, 0}, "Local center moved.", {1, 2, 0}, ControlLine, {"ok"}, {0, 1, 0}},
        {"the two vertices the seam names twice", [](HostObject* o) { o->selectedVertices = {0, 4}; }, 2,
         "Done", Unit({1, 1, 0}), "Local center moved.", {0.5f, 0.5f, 0}, ControlLine, {"ok"}, Unit({1, 1, 0})},
        {"three vertices of the outline and the hole", [](HostObject* o) { o->selectedVertices = {0, 1, 5}; }, 3,
         "Done", {0, 0, -1}, "Local center moved.", {float(7.0 / 3), float(1.0 / 3), 0}, ControlFace, {"ok"},
         {0, 0, -1}},
    };
    // clang-format on
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        c.select(AddSeamPolygon());
        EXPECT_EQ(RunSimpleCommand(HostDocumentHandle()), std::string(c.simpleBox) == "Done" ? 1 : 0)
            << "Simple: result";
        EXPECT_EQ(gSelectionSurvey.pointCount, c.pointCount) << "the survey's point count";
        ASSERT_EQ(ShownBoxes().size(), 1u) << "Simple: one box";
        EXPECT_EQ(ShownBoxes()[0].text, c.simpleBox) << "Simple: its box";
        ExpectNear(YAxis(), c.simpleY, 1e-5f, "Simple: +Y");

        ResetDocument();
        c.select(AddSeamPolygon());
        ScriptBoxAnswers({kAnswerNo});
        EXPECT_EQ(RunCenterCommand(HostDocumentHandle()), c.pointCount ? 1 : 0) << "Center: result";
        ASSERT_FALSE(ShownBoxes().empty()) << "Center: a box";
        EXPECT_EQ(ShownBoxes().back().text, c.centerBox) << "Center: its last box";
        ExpectNear(Origin(), c.centerOrigin, 1e-6f, "Center: the origin");

        ResetDocument();
        c.select(AddSeamPolygon());
        EXPECT_EQ(Run(c.dialogActions), 1) << "Dialog: result";
        EXPECT_EQ(gScriptedDialog.atOpening.checked[c.dialogRadio], 1) << "Dialog: the preselected direction";
        EXPECT_EQ(ShownBoxes().back().text, "Done") << "Dialog: its last box";
        ExpectNear(YAxis(), c.dialogY, 1e-5f, "Dialog: +Y");
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
}

}  // namespace
