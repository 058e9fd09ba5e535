// The Simple command natively, through the bundled host's document model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/SimpleCommand.h"
#include "geometry/LocalFrame.h"
#include "host/session/HostSession.h"
#include "plugin/PlatformUi.h"
#include "tests/native/NativeHost.h"

namespace {

// A quadrilateral (0,0,0) (1,0,0) (1,1,0) (0,1,0), counter-clockwise from +Z.
HostObject* AddSquare(const char* name = "Square") {
    // Edge 0 runs from (0,0,0) to (1,0,0) and edge 2 from (1,1,0) to (0,1,0), so those two are
    // parallel. Edges 0 and 1 share the corner (1,0,0). The line cases below choose their edges by
    // this order.
    return AddMesh(name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
}

// A line from a to b: one edge of a triangle with a third point c.
HostObject* AddLine(Point3 a, Point3 b, Point3 c = {5, 5, 5}) {
    // The third point exists because the edge needs a face to belong to. It is not an end of the
    // selected edge.
    HostObject* object = AddMesh("Line", {a, b, c}, {{0, 1, 2}});
    // A selected line is a pair of face index and edge index, here edge 0 of face 0, whose ends
    // are a and b.
    object->selectedLines.edit().insert({0, 0});
    return object;
}

// The command reads and writes the global gOrientationAngles, which outlives a test. SetUp gives
// it three different values that are not 0, so a yaw, pitch or roll that is kept or mixed up can
// be told from a computed one. SetUp runs once per test; loops over cases must reset the host and,
// where it matters, the angles themselves.
class SimpleCommand : public ::testing::Test {
protected:
    void SetUp() override {
        BindNativeHost();
        ResetNativeHost();
        gOrientationAngles = EulerAngles{11, 22, 33};
    }
};

// A selection that is refused, with the message it gets.
struct RefusalCase {
    const char* name;
    // Adds the objects and their selection to a document that was just emptied. The refusal test
    // makes the object added last the current one.
    std::function<void()> build;
    const char* message;
};

// The cases run from too few points, over too many, to enough points that give no direction. Each
// must end in one warning and leave the document untouched, so the selection has to be judged
// before anything is written.
TEST_F(SimpleCommand, RefusesSelectionsWithoutADirectionAndLeavesTheDocumentAlone) {
    // clang-format off
    const RefusalCase cases[] = {
        {"nothing selected", [] { AddSquare(); }, "No select"},
        {"one vertex", [] { AddSquare()->selectedVertices = {2}; }, "Deficient select"},
        {"five vertices",
         [] {
             // The five points are all different and no three lie on a line, so neither of the
             // coordinate messages could apply and the number alone decides.
             AddMesh("Five", {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {0, 3, 0}, {1, 1, 4}})->selectedVertices = {0, 1, 2, 3, 4};
         },
         "Many select "},
        {"two triangles",
         [] {
             // The triangles share vertices 0 and 1, which leaves four different vertices. The
             // selection is still too many: sharing vertices does not make two triangles count as
             // one four-point shape.
             AddMesh("Two", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 1, 3}})->selectedFaces = {0, 1};
         },
         "Many select "},
        {"triangle and a separate vertex take the four-point path",
         [] {
             HostObject* o = AddMesh("TriangleAndVertex", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 3, 3}}, {{0, 1, 2}});
             o->selectedFaces = {0};
             o->selectedVertices = {3};
         },
         "Same coordinates"},
        {"two coinciding vertices in a two-object document",
         [] {
             // The square comes first and has nothing selected. A command that read object 0
             // instead of the current object would answer "No select".
             AddSquare("Other");
             AddMesh("Pair", {{1, 2, 3}, {1, 2, 3}})->selectedVertices = {0, 1};
         },
         "Same coordinates"},
        {"two edges of one face meeting at a corner",
         [] { AddSquare()->selectedLines = {{0, 0}, {0, 1}}; },
         "Same coordinates"},
        {"three vertices of which two coincide",
         [] { AddMesh("Three", {{0, 0, 0}, {0, 0, 0}, {1, 2, 3}})->selectedVertices = {0, 1, 2}; },
         "Same coordinates"},
        {"three vertices on one line",
         [] { AddMesh("Three", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})->selectedVertices = {0, 1, 2}; },
         "Coordinates in line"},
        {"four vertices, three of them on one line",
         [] {
             // The first three points lie on the X axis and the fourth does not. A line among
             // three of the four is enough for the refusal.
             AddMesh("Four", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 3}})->selectedFaces = {0};
         },
         "Coordinates in line"},
    };
    // clang-format on
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        c.build();
        // The last object built is current: index 0 in a document of one object, index 1 for the
        // pair behind the square.
        gHostSession.document.current = int(gHostSession.document.objects.size()) - 1;
        // The snapshot follows the build and the choice of the current object, so what the test
        // itself sets up cannot count as a change.
        const std::string before = DocumentSnapshot();
        EXPECT_EQ(RunSimpleCommand(HostDocumentHandle()), 0) << "a refused selection returns 0";
        // An assertion and not an expectation, since the next lines read the first box and there
        // must be one.
        ASSERT_EQ(ShownBoxes().size(), 1u) << "exactly one box: the refusal";
        EXPECT_EQ(ShownBoxes()[0].text, c.message) << "the refusal's text";
        EXPECT_EQ(ShownBoxes()[0].flags, kBoxIconWarning) << "a warning box with OK";
        EXPECT_EQ(DocumentSnapshot(), before) << "the document is bit-identical";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 0) << "no frame write";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
}

// A selection that gives a direction, with the angles it leads to from
// (11, 22, 33): the roll always 0, the yaw kept only for a vertical one.
struct DirectionCase {
    const char* name;
    // Must put the object to aim into slot 0, because the test makes that one current.
    std::function<void()> build;
    EulerAngles expected;
};

// Pitch is measured from straight up: 0 is vertical, 90 is level. The line along X gives yaw 90
// and pitch 90, and shapes in the plane z = 0 have a level normal, hence pitch 90 too. The
// vertical line is given top first, from y = 3 to y = 0, and still yields pitch 0 and not 180. A
// vertical aim has no yaw of its own, so the starting 11 stays.
TEST_F(SimpleCommand, AimsTheYAxisAlongTheSelection) {
    // clang-format off
    const DirectionCase cases[] = {
        {"line at one height runs from P0 to P1", [] { AddLine({0, 0, 0}, {2, 0, 0}); }, {90, 90, 0}},
        {"vertical line keeps only the yaw", [] { AddLine({0, 3, 0}, {0, 0, 0}); }, {11, 0, 0}},
        {"triangle", [] { AddMesh("Triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})->selectedFaces = {0}; },
         {180, 90, 0}},
        {"flat square takes its unit normal", [] { AddSquare()->selectedFaces = {0}; }, {180, 90, 0}},
        {"two parallel lines take the normal of their plane",
         [] { AddSquare()->selectedLines = {{0, 0}, {0, 2}}; }, {180, 90, 0}},
        {"four points whose chosen normals cancel give no direction, taken as up",
         [] {
             // In this order the outline crosses itself. Points 0, 1, 2 wind to the normal (0, 0,
             // 1) and points 1, 2, 3 to (0, 0, -1), which add up to zero. The result is the same
             // as for a vertical line: yaw 11, pitch 0, roll 0.
             AddMesh("Bowtie", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2, 3}})->selectedFaces = {0};
         },
         {11, 0, 0}},
    };
    // clang-format on
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        // The case before left its own angles in the global. Without this line the vertical case
        // would keep the yaw 90 of the first case instead of 11.
        gOrientationAngles = EulerAngles{11, 22, 33};
        c.build();
        gHostSession.document.current = 0;
        EXPECT_EQ(RunSimpleCommand(HostDocumentHandle()), 1) << "an aimed run returns 1";
        const EulerAngles angles = gOrientationAngles;
        const float got[3] = {angles.yaw, angles.pitch, angles.roll};
        const float want[3] = {c.expected.yaw, c.expected.pitch, c.expected.roll};
        for (int i = 0; i < 3; ++i) {
            if (std::isnan(want[i])) {
                EXPECT_TRUE(std::isnan(got[i])) << "angle " << i << " is not a number";
            } else {
                EXPECT_FLOAT_EQ(got[i], want[i]) << "angle " << i;
            }
        }
        const EulerAngles written = gHostSession.document.objects[0]->rotation;
        // Comparing bytes also tells 0 from -0, which == would take as equal.
        EXPECT_EQ(std::memcmp(&written, &angles, sizeof angles), 0)
            << "the object's rotation is the angles, bit for bit";
        ASSERT_EQ(ShownBoxes().size(), 1u) << "one box: Done";
        EXPECT_EQ(ShownBoxes()[0].text, "Done") << "closing message";
        EXPECT_EQ(ShownBoxes()[0].flags, kBoxOk) << "no icon, OK";
        EXPECT_TRUE(ShownBoxes()[0].ownedByHost) << "owned by the host's window";
    }
}

// The depth decides which value the command writes: the local rotation for a root object, the
// local matrix for a child. The object called "Parent" stands in slot 0 in both rounds but is a
// parent only in the second, where the triangle has depth 1.
TEST_F(SimpleCommand, WritesOneFrameValueAtEachDepthAndNothingElse) {
    struct Case {
        int depth;
        int code;
    };
    for (const Case c : {Case{0, kLocalRotationCode}, Case{1, kLocalMatrixCode}}) {
        SCOPED_TRACE(c.depth);
        ResetNativeHost();
        HostObject* parent = AddObject("Parent");
        parent->translation = Point3{1, 2, 3};
        parent->rotation = EulerAngles{10, 20, 30};
        HostObject* o = AddMesh("Triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, c.depth);
        o->selectedFaces = {0};
        o->scaling = Point3{2, 3, 4};
        o->translation = Point3{5, 6, 7};
        gHostSession.document.current = 1;
        // A vector of its own, so a write to the object's vertices during the run cannot change
        // what they are compared with.
        const std::vector<Point3> vertices = o->vertices;
        EXPECT_EQ(RunSimpleCommand(HostDocumentHandle()), 1) << "the run completes";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 1) << "exactly one frame write";
        // Together with the total of 1 above, this rules out a write under a different code.
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray", c.code), 1) << "of the code for this depth";
        EXPECT_EQ(CountCalls("MQObj_SetVertex"), 0) << "no vertex write";
        EXPECT_EQ(CountCalls("MQ_GetSystemPath"), 0) << "the settings file is not touched";
        EXPECT_EQ(std::memcmp(o->vertices->data(), vertices.data(), sizeof(Point3) * 3), 0) << "vertices unchanged";
        // Checked for a root alone, where just the rotation is written and the scaling (2, 3, 4)
        // and translation (5, 6, 7) must survive as they were.
        if (c.depth == 0) {
            EXPECT_EQ(o->scaling.y, 3.0f) << "depth 0 keeps the local scaling";
            EXPECT_EQ(o->translation.z, 7.0f) << "depth 0 keeps the local translation";
        }
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
}

// Runs the command twice without resetting the angles between, since the carrying over is what is
// tested. The triangle's normal sets yaw 180 and pitch 90. The second selection, (0, 0, 0) to (0,
// 5, 0), is vertical and has no yaw to offer, so 180 remains while the pitch goes to 0.
TEST_F(SimpleCommand, CarriesOnlyTheYawFromRunToRun) {
    HostObject* o = AddMesh("Mesh", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 5, 0}}, {{0, 1, 2}});
    gHostSession.document.current = 0;
    o->selectedFaces = {0};
    ASSERT_EQ(RunSimpleCommand(HostDocumentHandle()), 1) << "first run aims at the triangle's normal";
    EXPECT_EQ(gOrientationAngles.roll, 0.0f) << "the first run drops the roll of 33";
    // The face has to go first: its three points would otherwise still be selected beside the two
    // vertices.
    o->selectedFaces.edit().clear();
    o->selectedVertices = {0, 3};
    ASSERT_EQ(RunSimpleCommand(HostDocumentHandle()), 1) << "second run: a vertical pair of vertices";
    EXPECT_FLOAT_EQ(gOrientationAngles.yaw, 180.0f) << "the vertical run keeps the first run's yaw";
    EXPECT_EQ(gOrientationAngles.pitch, 0.0f) << "straight up: pitch 0";
    EXPECT_EQ(gOrientationAngles.roll, 0.0f) << "roll 0";
    EXPECT_EQ(o->rotation.yaw, gOrientationAngles.yaw) << "the object gets the carried yaw";
}

}  // namespace

namespace {

// The angles are global, so a NaN in them would reach later runs, and a vertical aim would copy
// the yaw straight into the object. The yaw must start again from 0 there. The horizontal line
// gets yaw 90 and pitch 90 from its own direction, whatever was left behind.
TEST_F(SimpleCommand, AnAngleLeftNotFiniteByAnEarlierRunStartsAgainFromZero) {
    struct Case {
        const char* name;
        Point3 a;
        Point3 b;
        EulerAngles expected;
    };
    // clang-format off
    const Case cases[] = {
        {"a vertical line keeps nothing that is not finite", {0, 3, 0}, {0, 0, 0}, {0, 0, 0}},
        {"a horizontal line gets a finite roll", {0, 0, 0}, {2, 0, 0}, {90, 90, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        const float nan = std::nanf("");
        gOrientationAngles = EulerAngles{nan, nan, nan};
        AddLine(c.a, c.b);
        gHostSession.document.current = 0;
        ASSERT_EQ(RunSimpleCommand(HostDocumentHandle()), 1) << "the run completes";
        const EulerAngles written = gHostSession.document.objects[0]->rotation;
        // NaN compares unequal to everything, so these comparisons also prove that the written
        // angles are finite.
        EXPECT_FLOAT_EQ(written.yaw, c.expected.yaw) << "yaw written";
        EXPECT_FLOAT_EQ(written.pitch, c.expected.pitch) << "pitch written";
        EXPECT_EQ(written.roll, c.expected.roll) << "roll written";
    }
}

}  // namespace
