// The output of a run reads back as a scene: every menu entry on random
// documents in the style of the command fuzzer (empty slots, depths that
// skip levels, odd names, values that are not finite, any current index),
// the whole output written as the host writes it, its "scene" read again
// and written again to the same text.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/files/SceneJson.h"
#include "host/session/HostFunctions.h"
#include "plugin/Exports.h"
#include "plugin/PlatformUi.h"
#include "tests/DialogControls.h"
#include "tests/native/NativeHost.h"
#include "tests/native/SceneBits.h"
#include "tests/native/ScriptedOptionsDialog.h"

namespace {

namespace fs = std::filesystem;

// Draws the parts of one random document and its run.
class Draw {
public:
    // One seed gives one sequence of draws in a given build, so the seed named in a failure's
    // trace is enough to replay that document and its run.
    explicit Draw(unsigned seed) : engine(seed) {}
    // Both ends are included, and low must not be above high: the distribution has no defined
    // result for an empty range.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
    float Float() {
        const float inf = std::numeric_limits<float>::infinity();
        // Seven of the twelve outcomes are edge values: both zeros, the smallest denormal, the
        // largest finite float, and small whole numbers. NaN and infinity pass a second
        // one-in-four draw, about 1 in 48 values apiece, so many documents stay finite while some
        // don't. The other five outcomes fall to the plain range.
        switch (Int(0, 11)) {
            case 0: return 0.0f;
            case 1: return -0.0f;
            case 2: return 1.0f;
            case 3: return 1e-45f;
            case 4: return 3.4028235e38f;
            case 5: return Int(0, 3) == 0 ? std::numeric_limits<float>::quiet_NaN() : 2.0f;
            case 6: return Int(0, 3) == 0 ? (Int(0, 1) ? inf : -inf) : -2.0f;
            default: return std::uniform_real_distribution<float>(-100.0f, 100.0f)(engine);
        }
    }
    // Braces fix the order of evaluation, so x, y and z are drawn in that order; a call with three
    // arguments would leave it open.
    Point3 Point() { return Point3{Float(), Float(), Float()}; }

private:
    std::mt19937 engine;
};

void BuildDocument(Draw& draw) {
    static const char* const kNames[] = {"Cube", "球", "say \"hi\"", "back\\slash", "tab\there", "line\nbreak", ""};
    const int slots = draw.Int(0, 6);
    for (int slot = 0; slot < slots; ++slot) {
        if (draw.Int(0, 7) == 0) {
            AddEmptySlot();
            continue;
        }
        // The depth is drawn without regard to the object before it, so 0 followed by 3 can occur,
        // a depth that skips levels.
        HostObject* object = AddObject(kNames[draw.Int(0, 6)], draw.Int(0, 3));
        if (draw.Int(0, 1)) {
            object->scaling = draw.Point();
            const Point3 r = draw.Point();
            object->rotation = EulerAngles{r.x, r.y, r.z};
            object->translation = draw.Point();
        }
        const int vertices = draw.Int(0, 10);
        for (int v = 0; v < vertices; ++v) {
            object->vertices.edit().push_back(draw.Point());
            if (draw.Int(0, 2) == 0) object->selectedVertices.edit().insert(v);
        }
        // A document without vertices gets no faces, because the index draw below would otherwise
        // ask for the range 0 to -1.
        const int faces = vertices > 0 ? draw.Int(0, 5) : 0;
        for (int f = 0; f < faces; ++f) {
            // A face may have no points, one or two, and may name a vertex repeatedly, since the
            // indices are drawn independently.
            std::vector<int> face(draw.Int(0, 16));
            for (int& index : face) index = draw.Int(0, vertices - 1);
            // A face has as many edges as points, so e stays below its size; edges are keyed by
            // face and edge number.
            for (int e = 0; e < int(face.size()); ++e) {
                if (draw.Int(0, 3) == 0) object->selectedLines.edit().insert({f, e});
            }
            if (draw.Int(0, 2) == 0) object->selectedFaces.edit().insert(f);
            object->faces.edit().push_back(face);
        }
    }
    // One time in six the current index may lie outside the document: with 3 slots the range is -2
    // to 4. Otherwise it names a slot, possibly an empty one, or is -1 when there are none.
    gHostSession.document.current =
        draw.Int(0, 5) == 0 ? draw.Int(-2, slots + 1) : (slots > 0 ? draw.Int(0, slots - 1) : -1);
}

void ScriptRun(Draw& draw) {
    static const int kAnswers[] = {kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo};
    std::vector<int> answers(draw.Int(0, 3));
    for (int& answer : answers) answer = kAnswers[draw.Int(0, 3)];
    ScriptBoxAnswers(answers);
    static const int kIds[] = {IDC_CHECK_TRANSFORM, IDC_RADIO_CENTER_OF_GRAVITY, IDC_RADIO_FACE, IDC_RADIO_MIRROR,
                               IDC_RADIO_LINE,      IDC_RADIO_ANOTHER_LOCAL};
    std::vector<std::string> actions;
    for (int i = draw.Int(0, 4); i > 0; --i) {
        actions.push_back(draw.Int(0, 3) == 0 ? "select:" + std::to_string(draw.Int(0, 3)) : Click(kIds[draw.Int(0, 5)]));
    }
    // An "ok" the dialog refuses still ends the run: the scripted dialog presses it once more
    // after the script, then cancels.
    actions.push_back(draw.Int(0, 5) == 0 ? "cancel" : "ok");
    ScriptDialogActions(actions);
}

TEST(SceneReadBack, EveryRunsOutputReadsBackAsTheSameScene) {
    const fs::path settings = fs::temp_directory_path() / "vossimer-read-back-test";
    std::error_code ignored;
    fs::create_directories(settings / "Object", ignored);
    int nonFinite = 0;
    int warned = 0;
    for (unsigned seed = 1; seed <= 250; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Draw draw(seed);
        BindNativeHost();
        ResetNativeHost();
        gHostSession.systemPath = settings.string();
        BuildDocument(draw);
        ScriptRun(draw);
        RunRecord run;
        run.result = MQModifyObject(draw.Int(0, 2), HostDocumentHandle());
        const std::string output = RunText(run, gHostSession, KeepNameBytes);
        // With exceptions off, the parser returns a discarded value for malformed text, so the
        // failure can print the whole output.
        ASSERT_FALSE(nlohmann::json::parse(output, nullptr, false).is_discarded()) << "valid JSON:\n" << output;
        const std::string scene = OutputScene(output);
        HostDocument read;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_EQ(ReadScene(scene, TakeNameBytes, &read, &warnings, &error), 1)
            << "the output's scene reads back: " << error << "\n"
            << scene;
        // The texts are compared and not the fields, because NaN is unequal to itself and would
        // fail a comparison of numbers even when it was read back correctly.
        EXPECT_EQ(SceneText(read, KeepNameBytes), SceneText(gHostSession.document, KeepNameBytes))
            << "and is written again as it was";
        // The second search leaves out the opening quote so that it finds both "Infinity" and
        // "-Infinity".
        if (scene.find("\"NaN\"") != std::string::npos || scene.find("Infinity\"") != std::string::npos) ++nonFinite;
        if (!warnings.empty()) ++warned;
    }
    fs::remove_all(settings, ignored);
    // These two counts keep the loop from passing on tame documents: if a change to the draws made
    // such scenes rare, the test would fail here.
    EXPECT_GT(nonFinite, 10) << "scenes with values that are not finite were among them";
    EXPECT_GT(warned, 10) << "scenes whose depths skip levels were among them";
}

TEST(SceneReadBack, AWriteThatIsNotFiniteIsKeptAndReported) {
    BindNativeHost();
    ResetNativeHost();
    // The first object puts the one under test at index 1, so a report that named object 0 by
    // default would be noticed.
    AddMesh("Pillar", {{0, 0, 0}, {1, 0, 0}});
    HostObject* object = AddMesh("Cube", {{0, 0, 0}, {1, 0, 0}});
    const float inf = std::numeric_limits<float>::infinity();
    const Point3 point{1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f};
    // The exported function is looked up by name and cast to its type, and the object's address
    // serves as its handle.
    reinterpret_cast<MQObj_SetVertexFunction>(FindHostExport("MQObj_SetVertex"))(reinterpret_cast<ObjectHandle>(object),
                                                                                 1, &point);
    const float angles[3] = {0.0f, 0.0f, -inf};
    reinterpret_cast<MQObj_SetFloatArrayFunction>(FindHostExport("MQObj_SetFloatArray"))(
        reinterpret_cast<ObjectHandle>(object), kLocalRotationCode, angles);
    EXPECT_TRUE(std::isnan(object->vertices[1].y)) << "the vertex is written as given";
    EXPECT_EQ(object->rotation.roll, -inf) << "the rotation is written as given";
    // The finite elements next to the bad ones produce no report. For the vertex (1, NaN, 2) that
    // leaves element 1, and for the angles (0, 0, -Infinity) element 2.
    const std::vector<std::string> expected = {
        "MQObj_SetVertex: object 1 vertex 1 element 1: not finite (NaN)",
        "MQObj_SetFloatArray: object 1 code " + std::to_string(kLocalRotationCode) +
            " element 2: not finite (-Infinity)",
    };
    EXPECT_EQ(gHostSession.errors, expected) << "each write reported with its function, object and index";
}

}  // namespace
