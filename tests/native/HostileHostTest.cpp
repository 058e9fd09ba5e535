// Every command under hosts whose matrices give no finite frame: a parent
// flattened to a plane (no inverse), a host that reports inverse matrices
// that are not numbers or global matrices holding an infinity, and a
// selection whose normal overflows. Each command refuses with result 0,
// writes nothing, shows no box of its own, and leaves the document bit for
// bit as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "commands/CenterCommand.h"
#include "commands/SimpleCommand.h"
#include "plugin/PlatformUi.h"
#include "tests/DialogControls.h"
#include "tests/native/DialogCommandFixture.h"

namespace {

// What the host lies about, if anything.
enum HostLie {
    HonestHost,         // the host model as it is
    NotANumberInverse,  // every inverse global matrix is not a number
    InfiniteGlobal,     // every global matrix holds an infinity
};

MQDoc_GetGlobalInverseMatrixFunction gHonestInverse;
MQDoc_GetGlobalMatrixFunction gHonestGlobal;

void VOSSIMER_CALL NotANumberInverseMatrix(DocumentHandle doc, ObjectHandle obj, Matrix4* out) {
    gHonestInverse(doc, obj, out);
    for (float& value : out->m) value = std::numeric_limits<float>::quiet_NaN();
}

void VOSSIMER_CALL InfiniteGlobalMatrix(DocumentHandle doc, ObjectHandle obj, Matrix4* out) {
    gHonestGlobal(doc, obj, out);
    out->m[0] = std::numeric_limits<float>::infinity();
    out->m[12] = -std::numeric_limits<float>::infinity();
}

// The selections the modes need, on the current object's quad.
enum Selection { OneVertex, OneEdge, TheFace, Nothing };

// One command run.
struct Command {
    const char* name;
    int menu;  // 0 Dialog, 1 Simple, 2 Center
    Selection selection;
    std::vector<std::string> actions;  // for the options dialog
    std::vector<int> answers;          // for the boxes
};

// The document: a parent, the current object below it, another object.
struct Scene {
    const char* name;
    HostLie lie;
    Point3 parentScaling;
    float coordinate;  // the quad's half size
    int depth;         // of the current object
};

const Command kCommands[] = {
    {"Simple along a line", 1, OneEdge, {}, {}},
    {"Simple along a face normal", 1, TheFace, {}, {}},
    {"Center, Yes", 2, OneVertex, {}, {kAnswerYes}},
    {"Center, No", 2, OneVertex, {}, {kAnswerNo}},
    {"Dialog, centre of gravity", 0, OneVertex, {"ok"}, {}},
    {"Dialog, line with Move", 0, OneEdge, {Click(IDC_CHECK_MOVE), "ok"}, {}},
    {"Dialog, face", 0, TheFace, {"ok"}, {}},
    {"Dialog, mirror", 0, Nothing, {"ok"}, {}},
    {"Dialog, another local with Rotate, Size and Move",
     0,
     OneVertex,
     {Click(IDC_RADIO_ANOTHER_LOCAL), "select:2", Click(IDC_CHECK_SIZE), Click(IDC_CHECK_MOVE), "ok"},
     {}},
};

class HostileHost : public DialogCommandFixture {
protected:
    void Build(const Scene& scene, Selection selection) {
        ResetDocument();
        std::ofstream(settingsPath) << "1\n0\n1\n0\n0\n1\n0\n";
        HostObject* parent = AddObject("Parent");
        parent->scaling = scene.parentScaling;
        parent->rotation = EulerAngles{10, 20, 30};
        parent->translation = Point3{1, 2, 3};
        const float h = scene.coordinate;
        HostObject* o = AddMesh("Current", {{-h, -h, 0}, {h, -h, h}, {h, h, 0}, {-h, h, -h}}, {{0, 1, 2, 3}}, scene.depth);
        o->rotation = EulerAngles{5, 0, 0};
        o->translation = Point3{0.5f, 0, 0};
        if (selection == OneVertex) o->selectedVertices = {1};
        if (selection == OneEdge) o->selectedLines = {{0, 0}};
        if (selection == TheFace) o->selectedFaces = {0};
        AddObject("Other")->translation = Point3{4, 4, 4};
        gHostSession.document.current = 1;
    }

    int RunCommand(const Command& command, HostLie lie) {
        gHonestInverse = gHostApi.MQDoc_GetGlobalInverseMatrix;
        gHonestGlobal = gHostApi.MQDoc_GetGlobalMatrix;
        if (lie == NotANumberInverse) gHostApi.MQDoc_GetGlobalInverseMatrix = NotANumberInverseMatrix;
        if (lie == InfiniteGlobal) gHostApi.MQDoc_GetGlobalMatrix = InfiniteGlobalMatrix;
        ScriptBoxAnswers(command.answers);
        int result = 0;
        if (command.menu == 0) result = Run(command.actions);
        if (command.menu == 1) result = RunSimpleCommand(HostDocumentHandle());
        if (command.menu == 2) result = RunCenterCommand(HostDocumentHandle());
        gHostApi.MQDoc_GetGlobalInverseMatrix = gHonestInverse;
        gHostApi.MQDoc_GetGlobalMatrix = gHonestGlobal;
        return result;
    }

    void ExpectRefused(const Scene& scene, const Command& command, const std::vector<std::string>& boxes) {
        SCOPED_TRACE(std::string(scene.name) + ", " + command.name);
        Build(scene, command.selection);
        const std::string before = DocumentSnapshot();
        EXPECT_EQ(RunCommand(command, scene.lie), 0) << "the command refuses";
        EXPECT_EQ(DocumentSnapshot(), before) << "the document is bit for bit as it was";
        EXPECT_EQ(CountCalls("MQObj_SetFloatArray") + CountCalls("MQObj_SetVertex"), 0) << "nothing was written";
        std::vector<std::string> shown;
        for (const ShownBox& box : ShownBoxes()) shown.push_back(box.text);
        EXPECT_EQ(shown, boxes) << "no box of the refusal's own";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no call the host refuses";
    }
};

TEST_F(HostileHost, EveryCommandRefusesBelowAParentWithoutFiniteInverse) {
    const Scene scenes[] = {
        {"a parent flattened to a plane", HonestHost, {0, 1, 1}, 1.0f, 1},
        {"a parent scaled to nothing", HonestHost, {0, 0, 0}, 1.0f, 1},
        {"a host whose inverse matrices are not numbers", NotANumberInverse, {1, 1, 1}, 1.0f, 1},
    };
    for (const Scene& scene : scenes) {
        for (const Command& command : kCommands) ExpectRefused(scene, command, {});
    }
}

TEST_F(HostileHost, EveryCommandRefusesAGlobalMatrixHoldingAnInfinity) {
    const Scene scene = {"a host whose global matrices hold an infinity", InfiniteGlobal, {1, 1, 1}, 1.0f, 1};
    for (const Command& command : kCommands) {
        // No needs only the parent's inverse, which is sound: it runs.
        if (command.menu == 2 && command.answers[0] == kAnswerNo) continue;
        // Yes needs the old origin, known only after the question.
        const bool asked = command.menu == 2;
        ExpectRefused(scene, command,
                      asked ? std::vector<std::string>{"Move local center.\n object too?"} : std::vector<std::string>{});
    }
}

TEST_F(HostileHost, AFaceWhoseNormalOverflowsIsRefusedAtTheTop) {
    const Scene scene = {"a quad of coordinates near the float limit", HonestHost, {1, 1, 1}, 3e38f, 0};
    for (const Command& command : kCommands) {
        if (command.selection != TheFace) continue;
        ExpectRefused(scene, command, {});
    }
}

TEST_F(HostileHost, ARefusedAimKeepsTheCarriedOrientation) {
    const Scene scene = {"a parent flattened to a plane", HonestHost, {0, 1, 1}, 1.0f, 1};
    for (const Command& command : kCommands) {
        if (command.menu == 2) continue;
        SCOPED_TRACE(command.name);
        Build(scene, command.selection);
        gOrientationAngles = EulerAngles{11, 22, 33};
        ASSERT_EQ(RunCommand(command, scene.lie), 0) << "the command refuses";
        ExpectAngles(gOrientationAngles, EulerAngles{11, 22, 33}, 0.0f, "the orientation the next aim starts from");
    }
}

// A shape near the float limit under a sound frame: the vertices that would
// leave the float range stay where they are, the others follow.
TEST_F(HostileHost, AVertexWhoseImageOverflowsKeepsItsPosition) {
    ResetDocument();
    std::ofstream(settingsPath) << "1\n0\n1\n0\n0\n1\n0\n";
    HostObject* o = AddMesh("Current", {{3e38f, 0, 3e38f}, {1, 2, 3}});
    o->rotation = EulerAngles{45, 0, 0};
    gHostSession.document.current = 0;
    ASSERT_EQ(Run({"ok"}), 1) << "a Mirror X run with Transform completes";
    ExpectNear(o->vertices[0], Point3{3e38f, 0, 3e38f}, 0.0f, "the vertex whose image overflows");
    ExpectNear(o->vertices[1], Point3{-1, 2, 3}, 1e-5f, "the vertex that is mirrored");
}

}  // namespace
