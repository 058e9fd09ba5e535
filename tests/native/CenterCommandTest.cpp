// The Center command natively, through the bundled host's document model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/CenterCommand.h"
#include "host/session/HostSession.h"
#include "plugin/PlatformUi.h"
#include "tests/native/NativeHost.h"

namespace {

// The whole flag value is compared with the question box's flags, so an extra or missing bit fails
// the test as surely as a wrong icon.
const unsigned int kQuestionFlags = kBoxIconQuestion | kBoxYesNoCancel;

class CenterCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs once per test, not once per table row, so the tests that loop over cases call
        // ResetNativeHost themselves at the top of each pass.
        BindNativeHost();
        ResetNativeHost();
    }
    DocumentHandle Doc() { return reinterpret_cast<DocumentHandle>(HostDocumentHandle()); }
};

// A top-level object at origin, vertices (5,0,0) (0,1,0) (0,0,2), vertex 0 selected.
HostObject* AddTopLevel(Point3 origin) {
    // With vertex 0 as the only selected point, the centroid is simply (5,0,0), and the expected
    // positions can be worked out by hand.
    HostObject* o = AddObject("Body");
    o->translation = origin;
    o->vertices = {{5, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    o->selectedVertices = {0};
    // The new object is the last in the list, so size minus one is its index. The command works on
    // the current object, so without this line it would not be aimed at the body.
    gHostSession.document.current = int(gHostSession.document.objects.size()) - 1;
    return o;
}

// Elements 12 to 14 of the host's matrix hold the translation. For an object below a parent this
// differs from its own translation field, which is local to that parent.
Point3 GlobalOrigin(int index) {
    const HostMatrix g = HostGlobalMatrix(gHostSession.document, index);
    return Point3{float(g.m[12]), float(g.m[13]), float(g.m[14])};
}

// At the default tolerance of zero the coordinates must be equal; a caller whose numbers go
// through rotation or large magnitudes has to pass a tolerance. A coordinate that is not a number
// fails at any tolerance.
void ExpectPoint(Point3 got, Point3 want, const char* what, float tolerance = 0.0f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what << ": x";
    EXPECT_NEAR(got.y, want.y, tolerance) << what << ": y";
    EXPECT_NEAR(got.z, want.z, tolerance) << what << ": z";
}

// The origin goes from (0,0,0) to the centroid (5,0,0) under both answers. Yes also adds that
// shift to the vertices, so (5,0,0) becomes (10,0,0) and (0,0,2) becomes (5,0,2); No leaves them
// where they were.
TEST_F(CenterCommand, YesAndNoMoveTheOriginAndYesTheShape) {
    struct Case {
        int answer;
        const char* closing;
        Point3 firstVertex;
    };
    for (const Case c : {Case{kAnswerYes, "Local center & \n object moved.", {10, 0, 0}},
                         Case{kAnswerNo, "Local center moved.", {5, 0, 0}}}) {
        SCOPED_TRACE(c.answer);
        // The call and box counts below are for a single run, so the host's record has to start
        // empty for each answer.
        ResetNativeHost();
        HostObject* o = AddTopLevel({0, 0, 0});
        // One answer is scripted for a run that shows two boxes: it belongs to the question, which
        // comes first.
        ScriptBoxAnswers({c.answer});
        EXPECT_EQ(RunCenterCommand(Doc()), 1) << "Yes and No complete the run";
        ExpectPoint(o->translation, {5, 0, 0}, "local translation at the centroid");
        ExpectPoint(o->vertices[0], c.firstVertex, "the selected vertex");
        ExpectPoint(o->vertices[2], c.answer == kAnswerYes ? Point3{5, 0, 2} : Point3{0, 0, 2}, "another vertex");
        // An ASSERT, because the checks that follow index both boxes and would read past the end
        // if one were missing.
        ASSERT_EQ(ShownBoxes().size(), 2u) << "the question and the closing message";
        EXPECT_EQ(ShownBoxes()[0].text, "Move local center.\n object too?") << "the question";
        EXPECT_EQ(ShownBoxes()[0].flags, kQuestionFlags) << "question icon, Yes/No/Cancel";
        EXPECT_EQ(ShownBoxes()[1].text, c.closing) << "closing message";
        EXPECT_EQ(ShownBoxes()[1].flags, kBoxOk) << "no icon, OK";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 1) << "only the translation is written";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalTranslationCode), 1) << "code 0x303";
        // The body has three vertices, so Yes makes 1 + 3 = 4 vertex reads and 3 writes, while No
        // stays at the single read of the selected vertex.
        const int vertexCalls = c.answer == kAnswerYes ? 3 : 0;
        EXPECT_EQ(CountCalls("MQObj_GetVertex"), 1 + vertexCalls) << "the survey's read, then one per vertex under Yes";
        EXPECT_EQ(CountCalls("MQObj_SetVertex"), vertexCalls) << "one write per vertex under Yes";
        EXPECT_EQ(CountCalls("MQMatrix_FloatValue", kMatrixTranslationCode), c.answer == kAnswerYes ? 1 : 0)
            << "the old origin is read once, before the pass";
        EXPECT_EQ(CountCalls("MQDoc_GetCurrentObjectIndex"), 1) << "the current object is taken from the common checks";
        EXPECT_EQ(CountCalls("MQDoc_GetGlobalInverseMatrix"), 0)
            << "a top-level object's missing parent is never handed over";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
}

// The return value alone doesn't say whether something was moved: a question closed without an
// answer returns 1, a cancelled one 0, and neither run writes to the document.
TEST_F(CenterCommand, CancelNoAnswerAndNothingSelectedLeaveTheDocumentAlone) {
    struct Case {
        const char* name;
        int answer;
        bool select;
        int result;
        int boxes;
    };
    const Case cases[] = {
        {"cancel", kAnswerCancel, true, 0, 1},
        {"no answer from the question", kAnswerNone, true, 1, 1},
        {"nothing selected", kAnswerYes, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        // The origin (1,2,3) is away from the selected vertex at (5,0,0), so a move made by
        // mistake would show in the snapshot.
        HostObject* o = AddTopLevel({1, 2, 3});
        // AddTopLevel selects vertex 0, so that selection has to be taken away again. The Yes
        // scripted for this row would lead to writes if the command went on to ask its question.
        if (!c.select) o->selectedVertices.edit().clear();
        ScriptBoxAnswers({c.answer});
        // Taken after the selection is settled and just before the run, so a difference can come
        // from the command alone.
        const std::string before = DocumentSnapshot();
        EXPECT_EQ(RunCenterCommand(Doc()), c.result) << "result";
        EXPECT_EQ(DocumentSnapshot(), before) << "the document is bit-identical";
        EXPECT_EQ(int(ShownBoxes().size()), c.boxes) << "no further message";
        if (!c.select) {
            EXPECT_EQ(ShownBoxes()[0].text, "No select") << "nothing selected is reported";
        }
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 0) << "no frame write";
        EXPECT_EQ(CountCalls("MQObj_SetVertex"), 0) << "no vertex write";
    }
}

TEST_F(CenterCommand, OriginAtTheCentroidAlreadyKeepsEveryVertex) {
    HostObject* o = AddTopLevel({1, 1, 1});
    // The selection {0} made by AddTopLevel stays in force for the new vertices, so the centroid
    // is (1,1,1), the very place of the origin, and the shift to apply is zero.
    o->vertices = {{1, 1, 1}, {0.1f, 0.2f, 0.3f}, {-7.5f, 3.25f, 1e6f}};
    const std::vector<Point3> before = o->vertices;
    ScriptBoxAnswers({kAnswerYes});
    EXPECT_EQ(RunCenterCommand(Doc()), 1) << "Yes completes";
    ExpectPoint(o->translation, {1, 1, 1}, "translation is the centroid");
    // The tolerance grows with the size of z, as the rounding of a float does: about 1.3e-6 for z
    // = 0.3, but about 1 for z = 1e6, where neighbouring floats lie 0.0625 apart.
    for (size_t i = 0; i < before.size(); ++i)
        ExpectPoint(o->vertices[i], before[i], "vertex stays", 1e-6f * (1 + std::fabs(before[i].z)));
}

// Vertices are held in global coordinates while the translation is local to the parent. With the
// parent at (0,2,0) and the centroid at (3,0,0), the child's translation must become (3,-2,0) for
// its origin to land on the centroid.
TEST_F(CenterCommand, ChildOriginLandsOnTheCentroidInGlobalTerms) {
    struct Case {
        const char* name;
        EulerAngles parentRotation;
        Point3 parentScaling;
        float tolerance;
    };
    const Case cases[] = {
        {"parent only translated", {0, 0, 0}, {1, 1, 1}, 0.0f},
        {"parent rotated and scaled", {30, 45, 60}, {2, 0.5f, 3}, 1e-5f},
    };
    for (const Case& c : cases) {
        for (int answer : {kAnswerYes, kAnswerNo}) {
            SCOPED_TRACE(std::string(c.name) + (answer == kAnswerYes ? ", yes" : ", no"));
            ResetNativeHost();
            HostObject* parent = AddObject("Parent");
            parent->translation = Point3{0, 2, 0};
            parent->rotation = c.parentRotation;
            parent->scaling = c.parentScaling;
            // Depth 1 right after the parent makes this object its child, at index 1.
            HostObject* child = AddObject("Child", 1);
            child->vertices = {{3, 0, 0}, {4, 1, 0}};
            child->selectedVertices = {0};
            gHostSession.document.current = 1;
            ScriptBoxAnswers({answer});
            EXPECT_EQ(RunCenterCommand(Doc()), 1) << "the run completes";
            ExpectPoint(GlobalOrigin(1), {3, 0, 0}, "global origin on the centroid", c.tolerance);
            // A tolerance of zero marks the row whose parent is only translated, where the local
            // result is a plain subtraction of whole numbers.
            if (c.tolerance == 0.0f)
                ExpectPoint(child->translation, {3, -2, 0}, "local translation centroid minus parent translation");
            // Counts can't be negative, so a sum of zero means that none of the three was written.
            EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalRotationCode) +
                          CountCalls("MQObj_SetFloatArray", kLocalScalingCode) +
                          CountCalls("MQObj_SetFloatArray", kLocalMatrixCode),
                      0)
                << "rotation, scaling and matrix are never written";
            EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
        }
    }
}

TEST_F(CenterCommand, AcceptsManyPointsAndASelectionInAnotherObject) {
    HostObject* current = AddObject("Current");
    current->vertices = {{0, 0, 0}, {1, 1, 1}};
    HostObject* other = AddObject("Other");
    other->vertices = {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, 0, 6}, {6, 6, 0}, {0, 6, 6}};
    other->selectedVertices = {0, 1, 2, 3, 4, 5};
    // The current object has no selection of its own. The points come from the other object, while
    // the move applies to the current one.
    gHostSession.document.current = 0;
    const std::vector<Point3> otherBefore = other->vertices;
    ScriptBoxAnswers({kAnswerYes});
    EXPECT_EQ(RunCenterCommand(Doc()), 1) << "six points are accepted";
    // The sums over the six points are 12, 18 and 12, which gives the mean (2,3,2). The current
    // object starts at the origin, so its vertex (1,1,1) shifts by that mean to (3,4,3).
    ExpectPoint(current->translation, {2, 3, 2}, "origin at the mean of the six points");
    ExpectPoint(current->vertices[1], {3, 4, 3}, "the current object's vertices move");
    for (size_t i = 0; i < otherBefore.size(); ++i)
        ExpectPoint(other->vertices[i], otherBefore[i], "the other object's vertices stay");
}

}  // namespace
