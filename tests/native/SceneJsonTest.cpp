// The bundled host's scene files and run output, natively.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "host/files/SceneJson.h"

namespace {

// Slot 2 has depth 1, which puts it under the object in slot 0, across the empty slot between
// them. The selected line [0, 3] is the last edge that face 0 can have: a face has as many edges
// as points, so a quad's edges run from 0 to 3. Two tests below check exact values and layout from
// this text, so a change here must be carried into both.
const char* const kCube = R"({"current": 0, "objects": [
  {"name": "Box", "depth": 0, "scaling": [2, 1, 1], "rotation": [30, 0, 0], "translation": [1, 2, 3],
   "vertices": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], "faces": [[0,1,2,3]],
   "select": {"vertices": [2], "faces": [0], "lines": [[0, 3]]}},
  null,
  {"name": "Child", "depth": 1}
]})";

// Copies the float's bytes into an integer so that equality means the same bits. A plain == would
// take -0.0f for 0.0f and would find NaN unequal to itself.
unsigned int Bits(float value) {
    unsigned int bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Fixes the name conversion to TakeNameBytes for these tests. The result is 1 for a scene that
// reads and 0 for a refused one, and the tests compare against those two numbers.
int Read(const std::string& text, HostDocument* document, std::vector<std::string>* warnings, std::string* error) {
    return ReadScene(text, TakeNameBytes, document, warnings, error);
}

TEST(SceneJson, ReadsEveryFieldAndDefaultsTheOmittedOnes) {
    HostDocument document;
    std::vector<std::string> warnings;
    std::string error;
    // An ASSERT leaves the test at once, which matters here because the lines below dereference
    // slots 0 and 2 of a document that a refused read may not have filled.
    ASSERT_EQ(Read(kCube, &document, &warnings, &error), 1) << "a well-formed scene reads: " << error;
    ASSERT_EQ(document.objects.size(), 3u) << "two objects and an empty slot";
    EXPECT_EQ(document.current, 0) << "current object";
    const HostObject& box = *document.objects[0];
    EXPECT_EQ(box.name, "Box") << "name";
    EXPECT_EQ(box.scaling.x, 2.0f) << "scaling x";
    EXPECT_EQ(box.rotation.yaw, 30.0f) << "rotation is yaw, pitch, roll";
    EXPECT_EQ(box.translation.z, 3.0f) << "translation z";
    ASSERT_EQ(box.faces.size(), 1u) << "one quad";
    EXPECT_EQ(box.faces[0].size(), 4u) << "four points";
    EXPECT_EQ(box.faces[0][3], 3) << "the quad's last point";
    EXPECT_EQ(box.selectedVertices.count(2), 1u) << "selected vertex";
    EXPECT_EQ(box.selectedFaces.count(0), 1u) << "selected face";
    EXPECT_EQ(box.selectedLines.count({0, 3}), 1u) << "selected line, face 0 edge 3";
    // The empty slot keeps its place in the list, so the child stays at index 2 and does not move
    // down to 1.
    EXPECT_EQ(document.objects[1], nullptr) << "null is an empty slot";
    const HostObject& child = *document.objects[2];
    EXPECT_EQ(child.depth, 1) << "depth";
    // Scaling is the field whose default is not zero: an omitted scaling has to read as 1, where
    // an omitted translation reads as 0.
    EXPECT_EQ(child.scaling.y, 1.0f) << "omitted scaling is 1";
    EXPECT_EQ(child.translation.x, 0.0f) << "omitted translation is 0";
    EXPECT_TRUE(child.selectedVertices.empty()) << "nothing selected by default";
    EXPECT_TRUE(warnings.empty()) << "nothing odd: " << (warnings.empty() ? "" : warnings[0]);
}

// Each case pairs a scene with its complete reason, compared as a whole string. Any change to the
// reader's wording, path form or position counting shows up here and needs the matching row
// changed with it.
TEST(SceneJson, RefusesMalformedScenesSayingWhatAndWhere) {
    struct Case {
        std::string scene;
        std::string message;  // the whole one-line reason
    };
    // A 1 followed by these 400 zeros is 1e400, past the largest double of about 1.8e308, so it
    // cannot pass through a double as a finite value.
    const std::string zeros(400, '0');
    // Positions count from 1. A bad value is placed at its first character and a bad field at its
    // key's opening quote: in {"current": 1.5} the 1 is at column 13, in {"colour": 1} the quote
    // is at column 2. A list that is too short is placed at its closing bracket, one too long at
    // the first extra element. The nesting cap counts the enclosing levels: with root, list and
    // object open, 61 brackets reach 64, so the 62nd, at column 86, is refused. Of equal bad
    // indices, as in [9, 9], the first is named.
    const Case cases[] = {
        {"{", "scene: not valid JSON at line 1, column 2: missing a name for object member"},
        {"", "scene: not valid JSON at line 1, column 1: the document is empty"},
        {"{\"objects\": [\n  {\"vertices\": [[0, 0, 0]],}\n]}",
         "scene: not valid JSON at line 2, column 28: missing a name for object member"},
        {"{\"objects\": [{\"vertices\": [[0, NaN, 0]]}]}",
         "scene: not valid JSON at line 1, column 32: NaN and Infinity are not JSON numbers; write the strings "
         "\"NaN\", \"Infinity\" or \"-Infinity\""},
        {"{\"objects\": [{\"vertices\":\n [[-Infinity, 0, 0]]}]}",
         "scene: not valid JSON at line 2, column 5: NaN and Infinity are not JSON numbers; write the strings "
         "\"NaN\", \"Infinity\" or \"-Infinity\""},
        {"{} {}", "scene: not valid JSON at line 1, column 4: the document root must not be followed by other values"},
        {"[]", "scene (line 1, column 1): expected an object"},
        {R"({"objects": {}})", "objects (line 1, column 13): expected an array"},
        {R"({"current": "0"})", "current (line 1, column 13): expected an integer"},
        {R"({"current": 1.5})", "current (line 1, column 13): expected an integer"},
        {R"({"current": 4294967295})", "current (line 1, column 13): 4294967295 does not fit in a 32-bit index"},
        {R"({"current": -2147483649})", "current (line 1, column 13): -2147483649 does not fit in a 32-bit index"},
        {R"({"current": 99999999999999999999})",
         "current (line 1, column 13): 99999999999999999999 does not fit in a 32-bit index"},
        {R"({"colour": 1})", "colour (line 1, column 2): unknown field"},
        {R"({"current": 0, "current": 1})", "current (line 1, column 16): given twice"},
        {R"({"objects": [7]})", "objects[0] (line 1, column 14): expected an object or null"},
        {R"({"objects": [{"name": 3}]})", "objects[0].name (line 1, column 23): expected a string"},
        {R"({"objects": [{"depth": -1}]})", "objects[0].depth (line 1, column 24): expected a depth of 0 to 1000000"},
        {R"({"objects": [{"depth": 1000001}]})",
         "objects[0].depth (line 1, column 24): expected a depth of 0 to 1000000"},
        {R"({"objects": [{"scaling": [1, 1]}]})",
         "objects[0].scaling (line 1, column 31): expected an array of 3 numbers"},
        {R"({"objects": [{"scaling": [1, 1, 1, 1]}]})",
         "objects[0].scaling (line 1, column 36): expected an array of 3 numbers"},
        {R"({"objects": [{"rotation": 0}]})",
         "objects[0].rotation (line 1, column 27): expected an array of 3 numbers"},
        {R"({"objects": [{"vertices": [[0, 0, "x"]]}]})",
         "objects[0].vertices[0][2] (line 1, column 35): expected a number (or \"NaN\", \"Infinity\", \"-Infinity\")"},
        {R"({"objects": [{"vertices": [[0, 1e39, 0]]}]})",
         "objects[0].vertices[0][1] (line 1, column 32): 1e39 is outside the 32-bit float range"},
        {R"({"objects": [{"translation": [0, 0, -3.5e38]}]})",
         "objects[0].translation[2] (line 1, column 37): -3.5e38 is outside the 32-bit float range"},
        {R"({"objects": [{"vertices": [[0,0,0]], "faces": [[0, 1, 0]]}]})",
         "objects[0].faces[0][1] (line 1, column 52): index 1 out of range (1 vertices)"},
        {R"({"objects": [{"faces": [[0, -1]], "vertices": [[0,0,0]]}]})",
         "objects[0].faces[0][1] (line 1, column 29): index -1 out of range"},
        {R"({"objects": [{"faces": [[2147483648]]}]})",
         "objects[0].faces[0][0] (line 1, column 26): index 2147483648 out of range"},
        {R"({"objects": [{"faces": [[0.0]]}]})", "objects[0].faces[0][0] (line 1, column 26): expected an integer"},
        {R"({"objects": [{"vertices": [[0,0,0]], "select": {"vertices": [1]}}]})",
         "objects[0].select.vertices[0] (line 1, column 62): index 1 out of range (1 vertices)"},
        {R"({"objects": [{"vertices": [[0,0,0]], "select": {"faces": [0]}}]})",
         "objects[0].select.faces[0] (line 1, column 59): index 0 out of range (0 faces)"},
        {R"({"objects": [{"vertices": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,2]], "select": {"lines": [[0, 3]]}}]})",
         "objects[0].select.lines[0][1] (line 1, column 99): index 3 out of range (3 edges)"},
        // Indices read before what bounds them are checked when the object
        // ends; the largest out of range is named, at its place.
        {"{\"objects\": [{\"faces\": [[0, 5, 2],\n [9, 9]], \"vertices\": [[0,0,0]]}]}",
         "objects[0].faces[1][0] (line 2, column 3): index 9 out of range (1 vertices)"},
        {R"({"objects": [{"select": {"vertices": [0, 4, 2]}, "vertices": [[0,0,0]]}]})",
         "objects[0].select.vertices[1] (line 1, column 42): index 4 out of range (1 vertices)"},
        {R"({"objects": [{"select": {"faces": [1]}, "faces": [[0]], "vertices": [[0,0,0]]}]})",
         "objects[0].select.faces[0] (line 1, column 36): index 1 out of range (1 faces)"},
        {R"({"objects": [{"select": {"lines": [[0, 0], [1, 0]]}, "faces": [[0]], "vertices": [[0,0,0]]}]})",
         "objects[0].select.lines[1][0] (line 1, column 45): index 1 out of range (1 faces)"},
        {R"({"objects": [{"select": {"lines": [[0, 1]]}, "faces": [[0]], "vertices": [[0,0,0]]}]})",
         "objects[0].select.lines[0][1] (line 1, column 40): index 1 out of range (1 edges)"},
        {R"({"objects": [{"select": {"lines": [[0]]}}]})",
         "objects[0].select.lines[0] (line 1, column 38): expected [face, edge]"},
        {R"({"objects": [{"select": {"edges": []}}]})", "objects[0].select.edges (line 1, column 26): unknown field"},
        {R"({"objects": [null, {"vertices": [[0,0,0]], "vertices": []}]})",
         "objects[1].vertices (line 1, column 44): given twice"},
        // The parser checks a whole UTF-8 sequence after its lead byte, even at the end of the text.
        {"{\"objects\": [{\"name\": \"\xe0", "scene: not valid JSON at line 1, column 24: invalid encoding in string"},
        {"{\"objects\": [{\"name\": \"\xf4\x8f",
         "scene: not valid JSON at line 1, column 24: invalid encoding in string"},
        {"{\"current\": \"\xc3", "scene: not valid JSON at line 1, column 14: invalid encoding in string"},
        // A value read over is not kept, but its nesting is capped.
        {R"({"objects": [{"global": )" + std::string(20000000, '['),
         "objects[0].global (line 1, column 86): arrays and objects nested more than 64 deep"},
        {R"({"objects": [{"global": [{"a": )" + std::string(100, '['),
         "objects[0].global (line 1, column 91): arrays and objects nested more than 64 deep"},
        // What a reason echoes is quoted, escaped and shortened to one short line.
        {R"({"a\u0000b": 1})", R"(["a\u0000b"] (line 1, column 2): unknown field)"},
        {R"({"two\nlines": 1})", R"(["two\u000alines"] (line 1, column 2): unknown field)"},
        {R"({"\u001b[31mred": 1})", R"(["\u001b[31mred"] (line 1, column 2): unknown field)"},
        {R"({"\u009b2J\u007f": 1})", R"(["\u009b2J\u007f"] (line 1, column 2): unknown field)"},
        {R"({"say \"hi\" \\ \udc00": 1})", R"(["say \"hi\" \\ \udc00"] (line 1, column 2): unknown field)"},
        {R"({"objects": [{"caf\u00e9": 1, "x": 2}]})", "objects[0][\"café\"] (line 1, column 15): unknown field"},
        {R"({"objects": [{"select": {"2d": []}}]})", R"(objects[0].select["2d"] (line 1, column 26): unknown field)"},
        {"{\"" + std::string(20000, 'k') + "\": 1}", "[\"" + std::string(40, 'k') + "\"...] (line 1, column 2): unknown field"},
        {"{\"" + std::string(39, 'k') + "\\u00e9\": 1}", "[\"" + std::string(39, 'k') + "\"...] (line 1, column 2): unknown field"},
        {"{\"current\": 1" + zeros + "}",
         "current (line 1, column 13): 100000000000000000000000...000000000000 does not fit in a 32-bit index"},
        {"{\"objects\": [{\"faces\": [[1" + zeros + "]]}]}",
         "objects[0].faces[0][0] (line 1, column 26): index 100000000000000000000000...000000000000 out of range"},
        // Numbers past the parser's double read as the floats they round to, or say why not.
        {"{\"objects\": [{\"vertices\": [[0, 1" + zeros + ", 0]]}]}",
         "objects[0].vertices[0][1] (line 1, column 32): 100000000000000000000000...000000000000 is outside the 32-bit "
         "float range"},
        {R"({"objects": [{"vertices": [[0, 1e400, 0]]}]})",
         "objects[0].vertices[0][1] (line 1, column 32): 1e400 is outside the 32-bit float range"},
        {R"({"objects": [{"depth": 1e400}]})",
         "objects[0].depth (line 1, column 24): expected a depth of 0 to 1000000"},
        {"{\"objects\": [{\"global\": 1" + zeros + " 2}]}",
         "scene: not valid JSON at line 1, column 427: missing a comma or '}' after an object member"},
        // A lone surrogate is no character: no name holds one, in any build.
        {R"({"objects": [{"name": "ab\udc00"}]})",
         R"(objects[0].name (line 1, column 26): \udc00 is a lone surrogate, not a character)"},
        {R"({"objects": [null, {"name": "\ud83d\ude00\uDFFF"}]})",
         R"(objects[1].name (line 1, column 42): \uDFFF is a lone surrogate, not a character)"},
        {R"({"objects": [{"name": "\ud800"}]})",
         "scene: not valid JSON at line 1, column 24: the surrogate pair in string is invalid"},
        // A byte-order mark is no part of the first line's columns.
        {"\xEF\xBB\xBF{\"colour\": 1}", "colour (line 1, column 2): unknown field"},
        {"\xEF\xBB\xBF", "scene: not valid JSON at line 1, column 1: the document is empty"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", "scene: not valid JSON at line 1, column 1: invalid value"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document, warning list and error, so nothing left by one refusal
        // can satisfy the next.
        HostDocument document;
        std::vector<std::string> warnings;
        std::string error;
        // One of the scenes holds twenty million brackets, so a failure message shows just the
        // first 200 characters.
        const std::string shown = c.scene.substr(0, 200);
        // EXPECT rather than ASSERT lets the loop go on, so one wrong row does not hide the
        // others.
        EXPECT_EQ(Read(c.scene, &document, &warnings, &error), 0) << "refused: " << shown;
        EXPECT_EQ(error, c.message) << "the reason for " << shown;
    }
}

// These texts look wrong or extreme but must be accepted. The exponents undo the long digit
// strings: 1 with 400 zeros and e-400 is 1, -25 with 400 zeros and e-401 is -2.5, and a 1 in the
// 401st decimal place with e401 is 1 again. The nested value has 61 brackets, which with the three
// levels around it comes to exactly the 64 allowed.
TEST(SceneJson, ReadsOddButWholeTexts) {
    struct Case {
        std::string scene;
        // Compared by bits, so the sign of a zero counts: "-0.0e99999" has to give -0.0f and
        // "0e400" has to give 0.0f.
        float x;  // the first vertex's x
        // The complete list expected, in order; an empty one means that the text must read without
        // any warning.
        std::vector<std::string> warnings;
    };
    const std::string zeros(400, '0');
    const std::string mark =
        "scene: starts with a UTF-8 byte-order mark, which JSON has no place for; read as if it were not there";
    // Wraps x in a scene of one object with one vertex, so vertex("2") gives {"objects":
    // [{"vertices": [[2, 0, 0]]}]}. The text in more lands inside the object, right after the
    // vertices, and so has to begin with a comma.
    const auto vertex = [](const std::string& x, const std::string& more = "") {
        return R"({"objects": [{"vertices": [[)" + x + ", 0, 0]]" + more + "}]}";
    };
    // clang-format off
    const Case cases[] = {
        // Editors on Windows start a UTF-8 file with a byte-order mark.
        {"\xEF\xBB\xBF" + vertex("2"), 2.0f, {mark}},
        // Numbers with more digits than the parser's double holds read as the float they round to.
        {vertex("1" + zeros + "e-400"), 1.0f, {}},
        {vertex("-25" + zeros + "e-401"), -2.5f, {}},
        {vertex("0e400"), 0.0f, {}},
        {vertex("-0.0e99999"), -0.0f, {}},
        {vertex("1" + zeros + zeros + ".5e-800"), 1.0f, {}},
        {vertex("0." + zeros + "1e401"), 1.0f, {}},
        // Values read over may be as long, and nest as deep as the cap.
        {vertex("1", R"(, "global": [1e400, -1)" + zeros + "]"), 1.0f, {}},
        {vertex("3", R"(, "global": )" + std::string(61, '[') + std::string(61, ']')), 3.0f, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string shown = c.scene.substr(0, 120);
        HostDocument document;
        std::vector<std::string> warnings;
        std::string error;
        // Has to stop the test on a refusal, since the next check reads the first vertex of the
        // first object.
        ASSERT_EQ(Read(c.scene, &document, &warnings, &error), 1) << shown << " reads: " << error;
        EXPECT_EQ(Bits(document.objects[0]->vertices[0].x), Bits(c.x)) << "the value of " << shown;
        EXPECT_EQ(warnings, c.warnings) << "the warnings of " << shown;
    }
}

// A depth may go up by one from the object before it, and a bigger step is accepted with a
// warning. In the depths 0, null, 3, 4, 6 the empty slot is passed over: 3 after 0 skips levels, 4
// after 3 does not, and 6 after 4 does again, so two warnings come out. A first object deeper than
// 0 has nothing to hang from and becomes top-level.
TEST(SceneJson, ReadsADepthThatSkipsLevelsAndSaysHow) {
    struct Case {
        // Just the JSON array; the loop puts it into an object under the key "objects" before
        // reading it.
        const char* objects;  // the scene's object list
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {R"([{"depth": 0}, {"depth": 1}, {"depth": 2}, {"depth": 1}, {"depth": 0}])", {}},
        {R"([{"depth": 2}])",
         {"objects[0].depth: 2 on the first object; read as a top-level object (no parent), its depth kept at 2"}},
        {R"([null, {"depth": 1}])",
         {"objects[1].depth: 1 on the first object; read as a top-level object (no parent), its depth kept at 1"}},
        {R"([{"depth": 0}, null, {"depth": 3}, {"depth": 4}, {"depth": 6}])",
         {"objects[2].depth: 3 after depth 0 skips levels; read as a child of objects[0], its depth kept at 3",
          "objects[4].depth: 6 after depth 4 skips levels; read as a child of objects[3], its depth kept at 6"}},
    };
    for (const Case& c : cases) {
        HostDocument document;
        // The list starts with an entry of its own to show that reading appends warnings and does
        // not clear what the caller already had.
        std::vector<std::string> warnings = {"earlier"};
        std::string error;
        ASSERT_EQ(Read(std::string(R"({"objects": )") + c.objects + "}", &document, &warnings, &error), 1)
            << c.objects << " reads: " << error;
        std::vector<std::string> expected = {"earlier"};
        expected.insert(expected.end(), c.warnings.begin(), c.warnings.end());
        EXPECT_EQ(warnings, expected) << "the warnings of " << c.objects << ", after those already there";
    }
    // Reads a skipping scene once more to check the hierarchy itself and not just the wording of
    // the warning.
    HostDocument document;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_EQ(Read(R"({"objects": [{"depth": 0}, null, {"depth": 3}]})", &document, &warnings, &error), 1) << error;
    // The object at index 2 has depth 3, yet its parent is the object of depth 0 at index 0, the
    // same one that the warning names.
    EXPECT_EQ(HostParentIndex(document, 2), 0) << "the object that skipped levels is read as the child it says";
}

// Writes, reads and writes again, then looks at the first text in two ways: parsed, for its
// values, and as raw text, for the line layout that parsing would lose.
TEST(SceneJson, WritesTheSceneBackInItsOwnFormWithGlobalMatrices) {
    HostDocument document;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_EQ(Read(kCube, &document, &warnings, &error), 1) << error;
    const std::string written = SceneText(document, KeepNameBytes);
    HostDocument again;
    // The written text has a "global" field for its objects, which the reader has to pass over and
    // not refuse as unknown; otherwise output could not serve as input.
    ASSERT_EQ(Read(written, &again, &warnings, &error), 1) << "the output reads back as a scene: " << error;
    // Comparing the two texts covers every written field at once, so a value lost or altered in
    // reading shows as a difference.
    EXPECT_EQ(SceneText(again, KeepNameBytes), written) << "reading back changes nothing";
    // parse throws on malformed text, which ends the test as a failure before any value is looked
    // at.
    const nlohmann::json scene = nlohmann::json::parse(written);
    EXPECT_TRUE(scene["objects"][1].is_null()) << "the empty slot stays null";
    const nlohmann::json& global = scene["objects"][2]["global"];
    // The size must hold before the loop, because indexing a constant JSON array past its end is
    // undefined.
    ASSERT_EQ(global.size(), 16u) << "sixteen numbers";
    const HostMatrix expected = HostGlobalMatrix(document, 2);
    for (int i = 0; i < 16; ++i) {
        // Both sides are brought to float before comparing, since the parsed JSON number is held
        // as a double.
        EXPECT_EQ(global[i].get<float>(), float(expected.m[i])) << "the child's global matrix, element " << i;
    }
    // The line breaks and the six spaces of indentation are part of the searched text, so this and
    // the next three checks fix the layout as well as the content.
    EXPECT_NE(written.find("\n      \"scaling\": [2,1,1],\n"), std::string::npos)
        << "a vector on one line, whole numbers without a fraction: " << written;
    EXPECT_NE(written.find("\n      \"vertices\": [\n        [0,0,0],\n        [1,0,0],\n"), std::string::npos)
        << "one vertex a line: " << written;
    EXPECT_NE(written.find("\n      \"faces\": [\n        [0,1,2,3]\n      ],\n"), std::string::npos)
        << "one face a line: " << written;
    EXPECT_NE(written.find("\"select\": {\"vertices\": [2], \"faces\": [0], \"lines\": [[0,3]]},"), std::string::npos)
        << "the selection on one line, lines as [face, edge]: " << written;
}

TEST(SceneJson, WritesNamesAsValidJsonStrings) {
    HostDocument document;
    document.objects.emplace_back(new HostObject);
    // The length counts bytes: \xE7\x90\x83 is one character in three bytes, and \xFF, the
    // thirteenth, can occur nowhere in UTF-8. The backslash followed by n is two plain characters,
    // distinct from the real newline after them, so escaping must keep the two apart.
    document.objects[0]->name = std::string("q\"b\\n\n\x01 \xE7\x90\x83 \xFF", 13);
    const nlohmann::json scene = nlohmann::json::parse(SceneText(document, KeepNameBytes));
    // The expected name ends in \xEF\xBF\xBD, the UTF-8 form of the replacement character U+FFFD,
    // in place of the single stray byte. Everything before it must come back unchanged once the
    // JSON escapes are undone.
    EXPECT_EQ(scene["objects"][0]["name"], "q\"b\\n\n\x01 \xE7\x90\x83 \xEF\xBF\xBD")
        << "quotes, backslashes and control characters escaped, UTF-8 kept, a stray byte replaced";
}

TEST(SceneJson, PrintsTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means just enough digits to pick out the float: the smallest denormal is about
    // 1.4e-45, but "1e-45" already rounds to it. 16777217 needs 25 bits where a float holds 24, so
    // the literal is itself 16777216 before it is printed. Whole numbers have no fraction except
    // negative zero, written "-0.0".
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-3.0f, "-3"},
        {-0.0f, "-0.0"},
        {0.0f, "0"},
        {1e-7f, "1e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-std::numeric_limits<float>::denorm_min(), "-1e-45"},
        {std::nextafter(FLT_MIN, 0.0f), "1.1754942e-38"},
        {16777217.0f, "16777216"},
        {0.70710677f, "0.70710677"},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
    };
    for (const Case& c : cases) {
        const std::string text = FloatText(c.value);
        EXPECT_EQ(text, c.text) << "shortest text of " << c.value;
        // The texts of the infinities are quoted JSON strings and not numbers, so they are left
        // out of the number round trip.
        if (!std::isfinite(c.value)) continue;
        // Starts away from zero, so a reader that reported success without storing a value could
        // not pass for one that read 0.
        float back = 1.0f;
        EXPECT_TRUE(ReadFloatText(text.data(), text.size(), &back)) << text << " reads";
        EXPECT_EQ(Bits(back), Bits(c.value)) << text << " reads back as the same bits";
    }
    EXPECT_EQ(FloatText(std::numeric_limits<float>::quiet_NaN()), "\"NaN\"") << "not a number";
}

// Takes bit patterns at a fixed step and sends each finite one through FloatText and
// ReadFloatText. About 65552 patterns are visited, and one in 256 or so is an infinity or NaN,
// which leaves more than 65000 to check.
TEST(SceneJson, EveryFloatPatternReadsBackAsTheSameBits) {
    // A stride through every sign, exponent and mantissa, denormals included.
    int checked = 0;
    // The counter is wider than 32 bits because a 32-bit one could never exceed 0xFFFFFFFF and the
    // loop would not end. The step is odd, so the low bits change from one pattern to the next; a
    // step of 65536 would leave the low 16 bits zero throughout.
    for (unsigned long long bits = 0; bits <= 0xFFFFFFFFull; bits += 65521) {
        float value;
        const unsigned int pattern = unsigned(bits);
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = FloatText(value);
        float back = 1.0f;
        // ASSERT stops at the first pattern that fails, where EXPECT could report tens of
        // thousands of them.
        ASSERT_TRUE(ReadFloatText(text.data(), text.size(), &back)) << text << " reads";
        ASSERT_EQ(Bits(back), pattern) << text << " reads back as the same bits";
        ++checked;
    }
    // Guards against a loop that skips nearly everything and passes without having tested much.
    EXPECT_GT(checked, 60000) << "the stride covered the patterns";
}

// A number that rounds to a finite float is read, and one that would round to infinity is refused.
// The border above FLT_MAX lies near 3.40282357e38, so 3.40282356e38 reads and 3.4028236e38 does
// not. There is no such refusal at the small end: 1e-46 is less than half the smallest denormal
// and reads as zero, with its sign kept. Exponents too long for an integer have to follow the same
// rule.
TEST(SceneJson, ReadsNumbersAtTheEdgesOfTheFloatRange) {
    struct Case {
        const char* text;
        bool reads;
        // Has a meaning just where reads is true; the refused rows fill it with 0.0f and it is not
        // compared.
        float value;
    };
    const Case cases[] = {
        {"3.4028235e38", true, FLT_MAX},
        {"3.40282356e38", true, FLT_MAX},  // below half an ulp past the largest float: rounds to it
        {"3.4028236e38", false, 0.0f},     // would round to infinity
        {"-1e39", false, 0.0f},
        {"1e400", false, 0.0f},
        {"1.4e-45", true, std::numeric_limits<float>::denorm_min()},
        {"1e-46", true, 0.0f},  // below the smallest denormal: rounds to zero
        {"-1e-50", true, -0.0f},
        {"0.0000000000000000000000000000000000000000000000001", true, 0.0f},
        {"1e-99999999999999999999", true, 0.0f},
        {"1e99999999999999999999", false, 0.0f},
        {"-0", true, -0.0f},
        {"12345678901234567890", true, 12345678901234567890.0f},
        // Digits past the double range with the largest exponent a 64-bit integer holds.
        {"1000000000000000000000000000000000000000e9223372036854775807", false, 0.0f},
        {"0.000000000000000000000000000000000000000000000001e9223372036854775807", false, 0.0f},
    };
    for (const Case& c : cases) {
        // None of the expected values is 1, so an accepted text whose value was not stored fails
        // the comparison below.
        float value = 1.0f;
        EXPECT_EQ(ReadFloatText(c.text, std::strlen(c.text), &value), c.reads) << c.text;
        if (c.reads) EXPECT_EQ(Bits(value), Bits(c.value)) << c.text << " reads as the nearest float";
    }
}

// JSON has no number for NaN or the infinities, so they travel as the strings "NaN", "Infinity"
// and "-Infinity", and the reader must turn these back into floats in vertices and frames alike.
TEST(SceneJson, ValuesThatAreNotFiniteReadBackFromTheirStrings) {
    const float inf = std::numeric_limits<float>::infinity();
    HostDocument document;
    document.objects.emplace_back(new HostObject);
    HostObject& object = *document.objects[0];
    object.scaling = Point3{inf, -inf, 1.0f};
    object.vertices = {Point3{std::numeric_limits<float>::quiet_NaN(), -inf, inf}};
    const std::string written = SceneText(document, KeepNameBytes);
    EXPECT_NE(written.find("[\"NaN\",\"-Infinity\",\"Infinity\"]"), std::string::npos) << written;
    HostDocument again;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_EQ(Read(written, &again, &warnings, &error), 1) << "reads back: " << error;
    const HostObject& back = *again.objects[0];
    // NaN is unequal to everything, itself included, so isnan is needed here where the infinities
    // can use plain equality.
    EXPECT_TRUE(std::isnan(back.vertices[0].x)) << "NaN";
    EXPECT_EQ(back.vertices[0].y, -inf) << "-Infinity";
    EXPECT_EQ(back.vertices[0].z, inf) << "Infinity";
    EXPECT_EQ(back.scaling.x, inf) << "Infinity in a frame";
    // Works for the NaN too, because texts are compared and not floats.
    EXPECT_EQ(SceneText(again, KeepNameBytes), written) << "written again the same";
}

// Builds two run records by hand against one session and checks which source each output field
// comes from. The top level takes its result from the last record but its errors from the session,
// while an entry under "runs" takes both from its own record.
TEST(SceneJson, RunsListEachEntryWithTheFrameItLeft) {
    HostSession session;
    session.document.objects.emplace_back(new HostObject);
    session.document.objects[0]->rotation = EulerAngles{45.0f, 0.0f, 15.0f};
    session.document.objects[0]->translation = Point3{3.0f, 0.0f, 0.0f};
    session.document.current = 0;
    session.errors = {"a refused call of the last entry"};
    // Its frame is left unset, which has to come out as null in the output.
    RunRecord first;
    first.result = 0;
    first.dialog.opened = true;
    first.dialog.end = "cancel";
    first.warnings = {"a fallback"};
    // The two error lists of a record end up in one "errors" array, these first and hostErrors
    // after them.
    first.sessionErrors = {"a refused call"};
    first.hostErrors = {"a missing button"};
    RunRecord last;
    last.result = 1;
    BoxRecord done;
    done.text = "Done";
    done.answer = "ok";
    last.boxes = {done};
    // Must follow the setting of the object's frame and of the current index above, since it takes
    // the frame from the document as it stands at this moment.
    last.frame = CurrentFrame(session.document);
    const std::string text = RunText(last, {first, last}, session, KeepNameBytes);
    // With the last argument false, parse returns a discarded value on bad text and does not
    // throw. The next check then fails and can print the text that would not parse.
    const nlohmann::json output = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(output.is_object()) << "valid JSON:\n" << text;
    EXPECT_EQ(output["result"], 1) << "the top level is the last entry";
    EXPECT_EQ(output["errors"], nlohmann::json::parse(R"(["a refused call of the last entry"])")) << "the session's";
    // The count is asserted before the entries at 0 and 1 are indexed.
    ASSERT_EQ(output["runs"].size(), 2u) << "one record per entry";
    const nlohmann::json& one = output["runs"][0];
    EXPECT_EQ(one["result"], 0) << "first entry";
    EXPECT_EQ(one["dialog"]["end"], "cancel") << "first entry's dialog";
    EXPECT_EQ(one["errors"], nlohmann::json::parse(R"(["a refused call", "a missing button"])"))
        << "the session's errors as the entry left them, then the runner's";
    EXPECT_EQ(one["warnings"], nlohmann::json::parse(R"(["a fallback"])")) << "first entry's warnings";
    EXPECT_TRUE(one["frame"].is_null()) << "no current object recorded";
    const nlohmann::json& two = output["runs"][1];
    EXPECT_EQ(two["boxes"][0]["text"], "Done") << "second entry's box";
    EXPECT_TRUE(two["dialog"].is_null()) << "second entry opened no dialog";
    EXPECT_EQ(two["frame"]["object"], 0) << "the current object";
    // JSON numbers compare by value across integer and floating types, so 45 here equals the
    // record's 45.0f however it was written.
    EXPECT_EQ(two["frame"]["rotation"], nlohmann::json::parse("[45, 0, 15]")) << "its rotation";
    EXPECT_EQ(two["frame"]["scaling"], nlohmann::json::parse("[1, 1, 1]")) << "its scaling";
    EXPECT_EQ(two["frame"]["translation"], nlohmann::json::parse("[3, 0, 0]")) << "its translation";
    // The frame and the scene are produced separately from the same document, and their matrices
    // have to agree element for element.
    EXPECT_EQ(two["frame"]["global"], output["scene"]["objects"][0]["global"]) << "its global matrix, as the scene's";
    // The overload that takes no list of records must leave the field out altogether, not write it
    // empty.
    EXPECT_EQ(RunText(last, session, KeepNameBytes).find("\"runs\""), std::string::npos) << "no runs, no field";
}

// The product and entry numbers come out together as the array "id", product first, and in
// decimal: 0x56534D52 is 1448299858 and 0x4C434C31 is 1279478833. The interface version 0x311 is
// written as 785.
TEST(SceneJson, ListsThePluginsAnswers) {
    PluginInfo info;
    info.name = "Local \xFF";
    info.product = 0x56534D52;
    info.entry = 0x4C434C31;
    info.type = 4;
    info.interfaceVersion = 0x311;
    info.menu = {"Dialog", "Simple"};
    const std::string text = PluginInfoText(info);
    // Comparing parsed values ignores spacing and the order of fields, but a missing, extra or
    // misnamed field still fails. Malformed text gives a discarded value, which equals nothing, so
    // it fails here as well.
    EXPECT_EQ(nlohmann::json::parse(text, nullptr, false), nlohmann::json::parse(R"({"name": "Local \uFFFD",
        "id": [1448299858, 1279478833], "type": 4, "interfaceVersion": 785, "menu": ["Dialog", "Simple"]})"))
        << "every field, a stray byte replaced: " << text;
}

}  // namespace
