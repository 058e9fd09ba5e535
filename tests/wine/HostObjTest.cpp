// The host program on Wavefront OBJ files: the README's runs on the
// examples give the same output from an OBJ file of the same mesh with the
// selection given by --select, a model of a public corpus runs, --save-obj
// writes the document that the output describes, and bad files and options
// end the run with status 2 and the place of the fault.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "tests/wine/WineHost.h"

namespace {

// The tests start the real host program and judge it by its exit code, its console text and the
// files it leaves. The fixture gives each test one temporary folder, which holds the scenes
// written for it, the outputs and the saved OBJ files. Run covers the runs that must succeed and
// hands back their JSON; tests that expect a failure call RunHostProgram themselves, because Run
// reports a nonzero exit code as a test failure. Saved OBJ files are read back through the host's
// own reader and compared with the JSON output of the same run.
class HostObj : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test builds paths on a
    // folder that was not made.
    void SetUp() override { ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder"; }
    void TearDown() override { RemoveSettingsFolder(folder); }

    // The run's output file as JSON; null when the run failed or wrote none.
    // Each run has a settings folder of its own, which the Dialog command writes.
    nlohmann::json Run(const std::string& arguments, const std::string& name) {
        // The name keeps apart the outputs of runs in one test. Two runs with the same name share
        // a file, and the later one writes over the earlier.
        const std::string out = folder + "\\" + name + ".json";
        const ProgramRun run = RunHostProgram(arguments + " --out " + out, folder);
        // ASSERT_EQ can't be used here, since it returns without a value and this method returns
        // JSON. The caller has to check is_object() before it indexes the result.
        EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.console;
        const std::string text = ReadWineFile(out);
        // With exceptions turned off, malformed text gives a discarded value instead of a throw.
        // Like the null for an empty file, it fails the callers' is_object() check.
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    }

    void Write(const std::string& path, const std::string& text) {
        // A failed ASSERT leaves only this helper. The test that called it goes on, with the
        // failure recorded.
        ASSERT_EQ(WriteWholeFile(path, text.data(), text.size()), 1) << "can write " << path;
    }

    std::string folder;  // the runs' files
};

// The --select options that give the current object of `document` its selection.
std::string SelectOptions(const HostDocument& document) {
    // The document must have a current object: the index is used unchecked and the slot is
    // dereferenced.
    const HostObject& object = *document.objects[document.current];
    std::string vertices, faces, lines;
    for (const int v : object.selectedVertices) vertices += (vertices.empty() ? "" : ",") + std::to_string(v);
    for (const int f : object.selectedFaces) faces += (faces.empty() ? "" : ",") + std::to_string(f);
    // A line is a pair of face index and edge index within that face, written as FACE/EDGE, so the
    // pair (1, 3) becomes "1/3".
    for (const std::pair<int, int> l : object.selectedLines) {
        lines += (lines.empty() ? "" : ",") + std::to_string(l.first) + "/" + std::to_string(l.second);
    }
    // Each part starts with a space so that the result can be appended straight to a path, and an
    // empty selection adds no option. Selected faces 1 and 2 alone give " --select faces:1,2".
    return (vertices.empty() ? "" : " --select vertices:" + vertices) +
           (faces.empty() ? "" : " --select faces:" + faces) + (lines.empty() ? "" : " --select lines:" + lines);
}

// The JSON run is the reference and the OBJ run must match it in each compared part of the output.
// The scene is also read in this process, because its selection has to be turned into options and,
// for rows without an OBJ file, its mesh into OBJ text.
TEST_F(HostObj, ReadmeRunsGiveTheSameOutputFromAnObjFileOfTheSameMesh) {
    struct Case {
        const char* example;  // a scene of examples/ whose objects sit unturned at the origin
        const char* obj;      // its OBJ form in examples/, or "" for the one ObjText writes
        const char* run;      // the menu and its answers
    };
    // clang-format off
    const Case cases[] = {
        {"cube", "examples/cube.obj", "--menu simple"},
        {"cube", "examples/cube.obj", "--menu center --answer yes"},
        {"cube", "examples/cube.obj", "--menu center --answer no"},
        {"cube", "examples/cube.obj", "--menu dialog"},
        {"dialog-face", "", "--menu dialog"},
        {"dialog-line", "", "--menu dialog --dialog click:1014 --dialog ok"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string json = WineSourcePath(std::string("examples/") + c.example + ".json");
        HostDocument document;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_EQ(ReadScene(ReadWineFile(json), TakeNameBytes, &document, &warnings, &error), 1) << json << error;
        // An empty obj string chooses a file in the test's folder, which the lines below fill from
        // ObjText before either run starts.
        std::string obj = *c.obj ? WineSourcePath(c.obj) : folder + "\\" + c.example + ".obj";
        std::string text;
        if (!*c.obj) ASSERT_TRUE(ObjText(document, KeepNameBytes, &text, &error)) << error;
        if (!*c.obj) Write(obj, text);
        const std::string where = std::string(c.example) + " " + c.run;
        const nlohmann::json fromJson = Run("--edition en --scene " + json + " " + c.run, "json");
        const nlohmann::json fromObj =
            Run("--edition en --scene " + obj + SelectOptions(document) + " " + c.run, "obj");
        // Both values are const, and looking up a key in something other than an object is an
        // error, so a failed run has to stop the test here.
        ASSERT_TRUE(fromJson.is_object() && fromObj.is_object()) << where << ": both runs wrote their output";
        EXPECT_EQ(fromObj["result"], fromJson["result"]) << where << ": result";
        EXPECT_EQ(fromObj["boxes"], fromJson["boxes"]) << where << ": boxes";
        EXPECT_EQ(fromObj["dialog"], fromJson["dialog"]) << where << ": dialog";
        EXPECT_EQ(fromObj["calls"], fromJson["calls"]) << where << ": host calls";
        EXPECT_EQ(fromObj["scene"], fromJson["scene"]) << where << ": frames, vertices and selection after the run";
        EXPECT_EQ(fromObj["warnings"], fromJson["warnings"]) << where << ": warnings";
        EXPECT_EQ(fromObj["errors"], fromJson["errors"]) << where << ": errors";
    }
}

// One run on a large real file checks reading, picking the current object by name, a dialog
// command and saving. The second half reads the saved file back and holds it against the run's
// JSON.
TEST_F(HostObj, AModelOfThePublicCorpusRunsAndIsSavedAsObj) {
    // Debian's assimp-testmodels: a spider of 19 groups, with texture
    // coordinates, normals, smoothing groups and materials.
    const std::string spider = WindowsPathFromUnix("/usr/share/assimp/models/OBJ/spider.obj");
    const std::string saved = folder + "\\spider-after.obj";
    const nlohmann::json run = Run("--edition en --scene " + spider +
                                       " --current Kopf --select faces:3 --menu dialog --dialog click:1014 --dialog "
                                       "click:1010 --dialog ok --save-obj " +
                                       saved,
                                   "spider");
    ASSERT_TRUE(run.is_object()) << "the run wrote its output";
    EXPECT_EQ(run["result"], 1) << "Face with Move, without Transform";
    EXPECT_EQ(run["scene"]["current"], 12) << "Kopf is the 13th group";
    EXPECT_EQ(run["scene"]["objects"].size(), 19u) << "an object per group";
    const nlohmann::json& head = run["scene"]["objects"][12];
    EXPECT_EQ(head["name"], "Kopf") << "the current object";
    EXPECT_NE(head["translation"], nlohmann::json::parse("[0, 0, 0]")) << "the origin moved to the face";
    std::string warnings = run["warnings"].dump();
    // The warnings are searched as one dumped string, so the check depends neither on their order
    // nor on the wording around each count.
    for (const char* part : {"747 vn statements", "302 vt statements", "1 mtllib statement"}) {
        EXPECT_NE(warnings.find(part), std::string::npos) << "says it ignored " << part << ": " << warnings;
    }

    HostDocument back;
    std::vector<std::string> said;
    std::string error;
    ASSERT_TRUE(ReadSceneFile(saved, ReadWineFile(saved), TakeNameBytes, &back, &said, &error)) << error;
    // This must be fatal, as element 12 is taken right after it. The size check on the vertices
    // below protects the loop in the same way.
    ASSERT_EQ(back.objects.size(), 19u) << "--save-obj: an o statement per object";
    EXPECT_EQ(back.objects[12]->name, "Kopf") << "names kept";
    const nlohmann::json& vertices = head["vertices"];
    ASSERT_EQ(back.objects[12]->vertices.size(), vertices.size()) << "the head's vertices";
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Point3 p = back.objects[12]->vertices[i];
        // The comparison is exact on purpose: the coordinates in the OBJ file and in the JSON must
        // both lead back to the same float, so a writer that rounds to fewer digits would fail
        // here.
        const bool same = p.x == vertices[i][0].get<float>() && p.y == vertices[i][1].get<float>() &&
                          p.z == vertices[i][2].get<float>();
        EXPECT_TRUE(same) << "vertex " << i << " as the output has it: " << vertices[i].dump();
    }
    // The spider itself draws warnings for its vn, vt and mtllib statements. The saved file must
    // draw none, so it may hold only statements that the reader takes in.
    EXPECT_TRUE(said.empty()) << "nothing in it is read over: " << (said.empty() ? "" : said[0]);
}

TEST_F(HostObj, SaveObjKeepsEveryFaceAndObjectOrRefusesAValueThatIsNotFinite) {
    // Faces of one and two points among others, objects of vertices alone and an empty one. Simple finds
    // nothing selected and leaves the document as it was.
    const std::string scene = folder + "\\kinds.json";
    // Wire's five faces have 1, 3, 2, 4 and 1 points, so the short ones stand first, between and
    // last. A writer that dropped or regrouped them would change the count or the order compared
    // below.
    Write(scene, R"({"current": 0, "objects": [
        {"name": "Wire", "vertices": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]],
         "faces": [[1], [0, 1, 2], [3, 0], [0, 1, 2, 3], [2]]},
        {"name": "Cloud", "vertices": [[1, 2, 3], [4, 5, 6]]}, {"name": "Pivot", "vertices": [[7, 8, 9]]},
        {"name": "Empty"}]})");
    const std::string saved = folder + "\\kinds.obj";
    const nlohmann::json run = Run("--edition en --scene " + scene + " --menu simple --save-obj " + saved, "kinds");
    ASSERT_TRUE(run.is_object()) << "the run wrote its output";
    HostDocument back;
    std::vector<std::string> said;
    std::string error;
    ASSERT_TRUE(ReadSceneFile(saved, ReadWineFile(saved), TakeNameBytes, &back, &said, &error)) << error;
    EXPECT_TRUE(said.empty()) << "nothing read over: " << (said.empty() ? "" : said[0]);
    ASSERT_EQ(back.objects.size(), 4u) << "every object, with or without faces:\n" << ReadWineFile(saved);
    for (size_t i = 0; i < back.objects.size(); ++i) {
        const nlohmann::json& object = run["scene"]["objects"][i];
        EXPECT_EQ(back.objects[i]->name, object["name"]) << i;
        nlohmann::json vertices = nlohmann::json::array(), faces = nlohmann::json::array();
        // The coordinates become JSON floats here, while the output may hold integers. nlohmann
        // compares numbers of both kinds by value, so 1.0 equals 1.
        for (const Point3& p : back.objects[i]->vertices) vertices.push_back({p.x, p.y, p.z});
        for (const HostFaceList::Face face : back.objects[i]->faces)
            faces.push_back(std::vector<int>(face.begin(), face.end()));
        EXPECT_EQ(vertices, object["vertices"]) << object["name"] << ": the vertices as the output has them";
        // An object in the output may have no "faces" key, in which case value() supplies an empty
        // array and the object read back must have no faces either. The order of points counts
        // too: [3, 0] does not equal [0, 3].
        EXPECT_EQ(faces, object.value("faces", nlohmann::json::array())) << object["name"] << ": every face";
    }

    const std::string notFinite = folder + "\\nan.json";
    // JSON has no literal for NaN, so the scene gives it as a string. It sits in the second
    // object's second vertex, so that the expected objects[1] and vertices[1] can't be met by a
    // message that always names index 0.
    Write(notFinite, R"({"current": 0, "objects": [{"name": "Box", "vertices": [[0, 0, 0]]},
        {"name": "Cloud", "vertices": [[0, 0, 0], [1, "NaN", 2]]}]})");
    const std::string refused = folder + "\\nan.obj";
    const ProgramRun nan =
        RunHostProgram("--edition en --scene " + notFinite + " --menu simple --save-obj " + refused, folder);
    // Refusing to save has its own status, 4, apart from the 2 that the next test expects for bad
    // input.
    EXPECT_EQ(nan.exitCode, 4) << nan.console;
    EXPECT_NE(nan.console.find("nan.obj: objects[1] \"Cloud\", vertices[1]: y is NaN, which OBJ has no form for"), std::string::npos)
        << "names the object and the vertex: " << nan.console;
    EXPECT_EQ(GetFileAttributesW(WideFromUtf8(refused).c_str()), INVALID_FILE_ATTRIBUTES) << "no file";
}

// Each row breaks one thing in an otherwise valid command line, and the message must quote the
// argument or the place in the file.
TEST_F(HostObj, BadFilesAndSelectionsEndTheRunWithStatusTwo) {
    const std::string cube = WineSourcePath("examples/cube.obj");
    const std::string json = WineSourcePath("examples/cube.json");
    const std::string bad = folder + "\\bad.obj";
    Write(bad, "o Bad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n");
    // The options count from 0, unlike the OBJ file: with 6 faces the last valid one is 5, so
    // faces:1,6 fails on its second entry only. Likewise 4 edges end at 3, 8 vertices at 7, and a
    // single object has index 0.
    struct Case {
        std::string arguments;
        const char* message;  // part of the one line
    };
    // clang-format off
    const Case cases[] = {
        {"--scene " + bad, "bad.obj: line 5, column 7: vertex 4 out of range (3 vertices in the file)"},
        {"--scene " + cube + " --select faces:1,6", "--select faces:1,6: face 6 out of range (6 faces)"},
        {"--scene " + json + " --select lines:1/4", "--select lines:1/4: edge 4 of face 1 out of range (4 edges)"},
        {"--scene " + cube + " --select vertices:8@Cube", "--select vertices:8@Cube: vertex 8 out of range (8 vertices)"},
        {"--scene " + cube + " --select edges:1", "--select is vertices:I,J,..., faces:I,J,... or lines:FACE/EDGE"},
        {"--scene " + cube + " --current Sphere", "--current Sphere: no object is named Sphere"},
        {"--scene " + cube + " --current 1", "--current 1: object 1 out of range (1 object slot)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ProgramRun run = RunHostProgram("--edition en --menu simple " + c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << ": " << run.console;
        // Only a part is matched, because the program puts more text, such as the path of the
        // file, around the message.
        EXPECT_NE(run.console.find(c.message), std::string::npos) << c.arguments << ": names the fault: " << run.console;
        // The first line break must be the last character, which means exactly one line. For an
        // empty console both sides would be npos, so it is the check above that shows that
        // something was printed.
        EXPECT_EQ(run.console.find('\n'), run.console.size() - 1) << c.arguments << ": one line: " << run.console;
    }
}

}  // namespace
