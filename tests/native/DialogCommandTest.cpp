// The Dialog command natively: the bundled host's document model, the
// scripted options dialog and a settings file in a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/AimCurrentObject.h"
#include "commands/DialogCommand.h"
#include "geometry/LocalFrame.h"
#include "geometry/Vector.h"
#include "host/session/HostSession.h"
#include "plugin/PlatformUi.h"
#include "tests/DialogControls.h"
#include "tests/native/DialogCommandFixture.h"
#include "tests/native/NativeHost.h"
#include "tests/native/ScriptedOptionsDialog.h"

namespace {

// A triangle whose edge 0 runs from a to b, that edge selected.
HostObject* AddLine(Point3 a, Point3 b, int depth = 0) {
    // A line is selected as an edge of a face, written as the pair of face and edge, so the two
    // end points need a third vertex to form one. The point (5,5,5) plays no part in the
    // selection.
    HostObject* object = AddMesh("Line", {a, b, {5, 5, 5}}, {{0, 1, 2}}, depth);
    object->selectedLines.edit().insert({0, 0});
    return object;
}

// A unit square in the plane z = 0 with nothing selected. Left like this it leads to a Mirror or
// Another Local run; callers that want an aim mode add a selection to the returned object.
HostObject* AddSquare(const char* name = "Square", int depth = 0) {
    return AddMesh(name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, depth);
}

void MakeCurrent(int index) { gHostSession.document.current = index; }
void MakeLastCurrent() { MakeCurrent(int(gHostSession.document.objects.size()) - 1); }

// p in the local axes of object `index`, from the host's own matrices.
Point3 LocalCoordinates(Point3 p, int index) {
    // The point is multiplied as a row vector by the inverse global matrix, whose elements 12 to
    // 14 are the translation. For an object only moved to (1,2,3), the global point (1,2,6) comes
    // out as (0,0,3).
    const HostMatrix inverse = HostInverse(HostGlobalMatrix(gHostSession.document, index));
    const double* m = inverse.m;
    return Point3{float(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]), float(p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]),
                  float(p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14])};
}

// Reads the translation out of the global matrix, so a parent's rotation and scaling are taken
// into account.
Point3 GlobalOrigin(int index) {
    const HostMatrix g = HostGlobalMatrix(gHostSession.document, index);
    return Point3{float(g.m[12]), float(g.m[13]), float(g.m[14])};
}

class DialogCommand : public DialogCommandFixture {
protected:
    void Reset() { ResetDocument(); }
    // A stream that failed to open yields no characters, so a missing settings file and an empty
    // one both come back as an empty string.
    std::string Settings() {
        std::ifstream in(settingsPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Returns an empty string when no box was shown, which lets a table row expect a silent end
    // without indexing an empty list.
    std::string LastBoxText() { return ShownBoxes().empty() ? std::string() : ShownBoxes().back().text; }
};

// A run stopped by a selection check, with what it shows.
struct RefusalCase {
    const char* name;
    // A function instead of a ready object, because the document has to be reset before the row's
    // objects are added to it.
    std::function<void()> build;
    std::vector<std::string> actions;
    const char* message;  // "" for a silent end
    // Tells the two stages of refusal apart: checks made before the dialog opens, and those made
    // by the chosen mode after ok.
    bool dialogShown;
};

// The same mistake can be caught at either stage. Two coinciding vertices are refused before the
// dialog when the document has one object, but after it when there are two. Either way the run
// must return 0, write nothing and show at most one warning.
TEST_F(DialogCommand, RefusalsLeaveTheDocumentBitIdentical) {
    // clang-format off
    const RefusalCase cases[] = {
        {"two coinciding vertices, one object",
         [] { AddMesh("Pair", {{1, 2, 3}, {1, 2, 3}})->selectedVertices = {0, 1}; }, {"ok"}, "Same coordinates", false},
        {"three vertices, two coinciding, one object",
         [] { AddMesh("Three", {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}})->selectedVertices = {0, 1, 2}; }, {"ok"},
         "Same coordinates", false},
        {"three vertices on one line, one object",
         [] { AddMesh("Three", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})->selectedVertices = {0, 1, 2}; }, {"ok"},
         "Coordinates in line", false},
        {"a line with coinciding end points in a one-object document passes to the dialog",
         [] { AddLine({1, 1, 1}, {1, 1, 1}); }, {"ok"}, "Same coordinates", true},
        {"two coinciding vertices in a two-object document: the Line refuses them",
         [] {
             // This extra object is what moves the refusal from the early check to the Line mode.
             // It is added first, so that the pair is last and becomes the current object.
             AddSquare("Other");
             AddMesh("Pair", {{1, 2, 3}, {1, 2, 3}})->selectedVertices = {0, 1};
         },
         {"ok"}, "Same coordinates", true},
        {"centre of gravity at the origin",
         [] { AddMesh("Point", {{0, 0, 0}, {3, 0, 0}})->selectedVertices = {0}; }, {"ok"},
         "Crossover between gravity and local center", true},
        {"centre of gravity 0.00005 from the origin",
         [] {
             // The vertex is off the origin (1,2,3) by 0.00005 along x, half the threshold of
             // 0.0001, so the distance counts as none.
             HostObject* o = AddMesh("Point", {{1.00005f, 2, 3}, {3, 0, 0}});
             o->translation = Point3{1, 2, 3};
             o->selectedVertices = {0};
         },
         {"ok"}, "Crossover between gravity and local center", true},
        {"quadrilateral with two coinciding corners",
         [] { AddMesh("Quad", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 3}})->selectedFaces = {0}; },
         {"ok"}, "Same coordinates", true},
        {"quadrilateral with three corners on one line",
         [] { AddMesh("Quad", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 3}})->selectedFaces = {0}; },
         {"ok"}, "Coordinates in line", true},
        {"quadrilateral whose chosen normals cancel",
         [] { AddMesh("Bowtie", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2, 3}})->selectedFaces = {0}; },
         {"ok"}, "Same coordinates", true},
        {"two lines on one straight line",
         [] {
             // Edges 0 and 2 run from x = 0 to 1 and from x = 2 to 3 on the same axis, so together
             // they span no plane to take a normal from.
             AddMesh("Lines", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{0, 1, 2, 3}})->selectedLines = {{0, 0}, {0, 2}};
         },
         {"ok"}, "Coordinates in line", true},
        {"another object whose slot is empty",
         [] {
             // The list becomes Current, an empty slot and Third, so select:1 picks the slot that
             // holds no object.
             AddSquare("Current");
             AddEmptySlot();
             AddSquare("Third");
             // Set by hand because the loop would otherwise make the last object, Third, the
             // current one.
             MakeCurrent(0);
         },
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", "ok"}, "", true},
        {"dialog cancelled", [] { AddSquare(); }, {"cancel"}, "", true},
        {"settings file that can't be opened",
         [] {
             AddSquare();
             // Overrides the folder that Reset has just set, and the Reset of the next row puts it
             // back. The run ends before the dialog, without a box.
             gHostSession.systemPath = "/nonexistent-vossimer-folder";
         },
         {"ok"}, "", false},
    };
    // clang-format on
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.build();
        // A negative index means the row's build chose no current object. The last one added is
        // then taken, which is the object carrying the selection.
        if (gHostSession.document.current < 0) MakeLastCurrent();
        // Taken after the current object is chosen, since the snapshot is meant to show the
        // command's changes and not those of the setup.
        const std::string before = DocumentSnapshot();
        EXPECT_EQ(Run(c.actions), 0) << "a refused run returns 0";
        EXPECT_EQ(DocumentSnapshot(), before) << "the document is bit-identical";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray") + CountCalls("MQObj_SetVertex"), 0) << "nothing written";
        EXPECT_EQ(gScriptedDialog.runs, c.dialogShown ? 1 : 0) << "whether the dialog was shown";
        // An empty message stands for a run that ends without a box, so the list must be empty as
        // well.
        if (*c.message) {
            ASSERT_EQ(ShownBoxes().size(), 1u) << "one warning";
            EXPECT_EQ(ShownBoxes()[0].text, c.message) << "the refusal's text";
            EXPECT_EQ(ShownBoxes()[0].flags, kBoxIconWarning) << "warning icon";
        } else {
            EXPECT_TRUE(ShownBoxes().empty()) << "a silent end";
        }
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
}

TEST_F(DialogCommand, SettingsAreRewrittenOnlyAfterOk) {
    // The selected vertex lies on the object's own origin, so a confirmed run gets past the dialog
    // and is then refused. That separates saving the settings from completing the run.
    AddMesh("Point", {{0, 0, 0}, {3, 0, 0}})->selectedVertices = {0};
    MakeCurrent(0);
    EXPECT_EQ(Run({Click(IDC_CHECK_TRANSFORM), "cancel"}), 0) << "cancel returns 0";
    EXPECT_EQ(Settings(), "") << "cancel leaves the file empty as the first load created it";
    // Transform starts out on and one click turns it off, hence the 0 on the first saved line. Had
    // the click of the cancelled run been kept, this second click would have turned it on again.
    EXPECT_EQ(Run({Click(IDC_CHECK_TRANSFORM), "ok"}), 0) << "a run refused by its centre of gravity returns 0";
    EXPECT_EQ(LastBoxText(), "Crossover between gravity and local center") << "the mode step's refusal";
    EXPECT_EQ(Settings(), "0\n0\n1\n0\n0\n1\n0\n") << "the confirmed check boxes were saved before the refusal";
}

TEST_F(DialogCommand, AimsTheYAxisFromTheSelection) {
    struct Case {
        const char* name;
        std::function<void()> build;
        // The angles left by an earlier run. A start other than zero shows which parts are
        // replaced and which survive: the vertical line turns (11, 22, 33) into (11, 0, 0),
        // keeping the yaw.
        EulerAngles start;
        EulerAngles expected;
    };
    // clang-format off
    const Case cases[] = {
        {"centre of gravity straight above along Z",
         [] {
             // From the origin (1,2,3) to the vertex (1,2,6) the direction is (0,0,3), straight
             // along +Z, which is yaw 0 and pitch 90.
             HostObject* o = AddMesh("Point", {{1, 2, 6}, {0, 0, 0}});
             o->translation = Point3{1, 2, 3};
             o->selectedVertices = {0};
         },
         {0, 0, 0}, {0, 90, 0}},
        {"centre of gravity 0.001 from the origin turns the frame",
         [] { AddMesh("Point", {{0, 0, 0.001f}, {0, 0, 0}})->selectedVertices = {0}; }, {0, 0, 0}, {0, 90, 0}},
        {"line downwards to the origin", [] { AddLine({2, 0, 0}, {0, 0, 0}); }, {11, 22, 33}, {90, 90, 0}},
        {"line at one height runs from P1 to P0", [] { AddLine({0, 0, 0}, {2, 0, 0}); }, {11, 22, 33}, {270, 90, 0}},
        {"vertical line keeps only the yaw", [] { AddLine({0, 0, 0}, {0, 3, 0}); }, {11, 22, 33}, {11, 0, 0}},
        {"triangle", [] { AddMesh("Tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})->selectedFaces = {0}; },
         {0, 0, 0}, {180, 90, 0}},
        {"flat square", [] { AddSquare()->selectedFaces = {0}; }, {0, 0, 0}, {180, 90, 0}},
        {"two parallel lines take the normal of their plane",
         [] { AddSquare()->selectedLines = {{0, 0}, {0, 2}}; }, {0, 0, 0}, {180, 90, 0}},
        {"two lines meeting at a corner are accepted",
         [] { AddSquare()->selectedLines = {{0, 0}, {0, 1}}; }, {0, 0, 0}, {180, 90, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Must come after Reset, which sets these angles back to zero.
        gOrientationAngles = c.start;
        c.build();
        // Each build adds a single object, so index 0 is the one with the selection.
        MakeCurrent(0);
        EXPECT_EQ(Run({"ok"}), 1) << "the run completes";
        ExpectAngles(gOrientationAngles, c.expected, 1e-4f, "new orientation");
        // The result goes to two places, the angles remembered for the next run and the object's
        // own rotation, and both must agree.
        ExpectAngles(gHostSession.document.objects[0]->rotation, c.expected, 1e-4f, "the object's rotation");
        // Guards the call to back() below, which is undefined on an empty list.
        ASSERT_FALSE(ShownBoxes().empty()) << "a closing box";
        EXPECT_EQ(LastBoxText(), "Done") << "closing message";
        EXPECT_EQ(ShownBoxes().back().flags, kBoxOk) << "no icon, OK";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
}

// A distance equal to the threshold still counts as being at the origin: 0.0001f is refused, and
// the next float above it completes. A length that is not a number fails the comparison and gets
// past this check, but the run still ends with 0 and without a box.
TEST_F(DialogCommand, CentreOfGravityThresholdIsTheFloatNearestATenThousandth) {
    struct Case {
        const char* name;
        Point3 vertex;  // the one selected vertex; the origin is (0, 0, 0)
        int result;
        const char* box;  // the last box shown
    };
    // clang-format off
    const Case cases[] = {
        {"exactly at the threshold", {0.0001f, 0, 0}, 0, "Crossover between gravity and local center"},
        {"just beyond it", {std::nextafter(0.0001f, 1.0f), 0, 0}, 1, "Done"},
        // It passes the threshold, but the frame it leads to is not finite.
        {"a length that is not a number", {std::nanf(""), 0, 0}, 0, ""},
    };
    // clang-format on
    ASSERT_EQ(Length(Point3{0.0001f, 0, 0}), kGravityThreshold) << "the first case's length is the threshold itself";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Written after Reset, which removes the file. The first two lines turn Transform and Move
        // off, so the run's outcome depends on the aim alone.
        std::ofstream(settingsPath) << "0\n0\n1\n0\n0\n1\n0\n";
        AddMesh("Point", {c.vertex, {0, 0, 0}})->selectedVertices = {0};
        MakeCurrent(0);
        EXPECT_EQ(Run({"ok"}), c.result) << "result";
        EXPECT_EQ(LastBoxText(), c.box) << "the box shown";
    }
}

TEST_F(DialogCommand, AnAngleLeftNotFiniteByAnEarlierRunStartsAgainFromZero) {
    const float nan = std::nanf("");
    // Set after SetUp has zeroed the angles, in place of values left behind by a bad run.
    gOrientationAngles = EulerAngles{nan, nan, nan};
    // A vertical line is the case that takes its yaw from the remembered angles, so it is here
    // that a bad yaw would find its way into the object.
    AddLine({0, 0, 0}, {0, 3, 0});
    MakeCurrent(0);
    ASSERT_EQ(Run({"ok"}), 1) << "a vertical Line run completes";
    const EulerAngles written = gHostSession.document.objects[0]->rotation;
    EXPECT_EQ(written.yaw, 0.0f) << "yaw starts again from 0";
    EXPECT_EQ(written.pitch, 0.0f) << "pitch starts again from 0";
    EXPECT_EQ(written.roll, 0.0f) << "roll starts again from 0";
}

TEST_F(DialogCommand, AimWritesOneFrameValueAndTheOriginOnlyWithMoveForLineAndFace) {
    struct Case {
        const char* name;
        std::function<void()> build;
        const char* settings;  // "Transform" off; "Move" on line 2
        // Expected writes of the origin. Line and face make one when Move is on; the centre of
        // gravity makes none even then.
        int translationWrites;
    };
    // clang-format off
    const Case cases[] = {
        {"line without Move", [] { AddLine({0, 0, 0}, {2, 1, 0}); }, "0\n0\n1\n0\n0\n1\n0\n", 0},
        {"line with Move", [] { AddLine({0, 0, 0}, {2, 1, 0}); }, "0\n1\n1\n0\n0\n1\n0\n", 1},
        {"face with Move", [] { AddSquare()->selectedFaces = {0}; }, "0\n1\n1\n0\n0\n1\n0\n", 1},
        {"centre of gravity with Move on",
         [] { AddMesh("Point", {{0, 0, 3}, {0, 0, 0}})->selectedVertices = {0}; }, "0\n1\n1\n0\n0\n1\n0\n", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.build();
        MakeCurrent(0);
        // The file has to be written after Reset and before the run, because Reset deletes it and
        // the run loads its check boxes from it.
        std::ofstream(settingsPath) << c.settings;
        EXPECT_EQ(Run({"ok"}), 1) << "the run completes";
        EXPECT_EQ(gScriptedDialog.atEnd.checked[ControlTransform], 0) << "Transform is off";
        EXPECT_EQ(gScriptedDialog.atEnd.checked[ControlMove], c.settings[2] == '1' ? 1 : 0)
            << "Move as the settings say";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalRotationCode), 1) << "one rotation write";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalTranslationCode), c.translationWrites)
            << "translation writes";
        // The total leaves room for the rotation and, where expected, the translation. A write of
        // the scaling or of the local matrix would push it over.
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 1 + c.translationWrites) << "nothing else of the frame";
        EXPECT_EQ(CountCalls("MQObj_SetVertex"), 0) << "no vertex write without Transform";
        // This object has no parent, so its global origin and its local translation are the same
        // point.
        if (c.translationWrites) {
            const Point3 centroid = gHostSession.document.objects[0]->translation;
            EXPECT_EQ(GlobalOrigin(0).x, centroid.x) << "at depth 0 the translation is the centroid itself";
        }
    }
}

TEST_F(DialogCommand, CapturesTheFrameWithOneMatrixAndThreeReadsThenWritesTheTopLevelFrame) {
    HostObject* o = AddSquare();
    o->scaling = Point3{1, 2, 3};
    MakeCurrent(0);
    // The click turns Transform off, and without a selection the run becomes a Mirror run. No
    // vertex calls are expected in the list below.
    ASSERT_EQ(Run({Click(IDC_CHECK_TRANSFORM), "ok"}), 1) << "a Mirror run with nothing selected";
    // The loop doesn't stop at the first match, so first ends up just after the last request for
    // the system path. The calls made to load and save the settings are left out that way.
    size_t first = 0;
    for (size_t i = 0; i < gHostSession.calls.size(); ++i) {
        if (gHostSession.calls[i].function == "MQ_GetSystemPath") first = i + 1;
    }
    // The exact order matters: the frame is read in full before the first write, so no read can
    // see a half-changed frame. A code of -1 means that the call's code isn't compared.
    const std::vector<std::pair<std::string, int>> expected = {
        {"MQDoc_GetCurrentObjectIndex", -1}, {"MQDoc_GetObject", -1},        {"MQDoc_GetGlobalMatrix", -1},
        {"MQMatrix_FloatValue", 0x101},      {"MQMatrix_FloatValue", 0x102}, {"MQMatrix_FloatValue", 0x103},
        {"MQObj_GetIntValue", 0x101},        {"MQObj_SetFloatArray", 0x301}, {"MQObj_SetFloatArray", 0x302},
        {"MQObj_SetFloatArray", 0x303},      {"MQ_GetWindowHandle", -1},
    };
    // The sizes must match before the loop, which indexes the recorded calls by position in the
    // expected list.
    ASSERT_EQ(gHostSession.calls.size() - first, expected.size()) << "the calls after the settings were saved";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(gHostSession.calls[first + i].function, expected[i].first) << "call " << i;
        if (expected[i].second != -1) {
            EXPECT_EQ(gHostSession.calls[first + i].code, expected[i].second) << "code of call " << i;
        }
    }
}

TEST_F(DialogCommand, MoveUnderARotatedAndScaledParentPutsTheOriginOnTheCentroid) {
    HostObject* parent = AddObject("Parent");
    parent->rotation = EulerAngles{30, 40, 50};
    parent->scaling = Point3{2, 0.5f, 3};
    parent->translation = Point3{1, 2, 3};
    // The end points (4,1,2) and (0,-1,1) have their midpoint at (2,0,1.5), where the origin must
    // land. Depth 1 places the line below the rotated and unevenly scaled parent.
    AddLine({4, 1, 2}, {0, -1, 1}, 1);
    MakeCurrent(1);
    // No settings file was written here, so Move starts off and the click turns it on, while
    // Transform is on from the start.
    ASSERT_EQ(Run({Click(IDC_CHECK_MOVE), "ok"}), 1) << "a Line run with Move and Transform";
    ExpectNear(GlobalOrigin(1), Point3{2, 0, 1.5f}, 1e-4f, "the origin sits on the centroid in global terms");
}

// Every aim mode keeps each vertex's coordinates in the object's local axes.
TEST_F(DialogCommand, TransformKeepsLocalCoordinatesInEveryAimMode) {
    struct Case {
        const char* name;
        const char* settings;  // "Move" is line 2
        // Applied once the mesh exists; what is selected decides the aim mode: one vertex, one
        // line or one face.
        std::function<void(HostObject*)> select;
    };
    // clang-format off
    const Case modes[] = {
        {"centre of gravity", "1\n0\n1\n0\n0\n1\n0\n", [](HostObject* o) { o->selectedVertices = {4}; }},
        {"centre of gravity with Move", "1\n1\n1\n0\n0\n1\n0\n", [](HostObject* o) { o->selectedVertices = {4}; }},
        {"line", "1\n0\n1\n0\n0\n1\n0\n", [](HostObject* o) { o->selectedLines = {{0, 0}}; }},
        {"line with Move", "1\n1\n1\n0\n0\n1\n0\n", [](HostObject* o) { o->selectedLines = {{0, 0}}; }},
        {"face", "1\n0\n1\n0\n0\n1\n0\n", [](HostObject* o) { o->selectedFaces = {0}; }},
        {"face with Move", "1\n1\n1\n0\n0\n1\n0\n", [](HostObject* o) { o->selectedFaces = {0}; }},
    };
    // clang-format on
    for (int depth : {0, 1}) {
        for (const Case& c : modes) {
            SCOPED_TRACE(std::string(c.name) + (depth ? " at depth 1" : " at depth 0"));
            Reset();
            std::ofstream(settingsPath) << c.settings;
            // The parent scales by 1.5 on every axis, so the rotated child below it is not sheared
            // and its frame can still be described by a rotation and a scaling.
            if (depth) {
                HostObject* parent = AddObject("Parent");
                parent->rotation = EulerAngles{15, 25, 35};
                parent->scaling = Point3{1.5f, 1.5f, 1.5f};
                parent->translation = Point3{-1, 2, 0.5f};
            }
            HostObject* o = AddMesh("Body", {{1, 0, 0}, {0, 2, 1}, {1, 1, 3}, {-1, 2, 0}, {4, 5, 6}}, {{0, 1, 2}}, depth);
            o->rotation = EulerAngles{10, 20, 30};
            o->scaling = Point3{1, 2, 0.5f};
            o->translation = Point3{0.5f, -0.5f, 1};
            c.select(o);
            // With a parent the body is second in the list, without one it is first, so the depth
            // serves as the index too.
            const int index = depth;
            MakeCurrent(index);
            std::vector<Point3> localBefore;
            // Measured in the old frame. Vertices are stored in global coordinates, so keeping
            // these values after the frame has turned means that the command must have moved the
            // vertices along with it.
            for (const Point3& p : o->vertices) localBefore.push_back(LocalCoordinates(p, index));
            const Point3 originBefore = GlobalOrigin(index);
            ASSERT_EQ(Run({"ok"}), 1) << "the run completes";
            EXPECT_EQ(gScriptedDialog.atEnd.checked[ControlMove], c.settings[2] == '1' ? 1 : 0)
                << "Move as the settings say";
            // One selected vertex marks the two centre of gravity rows. In the row with Move on,
            // this also shows that the setting has no effect in that mode.
            if (o->selectedVertices.size() == 1)
                ExpectNear(GlobalOrigin(index), originBefore, 1e-5f, "the centre of gravity never moves the origin");
            for (size_t v = 0; v < o->vertices.size(); ++v) {
                // The same conversion as before the run, now through the new frame. The tolerance
                // covers float rounding on the way out to global coordinates and back.
                ExpectNear(LocalCoordinates(o->vertices[v], index), localBefore[v], 2e-4f,
                           "local coordinates of vertex " + std::to_string(v));
            }
            EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
        }
    }
}

// Mirroring negates the scaling on the chosen axis and two of the three angles: X turns yaw and
// roll, Y pitch and roll, Z yaw and pitch. From (30, 20, 10), X gives (-30, 20, -10), adding Y
// gives (-30, -20, 10), and adding Z returns to (30, 20, 10).
TEST_F(DialogCommand, MirrorsTheTopLevelFrame) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        Point3 scaling;
        EulerAngles rotation;
        Point3 translation;
    };
    // clang-format off
    const Case cases[] = {
        {"X", {"ok"}, {-1, 2, 3}, {-30, 20, -10}, {5, 6, 7}},
        {"X with Move", {Click(IDC_CHECK_MOVE), "ok"}, {-1, 2, 3}, {-30, 20, -10}, {-5, 6, 7}},
        {"X and Y", {Click(IDC_CHECK_MIRROR_Y), "ok"}, {-1, -2, 3}, {-30, -20, 10}, {5, 6, 7}},
        {"X, Y and Z", {Click(IDC_CHECK_MIRROR_Y), Click(IDC_CHECK_MIRROR_Z), "ok"}, {-1, -2, -3}, {30, 20, 10}, {5, 6, 7}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // These settings start with the mirror on X chosen and Move off. That is why the plain X
        // row just presses ok and the others click what they add.
        std::ofstream(settingsPath) << "0\n0\n1\n0\n0\n1\n0\n";
        HostObject* o = AddSquare();
        o->scaling = Point3{1, 2, 3};
        o->rotation = EulerAngles{30, 20, 10};
        o->translation = Point3{5, 6, 7};
        MakeCurrent(0);
        ASSERT_EQ(Run(c.actions), 1) << "the run completes";
        ExpectNear(o->scaling, c.scaling, 1e-5f, "scaling");
        ExpectAngles(o->rotation, c.rotation, 1e-3f, "rotation");
        // The position is mirrored only when Move is on: x goes from 5 to -5 in that row and stays
        // 5 in the rest.
        ExpectNear(o->translation, c.translation, 1e-5f, "translation");
    }
}

TEST_F(DialogCommand, MirrorBelowAParentWritesTheGlobalSizesWithTheReflectionOnX) {
    struct Case {
        const char* name;
        Point3 parentScaling;
        Point3 localScaling;
        std::vector<std::string> actions;
        // The global size on each axis, with a minus on X when the result is a reflection. A
        // parent of 2 and a local 1 give (-2, 2, 2) for X. Mirroring X and Y is two reflections,
        // which cancel to (2, 2, 2), as does mirroring X on an object whose local scaling was
        // already reflected.
        Point3 written;
    };
    // clang-format off
    const Case cases[] = {
        {"X, parent scaled 2", {2, 2, 2}, {1, 1, 1}, {"ok"}, {-2, 2, 2}},
        {"X and Y, parent scaled 2", {2, 2, 2}, {1, 1, 1}, {Click(IDC_CHECK_MIRROR_Y), "ok"}, {2, 2, 2}},
        {"X, local scaling already reflected", {2, 2, 2}, {-1, 1, 1}, {"ok"}, {2, 2, 2}},
        {"X, parent unscaled", {1, 1, 1}, {2, 2, 2}, {"ok"}, {-2, 2, 2}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        std::ofstream(settingsPath) << "0\n0\n1\n0\n0\n1\n0\n";
        HostObject* parent = AddObject("Parent");
        parent->scaling = c.parentScaling;
        parent->translation = Point3{1, 0, 0};
        HostObject* o = AddSquare("Child", 1);
        o->scaling = c.localScaling;
        o->rotation = EulerAngles{30, 20, 10};
        o->translation = Point3{2, 3, 4};
        MakeCurrent(1);
        // Kept for the comparison of axes further down, since the run overwrites the child's
        // frame.
        const HostMatrix before = HostGlobalMatrix(gHostSession.document, 1);
        ASSERT_EQ(Run(c.actions), 1) << "the run completes";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalMatrixCode), 1) << "the local matrix";
        // Two writes in total, and one of them is the matrix. The scaling has to come second, as
        // the check on the object's final scaling shows.
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 2) << "then the local scaling, nothing else";
        ASSERT_EQ(gHostSession.calls.back().function, "MQ_GetWindowHandle") << "the closing box last";
        ExpectNear(o->scaling, c.written, 1e-5f, "local scaling written after the matrix");
        // Under a scaled parent the global sizes written as the local
        // scaling scale the object again; the axes are mirrored where the
        // parent is unscaled.
        if (c.parentScaling.x != 1.0f) continue;
        const HostMatrix after = HostGlobalMatrix(gHostSession.document, 1);
        // A row that mirrors X alone has ok as its one action; a second action is the click on the
        // Y mirror.
        const bool mirrorY = c.actions.size() > 1;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Each row of the matrix is one of the object's axes and each column a global
                // coordinate. Mirroring on X therefore negates column 0 in all three rows, not the
                // whole first row.
                const double sign = (column == 0 || (column == 1 && mirrorY)) ? -1.0 : 1.0;
                EXPECT_NEAR(after.m[4 * row + column], sign * before.m[4 * row + column], 1e-4)
                    << "global axes mirrored in the chosen planes, element " << row << "," << column;
            }
        }
    }
}

// The parts not chosen keep the object's own values. With only Move, the translation becomes the
// other's (-4, 8, 1) while scaling (1, 2, 3) and rotation (30, 20, 10) stay. Choosing the object
// itself changes nothing.
TEST_F(DialogCommand, AnotherLocalTakesOverTheChosenParts) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        Point3 scaling;
        EulerAngles rotation;
        Point3 translation;
    };
    // clang-format off
    const Case cases[] = {
        {"only Move",
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", Click(IDC_CHECK_ROTATE), Click(IDC_CHECK_MOVE), "ok"}, {1, 2,
          3}, {30, 20, 10}, {-4, 8, 1}},
        {"only Size",
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:1", Click(IDC_CHECK_ROTATE), Click(IDC_CHECK_SIZE), "ok"}, {2, 2,
          2}, {30, 20, 10}, {5, 6, 7}},
        {"itself with all three",
         {Click(IDC_RADIO_ANOTHER_LOCAL), "select:0", Click(IDC_CHECK_MOVE), Click(IDC_CHECK_SIZE), "ok"}, {1, 2,
          3}, {30, 20, 10}, {5, 6, 7}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Rotate is on under these settings, so the rows for only Move and only Size click it off,
        // and the row with all three leaves it alone.
        std::ofstream(settingsPath) << "0\n0\n1\n0\n0\n1\n0\n";
        HostObject* o = AddSquare("Current");
        o->scaling = Point3{1, 2, 3};
        o->rotation = EulerAngles{30, 20, 10};
        o->translation = Point3{5, 6, 7};
        HostObject* other = AddSquare("Other");
        other->scaling = Point3{2, 2, 2};
        other->rotation = EulerAngles{-40, 10, 5};
        other->translation = Point3{-4, 8, 1};
        MakeCurrent(0);
        ASSERT_EQ(Run(c.actions), 1) << "the run completes";
        ExpectNear(o->scaling, c.scaling, 1e-5f, "scaling");
        ExpectAngles(o->rotation, c.rotation, 1e-3f, "rotation");
        ExpectNear(o->translation, c.translation, 1e-5f, "translation");
        // The number of writes doesn't depend on the choice: a part that was not chosen is written
        // back with its old value.
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 3) << "scaling, rotation and translation, all three";
    }
}

TEST_F(DialogCommand, AnotherLocalBelowAParentWritesOnlyTheLocalMatrix) {
    // No Reset is needed first, since SetUp has just emptied the document and this test makes a
    // single run.
    std::ofstream(settingsPath) << "0\n0\n1\n0\n0\n1\n0\n";
    HostObject* parent = AddObject("Parent");
    parent->scaling = Point3{2, 2, 2};
    AddSquare("Child", 1);
    HostObject* other = AddSquare("Other");
    other->rotation = EulerAngles{45, 0, 0};
    MakeCurrent(1);
    // The number after select: is the index in the object list, here Other, which comes after the
    // parent and the child.
    ASSERT_EQ(Run({Click(IDC_RADIO_ANOTHER_LOCAL), "select:2", "ok"}), 1) << "the run completes";
    EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 1) << "one frame write";
    EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalMatrixCode), 1) << "the local matrix, never a separate scaling";
    // The child takes the 45 degree turn but keeps the global size 2 it gets from its parent, so
    // the first element is 2 times cos 45, about 1.414. Taking over the other's size as well would
    // give about 0.707.
    const HostMatrix g = HostGlobalMatrix(gHostSession.document, 1);
    EXPECT_NEAR(g.m[0], 2 * std::cos(M_PI / 4), 1e-5) << "the other's rotation at the child's own global size";
}

}  // namespace
