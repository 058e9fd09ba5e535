// The bundled host's scene files and run output, natively.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/SceneJson.h"

namespace {

const char* const kCube = R"({"current": 0, "objects": [
  {"name": "Box", "depth": 0, "scaling": [2, 1, 1], "rotation": [30, 0, 0], "translation": [1, 2, 3],
   "vertices": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], "faces": [[0,1,2,3]],
   "select": {"vertices": [2], "faces": [0], "lines": [[0, 3]]}},
  null,
  {"name": "Child", "depth": 1}
]})";

TEST(SceneJson, ReadsEveryFieldAndDefaultsTheOmittedOnes) {
    HostDocument document;
    std::string error;
    ASSERT_EQ(ReadScene(kCube, TakeNameBytes, &document, &error), 1) << "a well-formed scene reads: " << error;
    ASSERT_EQ(document.objects.size(), 3u) << "two objects and an empty slot";
    EXPECT_EQ(document.current, 0) << "current object";
    const HostObject& box = *document.objects[0];
    EXPECT_EQ(box.name, "Box") << "name";
    EXPECT_EQ(box.scaling.x, 2.0f) << "scaling x";
    EXPECT_EQ(box.rotation.yaw, 30.0f) << "rotation is yaw, pitch, roll";
    EXPECT_EQ(box.translation.z, 3.0f) << "translation z";
    EXPECT_EQ(box.faces.size(), 1u) << "one quad";
    EXPECT_EQ(box.faces[0].size(), 4u) << "four points";
    EXPECT_EQ(box.selectedVertices.count(2), 1u) << "selected vertex";
    EXPECT_EQ(box.selectedFaces.count(0), 1u) << "selected face";
    EXPECT_EQ(box.selectedLines.count({0, 3}), 1u) << "selected line, face 0 edge 3";
    EXPECT_EQ(document.objects[1], nullptr) << "null is an empty slot";
    const HostObject& child = *document.objects[2];
    EXPECT_EQ(child.depth, 1) << "depth";
    EXPECT_EQ(child.scaling.y, 1.0f) << "omitted scaling is 1";
    EXPECT_EQ(child.translation.x, 0.0f) << "omitted translation is 0";
    EXPECT_TRUE(child.selectedVertices.empty()) << "nothing selected by default";
}

TEST(SceneJson, RefusesMalformedScenesWithAReason) {
    struct Case {
        const char* scene;
        const char* reason;  // expected part of the one-line reason
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "expected an object"},
        {R"({"objects": {}})", "objects"},
        {R"({"current": "0"})", "current"},
        {R"({"colour": 1})", "colour"},
        {R"({"objects": [7]})", "objects[0]"},
        {R"({"objects": [{"name": 3}]})", "name"},
        {R"({"objects": [{"depth": -1}]})", "depth"},
        {R"({"objects": [{"scaling": [1, 1]}]})", "scaling"},
        {R"({"objects": [{"vertices": [[0, 0, "x"]]}]})", "vertices[0]"},
        {R"({"objects": [{"vertices": [[0,0,0]], "faces": [[0, 1, 0]]}]})", "faces[0][1]"},
        {R"({"objects": [{"vertices": [[0,0,0]], "select": {"vertices": [1]}}]})", "select.vertices[0]"},
        {R"({"objects": [{"vertices": [[0,0,0]], "select": {"faces": [0]}}]})", "select.faces[0]"},
        {R"({"objects": [{"vertices": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,2]], "select": {"lines": [[0, 3]]}}]})",
         "select.lines[0][1]"},
        {R"({"objects": [{"select": {"edges": []}}]})", "edges"},
    };
    for (const Case& c : cases) {
        HostDocument document;
        std::string error;
        EXPECT_EQ(ReadScene(c.scene, TakeNameBytes, &document, &error), 0) << "refused: " << c.scene;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "reason for " << c.scene << " names " << c.reason
                                                          << ", got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "the reason is one line: " << error;
    }
}

TEST(SceneJson, WritesTheSceneBackInItsOwnFormWithGlobalMatrices) {
    HostDocument document;
    std::string error;
    ASSERT_EQ(ReadScene(kCube, TakeNameBytes, &document, &error), 1) << error;
    const std::string written = SceneJson(document, KeepNameBytes).dump();
    HostDocument again;
    ASSERT_EQ(ReadScene(written, TakeNameBytes, &again, &error), 1) << "the output reads back as a scene: " << error;
    EXPECT_EQ(SceneJson(again, KeepNameBytes).dump(), written) << "reading back changes nothing";
    const nlohmann::json scene = nlohmann::json::parse(written);
    EXPECT_TRUE(scene["objects"][1].is_null()) << "the empty slot stays null";
    const nlohmann::json& global = scene["objects"][2]["global"];
    ASSERT_EQ(global.size(), 16u) << "sixteen numbers";
    const HostMatrix expected = HostGlobalMatrix(document, 2);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(global[i].get<float>(), float(expected.m[i])) << "the child's global matrix, element " << i;
    }
    EXPECT_EQ(scene["objects"][0]["scaling"].dump(), "[2,1,1]") << "whole numbers print without a fraction";
    EXPECT_EQ(scene["objects"][0]["select"]["lines"].dump(), "[[0,3]]") << "lines as [face, edge]";
}

TEST(SceneJson, PrintsTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},     {1.0f, "1"},          {-3.0f, "-3"},         {-0.0f, "-0.0"},
        {0.0f, "0"},       {1e-7f, "1e-07"},     {3.4028235e38f, "3.4028235e+38"},
        {16777217.0f, "16777216"}, {0.70710677f, "0.70710677"},
    };
    for (const Case& c : cases) {
        const std::string text = FloatJson(c.value).dump();
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text << " reads back as the same float";
        EXPECT_EQ(float(std::strtod(text.c_str(), nullptr)), c.value) << text << " read as a double and narrowed";
        EXPECT_EQ(text, c.text) << "shortest text of " << c.value;
    }
}

}  // namespace
