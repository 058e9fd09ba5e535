// The Dialog command's shape transform natively: which objects follow the
// frame, the point mappings, and frames without inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "commands/DialogCommand.h"
#include "commands/ShapeTransform.h"
#include "geometry/LocalFrame.h"
#include "host/session/HostSession.h"
#include "plugin/PlatformUi.h"
#include "tests/DialogControls.h"
#include "tests/native/DialogCommandFixture.h"
#include "tests/native/NativeHost.h"
#include "tests/native/ScriptedOptionsDialog.h"

namespace {

// Settings with "Transform" on, "Move" off, "X" on, "Rotate" on.
const char kTransformSettings[] = "1\n0\n1\n0\n0\n1\n0\n";

// Without a list of its own a body has two vertices, the first at (1, 2, 3). The mirror tests rely
// on both facts: they look for x = -1 in the first vertex and count two reads and two writes for a
// moved body.
HostObject* AddBody(const char* name, int depth, std::vector<Point3> vertices = {{1, 2, 3}, {-4, 0.5f, 2}}) {
    HostObject* object = AddObject(name, depth);
    object->vertices = std::move(vertices);
    return object;
}

// std::isfinite is false for an infinity as well as for NaN, so one test per coordinate covers
// both. An object without vertices passes.
bool AllFinite(const HostObject* o) {
    for (const Point3& p : o->vertices) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

class ShapeTransform : public DialogCommandFixture {
protected:
    void SetUp() override {
        DialogCommandFixture::SetUp();
        Reset();
    }
    // The stream is a temporary that is destroyed at the end of the statement, so the settings are
    // flushed and closed before a run can read them. Opening it truncates the file, and nothing of
    // an earlier case's settings remains.
    void Reset(const char* settings = kTransformSettings) {
        ResetDocument();
        std::ofstream(settingsPath) << settings;
    }
};

// The scan starts behind the index and goes on while objects are deeper than the given depth: from
// depth 0 in 0, 1, 2, 1, 0 it counts 1, 2, 1 and stops at the last 0. The limit is the slot where
// the scan ends, not a number of children: with limit 3, slots 1 and 2 count and slot 3 does not,
// though it is deeper too.
TEST_F(ShapeTransform, CountsTheDeeperObjectsThatFollowUpToTheFirstGap) {
    struct Case {
        const char* name;
        std::vector<int> depths;  // -1 for an empty slot
        int index;
        int limit;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {"depths 0, 1, 2, 1, 0", {0, 1, 2, 1, 0}, 0, 5, 3},
        {"a child followed by its sibling", {0, 1, 1}, 1, 3, 0},
        {"the last object", {0, 1, 2}, 2, 3, 0},
        {"an empty slot ends the children", {0, 1, -1, 1}, 0, 4, 1},
        {"the limit ends the scan", {0, 1, 1, 1}, 0, 3, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        for (int depth : c.depths) {
            if (depth < 0) AddEmptySlot();
            else AddBody("Body", depth);
        }
        // The depth is taken from the case's own list, so a case's index must name a real object
        // and not a -1 slot.
        EXPECT_EQ(CountChildren(HostDocumentHandle(), c.index, c.depths[c.index], c.limit), c.expected)
            << "children counted";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no missing object is handed to the host";
    }
}

// The bodies get no frame of their own, so a mirrored vertex differs from its start in the sign of
// x alone. Objects that must stay are compared too, which catches a transform that reaches a
// sibling or the next root.
TEST_F(ShapeTransform, MovesTheCurrentObjectAndItsChildrenOnly) {
    struct Case {
        const char* name;
        std::vector<int> depths;
        int current;
        std::vector<bool> moved;
    };
    // clang-format off
    const Case cases[] = {
        {"depths 0, 1, 2, 1, 0", {0, 1, 2, 1, 0}, 0, {true, true, true, true, false}},
        {"a child followed by its sibling", {0, 1, 1}, 1, {false, true, false}},
        {"the last object", {0, 0, 1}, 2, {false, false, true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        for (int depth : c.depths) AddBody("Body", depth);
        gHostSession.document.current = c.current;
        ASSERT_EQ(Run({"ok"}), 1) << "a Mirror X run with Transform";
        int vertices = 0;
        for (size_t i = 0; i < c.depths.size(); ++i) {
            const Point3 p = gHostSession.document.objects[i]->vertices[0];
            ExpectNear(p, c.moved[i] ? Point3{-1, 2, 3} : Point3{1, 2, 3}, 1e-6f,
                       "first vertex of object " + std::to_string(i));
            // Two vertices per body: the first case moves four bodies and so expects 8 reads and 8
            // writes. A vertex handled twice would show here even if its final position were
            // right.
            if (c.moved[i]) vertices += 2;
        }
        EXPECT_EQ(CountCalls("MQObj_GetVertex"), vertices) << "one read per vertex moved";
        EXPECT_EQ(CountCalls("MQObj_SetVertex"), vertices) << "one write per vertex moved";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
}

// The fillers take slots 0 to 509, which puts the current object at 510 and its children at 511 to
// 513.
TEST_F(ShapeTransform, FollowsChildrenBeyondTheListedNames) {
    for (int i = 0; i < 510; ++i) AddObject("Filler");
    AddBody("Current", 0);
    for (int i = 0; i < 3; ++i) AddBody("Child", 1);
    gHostSession.document.current = 510;
    // This test checks positions and not call counts, so the log of vertex calls is not needed.
    gHostSession.logVertexCalls = false;
    ASSERT_EQ(Run({"ok"}), 1) << "a Mirror X run with Transform";
    for (int i = 510; i < 514; ++i) {
        ExpectNear(gHostSession.document.objects[i]->vertices[0], {-1, 2, 3}, 1e-6f, "object " + std::to_string(i));
    }
}

TEST_F(ShapeTransform, LeavesEveryVertexWithoutTransform) {
    // Differs from kTransformSettings in the first value, which switches "Transform" off.
    Reset("0\n0\n1\n0\n0\n1\n0\n");
    AddBody("Body", 0);
    gHostSession.document.current = 0;
    ASSERT_EQ(Run({"ok"}), 1) << "a Mirror X run without Transform";
    // Counts cannot be negative, so a sum of 0 means that neither call was made.
    EXPECT_EQ(CountCalls("MQObj_GetVertex") + CountCalls("MQObj_SetVertex"), 0) << "no vertex is read or written";
}

// The vertex lies at offset (1, 0, 0) from the object's origin (1, 1, 0), and each result follows
// from that. Mirror X gives x = -2; a mirror through the object's origin would give 0. Size 2
// stretches the offset to (2, 0, 0), hence (3, 1, 0). Move carries the origin to (-3, 8, 4), hence
// (-2, 8, 4). The centre of gravity turns the offset to (0, 0, -1), hence (1, 1, -1).
TEST_F(ShapeTransform, MapsThePointsOfEachMode) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        Point3 expected;  // where the vertex (2, 1, 0) of an object with origin (1, 1, 0) goes
    };
    // clang-format off
    const Case cases[] = {
        {"Mirror X reflects through the global origin", {"ok"}, {-2, 1, 0}},
        {"Another Local with only Size",
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", Click(IDC_CHECK_ROTATE), Click(IDC_CHECK_SIZE), "ok"}, {3, 1, 0}},
        {"Another Local with only Move",
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", Click(IDC_CHECK_ROTATE), Click(IDC_CHECK_MOVE), "ok"}, {-2, 8,
          4}},
        {"centre of gravity with Move turns without shifting", {Click(IDC_RADIO_CENTER_OF_GRAVITY), "ok"}, {1, 1, -1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "Move" is disabled for one point: it comes on from the settings.
        const bool centre = c.actions[0] == Click(IDC_RADIO_CENTER_OF_GRAVITY);
        Reset(centre ? "1\n1\n1\n0\n0\n1\n0\n" : kTransformSettings);
        // The pointer is used again after "Other" is added and after the run, so the test counts
        // on it staying valid while the document grows.
        HostObject* o = AddBody("Current", 0, {{2, 1, 0}, {1, 1, 0}, {1, 2, 0}});
        o->translation = Point3{1, 1, 0};
        HostObject* other = AddBody("Other", 0);
        // Size and Move take their values from this object. Its scaling and its translation both
        // differ from the current object's, so a case that applied the wrong one would land
        // elsewhere.
        other->scaling = Point3{2, 2, 2};
        other->translation = Point3{-3, 8, 4};
        gHostSession.document.current = 0;
        if (centre) o->selectedVertices = {0};
        ASSERT_EQ(Run(c.actions), 1) << "the run completes";
        ExpectNear(o->vertices[0], c.expected, 2e-6f, "the vertex");
        // The tolerance is 0: with "Move" on, the origin must come back exactly, not just closely.
        if (centre) ExpectNear(o->translation, {1, 1, 0}, 0.0f, "the origin stays");
    }
}

// The yaws 20 of the parent and -20 of the child cancel, so the child is not turned in global
// space. The selected edge, from (0, 0, 0) to (0, 3, 0), already points along Y, and aiming Y
// along it must change nothing.
TEST_F(ShapeTransform, AnAimThatKeepsTheOrientationKeepsTheVertices) {
    HostObject* parent = AddObject("Parent");
    parent->rotation = EulerAngles{20, 0, 0};
    parent->translation = Point3{1, 2, 3};
    HostObject* o = AddObject("Child", 1);
    o->rotation = EulerAngles{-20, 0, 0};
    // The first two vertices lie on the Y axis and would not show a turn about it; the third, (2,
    // -1, 4), does.
    o->vertices = {{0, 0, 0}, {0, 3, 0}, {2, -1, 4}};
    o->faces = {{0, 1, 2}};
    o->selectedLines = {{0, 0}};
    gHostSession.document.current = 1;
    const std::vector<Point3> before = o->vertices;
    ASSERT_EQ(Run({"ok"}), 1) << "a vertical Line run with Transform";
    // The tolerance leaves room for the rounding of rotations by 20 degrees that cancel only up to
    // float precision.
    for (size_t v = 0; v < before.size(); ++v)
        ExpectNear(o->vertices[v], before[v], 1e-5f, "vertex " + std::to_string(v));
}

// Scaling the zero axis by a ratio would divide 2 by 0. The expected (2, 1, 0) shows that the x
// offset of 1 is kept instead. The refused case expects its vertex where it started and the result
// 0.
TEST_F(ShapeTransform, AZeroScalingNeverYieldsAnInfiniteOrUndefinedCoordinate) {
    struct Case {
        const char* name;
        int depth;
        std::vector<std::string> actions;
        Point3 expected;  // where the vertex (2, 1, 0) goes; origin (1, 1, 0) at depth 0
        int result;
    };
    // clang-format off
    const Case cases[] = {
        {"Another Local Size keeps the zero axis", 0,
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", Click(IDC_CHECK_ROTATE), Click(IDC_CHECK_SIZE), "ok"}, {2, 1,
          0}, 1},
        {"Mirror X still mirrors the zero axis", 0, {"ok"}, {-2, 1, 0}, 1},
        // The flattened parent has no inverse: no finite local matrix exists.
        {"centre of gravity below a flattened parent is refused", 1, {Click(IDC_RADIO_CENTER_OF_GRAVITY), "ok"}, {2, 1, 0}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // A case at depth 1 gets its parent first, in slot 0, and the current object lands in slot
        // 1. That is why the depth also serves as the index below.
        if (c.depth) AddObject("Parent")->scaling = Point3{0, 1, 1};
        HostObject* o = AddBody("Current", c.depth, {{2, 1, 0}, {1, 1, 0}, {1, 2, 0}});
        if (!c.depth) o->scaling = Point3{0, 1, 1};
        o->translation = Point3{1, 1, 0};
        const int index = c.depth;
        AddBody("Other", 0)->scaling = Point3{2, 2, 2};
        gHostSession.document.current = index;
        if (c.actions[0] == Click(IDC_RADIO_CENTER_OF_GRAVITY)) o->selectedVertices = {0};
        // Taken after the selection and the current index are set, so a difference can come from
        // the run alone.
        const std::string before = DocumentSnapshot();
        ASSERT_EQ(Run(c.actions), c.result) << "the run's result";
        // This covers the other two vertices as well. Their x offset from the origin is 0, and 0
        // times an infinite factor would give NaN where the first vertex would give an infinity.
        EXPECT_TRUE(AllFinite(o)) << "every coordinate is finite";
        ExpectNear(o->vertices[0], c.expected, 2e-6f, "the vertex");
        if (!c.result) EXPECT_EQ(DocumentSnapshot(), before) << "a refused run leaves the document as it was";
    }
}

}  // namespace
