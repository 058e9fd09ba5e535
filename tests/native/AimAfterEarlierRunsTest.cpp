// Aims after earlier runs of the same loaded plug-in: whatever orientation
// Another Local, Mirror or an earlier aim left behind, the local +Y axis
// ends exactly along the direction with a roll of 0, and a vertical
// direction keeps only the earlier yaw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/SimpleCommand.h"
#include "geometry/LocalFrame.h"
#include "geometry/Rotation.h"
#include "host/session/HostSession.h"
#include "tests/DialogControls.h"
#include "tests/native/DialogCommandFixture.h"
#include "tests/native/NativeHost.h"

namespace {

// A selected triangle whose normal, as the aims take it, is `normal`: +Z, +X or -Y.
HostObject* AddTriangleFacing(Point3 normal, int depth = 0) {
    std::vector<Point3> points = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};  // normal +Z
    if (normal.x != 0) points = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    if (normal.y < 0) points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    HostObject* o = AddMesh("Triangle", points, {{0, 1, 2}}, depth);
    o->selectedFaces = {0};
    return o;
}

// A triangle whose edge 0, from a to b, is selected.
HostObject* AddLine(Point3 a, Point3 b) {
    HostObject* o = AddMesh("Line", {a, b, {5, 5, 5}}, {{0, 1, 2}});
    o->selectedLines = {{0, 0}};
    return o;
}

// An object whose one selected vertex sits at p, its origin at (0, 0, 0).
HostObject* AddPoint(Point3 p) {
    HostObject* o = AddMesh("Point", {p, {0, 0, 0}});
    o->selectedVertices = {0};
    return o;
}

Point3 Unit(Point3 v) {
    const double l = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    return Point3{float(v.x / l), float(v.y / l), float(v.z / l)};
}

// The object's global +Y axis as the host composes it, of unit length.
Point3 HostYAxis(int index) {
    const HostMatrix g = HostGlobalMatrix(gHostSession.document, index);
    return Unit(Point3{float(g.m[4]), float(g.m[5]), float(g.m[6])});
}

class AimAfterEarlierRuns : public DialogCommandFixture {
protected:
    // An empty document again, with the orientation the earlier run left.
    void NextDocument() {
        const EulerAngles left = gOrientationAngles;
        ResetDocument();
        gOrientationAngles = left;
    }
    // The Simple command, or the Dialog command answered by `actions`, on
    // object `current`.
    int RunOn(int current, const std::vector<std::string>& actions) {
        gHostSession.document.current = current;
        return actions.empty() ? RunSimpleCommand(HostDocumentHandle()) : Run(actions);
    }
};

const std::vector<std::string> kSimple = {};
const std::vector<std::string> kDialogOk = {"ok"};

// A command on a document of its own, run before the aim on object 0.
struct EarlierRun {
    const char* name;
    std::function<void()> build;
    std::vector<std::string> actions;  // the Dialog command's; none for the Simple command
    bool rolled;                       // it leaves a roll that is not 0
};

// An aim, and the global direction its +Y axis must end along.
struct Aim {
    const char* name;
    std::function<void()> build;
    std::vector<std::string> actions;  // the Dialog command's; none for the Simple command
    Point3 direction;                  // not normalised
    int current;                       // the aimed object's index
};

TEST_F(AimAfterEarlierRuns, PutsYExactlyAlongTheDirectionWithRollZero) {
    // clang-format off
    const EarlierRun earlier[] = {
        {"Another Local takes over (45, 0, 15)",
         [] {
             AddMesh("Cube", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
             AddMesh("Pillar", {{3, 0, 0}})->rotation = EulerAngles{45, 0, 15};
         },
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", "ok"}, true},
        {"Mirror X turns (30, 20, 10) into (-30, 20, -10)",
         [] { AddMesh("Square", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})->rotation = EulerAngles{30, 20, 10}; },
         kDialogOk, true},
        {"Simple on a tilted face",
         [] { AddMesh("Tilted", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}})->selectedFaces = {0}; },
         kSimple, false},
    };
    const Aim aims[] = {
        {"Simple on a face whose normal is +Z", [] { AddTriangleFacing({0, 0, 1}); }, kSimple, {0, 0, 1}, 0},
        {"Simple on a face of a child under a turned parent",
         [] {
             AddObject("Parent")->rotation = EulerAngles{20, 30, 40};
             AddTriangleFacing({1, 0, 0}, 1);
         },
         kSimple, {1, 0, 0}, 1},
        {"Dialog Face", [] { AddTriangleFacing({0, 0, 1}); }, kDialogOk, {0, 0, 1}, 0},
        {"Dialog Line", [] { AddLine({0, 0, 0}, {1, 2, 3}); }, kDialogOk, {1, 2, 3}, 0},
        {"Dialog Center of Gravity", [] { AddPoint({3, -1, 2}); }, kDialogOk, {3, -1, 2}, 0},
        {"Simple up a vertical line", [] { AddLine({0, 3, 0}, {0, 0, 0}); }, kSimple, {0, 1, 0}, 0},
        {"Simple on a face whose normal is -Y", [] { AddTriangleFacing({0, -1, 0}); }, kSimple, {0, -1, 0}, 0},
        {"Dialog Line up a vertical line", [] { AddLine({0, 0, 0}, {0, 3, 0}); }, kDialogOk, {0, 1, 0}, 0},
        {"Dialog Face whose normal is -Y", [] { AddTriangleFacing({0, -1, 0}); }, kDialogOk, {0, -1, 0}, 0},
        {"Dialog Center of Gravity straight below", [] { AddPoint({0, -2, 0}); }, kDialogOk, {0, -1, 0}, 0},
    };
    // clang-format on
    for (const EarlierRun& e : earlier) {
        for (const Aim& a : aims) {
            SCOPED_TRACE(std::string(e.name) + ", then " + a.name);
            ResetDocument();
            e.build();
            ASSERT_EQ(RunOn(0, e.actions), 1) << "the earlier run completes";
            const EulerAngles left = gOrientationAngles;
            EXPECT_EQ(left.roll != 0.0f, e.rolled) << "what the earlier run left: a roll or none";
            NextDocument();
            a.build();
            ASSERT_EQ(RunOn(a.current, a.actions), 1) << "the aim completes";
            const EulerAngles angles = gOrientationAngles;
            EXPECT_EQ(angles.roll, 0.0f) << "the roll is 0";
            const Point3 d = Unit(a.direction);
            const Matrix4 r = RotationMatrix(angles);
            ExpectNear(Point3{r.m[4], r.m[5], r.m[6]}, d, 1e-6f, "row 1 of the rotation, the +Y axis");
            ExpectNear(HostYAxis(a.current), d, 1e-5f, "the object's global +Y axis in the host");
            if (a.direction.x == 0 && a.direction.z == 0) {
                EXPECT_EQ(std::memcmp(&angles.yaw, &left.yaw, sizeof left.yaw), 0) << "vertical: the yaw is kept";
                EXPECT_EQ(angles.pitch, a.direction.y > 0 ? 0.0f : 180.0f) << "vertical: pitch 0 up, 180 down";
            }
            EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
        }
    }
}

}  // namespace
