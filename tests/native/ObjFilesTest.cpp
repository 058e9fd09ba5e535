// Wavefront OBJ files in the bundled host: the reader on small files of
// ours and one of a public corpus, its refusals with their line and column,
// the faces of a modeller's box facing out for the plug-in, and the
// writer's text read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/SimpleCommand.h"
#include "geometry/LocalFrame.h"
#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/program/HostWords.h"
#include "host/session/HostSession.h"
#include "tests/native/NativeHost.h"

namespace {

// What one object should hold: its name, the x of each vertex (the tests'
// files give vertex k of the file x = k) and its faces, in the host's
// winding: each face of the file from its first point, the others from the
// last back.
struct ExpectedObject {
    std::string name;
    std::vector<float> xs;
    // Indices count within the object, from 0 and in the order of xs. File face "5 6 7" in an
    // object with xs {5, 6, 7} is {0, 2, 1}: the first point stays first and the other two swap.
    std::vector<std::vector<int>> faces;
};

// A name stand-in for the host's character set: ASCII only.
int AsciiOnly(const std::string& name, std::string* converted) {
    for (const char c : name) {
        // The cast matters where char is signed: the byte 0xC3 would be negative there and pass
        // for ASCII. On refusal *converted is left alone and 0 is returned; the reader then puts ?
        // in place of the character, one for a two-byte character, as in "Bo?te".
        if (static_cast<unsigned char>(c) >= 0x80) return 0;
    }
    *converted = name;
    return 1;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// Vertices 1 to 4 of a square and 5 to 8 of a smaller one inside it.
const char kSquares[] =
    "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\n"
    "v 5 0 0\nv 6 0 0\nv 7 0 0\nv 8 0 0\n";

// Reads each text with ReadObj under the default name "shape" and compares objects, vertices,
// faces and warnings. To follow a case, take the vertices the object uses in file order, then turn
// the face: "f 8 1 2 3" uses vertices 1, 2, 3 and 8, so its points are 3, 0, 1, 2 and the host's
// face is {3, 2, 1, 0}. In that case vertex 4, which no face uses, stays in "shape" ahead of the
// groups.
TEST(ObjFiles, ReadsObjectsGroupsPolygonsAndIndicesAsObjAllows) {
    struct Case {
        const char* name;
        // Negative indices resolve against the vertices read so far: with eight of them, "p 1 -7"
        // names vertex 1 and vertex 8 - 7 + 1 = 2, so it gives the faces {0} and {1}.
        std::string text;
        std::vector<ExpectedObject> objects;
        std::vector<std::string> warnings;  // part of each warning, in order
    };
    std::string bigPolygon = "f";
    std::string manyVertices;
    for (int k = 1; k <= 300; ++k) {
        manyVertices += "v " + std::to_string(k) + " 0 0\n";
        bigPolygon += " " + std::to_string(k);
    }
    // The host's winding of "f 1 2 ... 300": point 0 first, then 299 down to 1.
    std::vector<int> bigFace{0};
    for (int k = 299; k >= 1; --k) bigFace.push_back(k);
    std::vector<float> manyXs;
    for (int k = 1; k <= 300; ++k) manyXs.push_back(float(k));
    // clang-format off
    const Case cases[] = {
        {"no o or g: one object named after the file", "v 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\n",
         {{"shape", {1, 2, 3}, {{0, 2, 1}}}}, {}},
        {"each g an object holding the vertices its faces use, in the file's order; one no face uses stays where it is",
         std::string(kSquares) + "g first\nf 5 6 7\ng second\nf 8 1 2 3\n",
         {{"shape", {4}, {}}, {"first", {5, 6, 7}, {{0, 2, 1}}}, {"second", {1, 2, 3, 8}, {{3, 2, 1, 0}}}}, {}},
        {"each o an object; its g statements only name groups",
         std::string(kSquares) + "o Box\ng top\nf 1 2 3\ng bottom\nf 2 3 4\no Lid\nf 5 6 7 8\n",
         {{"Box", {1, 2, 3, 4}, {{0, 2, 1}, {1, 3, 2}}}, {"Lid", {5, 6, 7, 8}, {{0, 3, 2, 1}}}},
         {"ignored 2 g statements (groups: the objects are the o statements), the first on line 10"}},
        {"faces before the first g, a g without faces and a group named twice",
         std::string(kSquares) + "f 1 2 3\ng a\ng b\nf 4 5 6\ng b\nf 6 7 8\n",
         {{"shape", {1, 2, 3}, {{0, 2, 1}}}, {"b", {4, 5, 6}, {{0, 2, 1}}}, {"b", {6, 7, 8}, {{0, 2, 1}}}}, {}},
        {"groups named together and a g without names",
         "v 1 0 0\nv 2 0 0\nv 3 0 0\ng left right\nf 1 2 3\ng \nf 3 2 1\n",
         {{"left right", {1, 2, 3}, {{0, 2, 1}}}, {"default", {1, 2, 3}, {{2, 0, 1}}}}, {}},
        {"an n-gon of 300 points keeps every point, turned from its first", manyVertices + bigPolygon + "\n",
         {{"shape", manyXs, {bigFace}}}, {}},
        {"a polygon with a hole joined by a seam keeps its points, the seam's twice",
         std::string(kSquares) + "f 1 2 3 4 1 5 8 7 6 5\n",
         {{"shape", {1, 2, 3, 4, 5, 6, 7, 8}, {{0, 4, 5, 6, 7, 4, 0, 3, 2, 1}}}}, {}},
        {"negative indices count back from the vertices read so far; exponents",
         "v 1 0 0\nv 2e0 1e-50 0\nv 0.03e2 0 -0e5\nf -3 -2 -1\nv 4 0 0\nf -1 -2 -3\n",
         {{"shape", {1, 2, 3, 4}, {{0, 2, 1}, {3, 1, 2}}}}, {}},
        {"a positive index may name a vertex further on", "f 1 2 3\nv 1 0 0\nv 2 0 0\nv 3 0 0\n",
         {{"shape", {1, 2, 3}, {{0, 2, 1}}}}, {}},
        {"texture and normal indices, coordinates and normals are read over",
         "v 1 0 0\nv 2 0 0\nv 3 0 0\nvt 0 0\nvt 1 0\nvn 0 0 1\nf 1/1 2/2/1 3//1\nf 3/1/1 2/2/1 1/1/1\n",
         {{"shape", {1, 2, 3}, {{0, 2, 1}, {2, 0, 1}}}},
         {"ignored the texture and normal indices of 2 faces, the first on line 7",
          "ignored 2 vt statements (texture coordinates), the first on line 4",
          "ignored 1 vn statement (normals), on line 6"}},
        {"a missing material library is not opened",
         "mtllib missing.mtl\nv 1 0 0\nv 2 0 0\nv 3 0 0\nusemtl red\nf 1 2 3\ns 1\n",
         {{"shape", {1, 2, 3}, {{0, 2, 1}}}},
         {"ignored 1 mtllib statement (material libraries, not opened: the document has no materials), on line 1",
          "ignored 1 usemtl statement (materials: the document has none), on line 5",
          "ignored 1 s statement (smoothing groups), on line 7"}},
        {"vertices alone: each o an object of the vertices after it",
         "o Cloud\nv 1 0 0\nv 2 0 0\no Pivot\nv 3 0 0\no Empty\n",
         {{"Cloud", {1, 2}, {}}, {"Pivot", {3}, {}}, {"Empty", {}, {}}}, {}},
        {"a p of k points is k faces of one point, an l of k points k - 1 faces of two, in the file's order",
         std::string(kSquares) + "o Dots\np 1 -7\nf 3 4 5\nl 6 7/1 8\no Line\nl 2 1\nf 1 2\nf 3\n",
         {{"Dots", {1, 2, 3, 4, 5, 6, 7, 8}, {{0}, {1}, {2, 4, 3}, {5, 6}, {6, 7}}}, {"Line", {1, 2, 3}, {{1, 0}, {0, 1}, {2}}}},
         {"ignored the texture and normal indices of 1 face, the first on line 12"}},
        {"an empty file: one empty object", "# nothing\n", {{"shape", {}, {}}}, {}},
        {"weights and colours, comments at the line's end, blanks and unknown statements",
         "\xEF\xBB\xBFv 1 0 0 1 # w\r\nv\t2 0 0 0.5 0.5 0.5\rv 3 0 0\n  f 1 2 3 # a triangle\ncurv 0 1 1 2\n",
         {{"shape", {1, 2, 3}, {{0, 2, 1}}}},
         {"ignored the numbers after x y z (a weight or a colour) of 2 vertices, the first on line 1",
          "ignored 1 curv statement, on line 5"}},
        {"names are trimmed; a name without a form in the host's set reads with ?",
         "o  Bo\xC3\xAEte \t\nv 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\n",
         {{"Bo?te", {1, 2, 3}, {{0, 2, 1}}}},
         {"objects[0].name \"Bo\xC3\xAEte\" has characters outside the host's character set; read as \"Bo?te\""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostDocument document;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(ReadObj(c.text, "shape", AsciiOnly, &document, &warnings, &error)) << c.name << ": " << error;
        ASSERT_EQ(document.objects.size(), c.objects.size()) << c.name << ": objects";
        EXPECT_EQ(document.current, 0) << c.name << ": the first object is current";
        for (size_t i = 0; i < c.objects.size(); ++i) {
            const HostObject& object = *document.objects[i];
            const ExpectedObject& expected = c.objects[i];
            EXPECT_EQ(object.name, expected.name) << c.name << ": objects[" << i << "].name";
            // OBJ has neither a hierarchy nor frames, so objects come in at depth 0 with a default
            // frame; one axis each of scaling and translation stands for the rest.
            EXPECT_EQ(object.depth, 0) << c.name << ": objects[" << i << "] at the top";
            EXPECT_EQ(object.scaling.y, 1.0f) << c.name << ": objects[" << i << "] unscaled";
            EXPECT_EQ(object.translation.x, 0.0f) << c.name << ": objects[" << i << "] at the origin";
            std::vector<float> xs;
            // x alone identifies a vertex here, so this list shows which vertices the object took
            // and in what order.
            for (const Point3& vertex : object.vertices) xs.push_back(vertex.x);
            EXPECT_EQ(xs, expected.xs) << c.name << ": objects[" << i << "].vertices";
            std::vector<std::vector<int>> faces;
            for (const HostFaceList::Face face : object.faces) faces.emplace_back(face.begin(), face.end());
            EXPECT_EQ(faces, expected.faces) << c.name << ": objects[" << i << "].faces";
            EXPECT_TRUE(object.selectedVertices.empty() && object.selectedFaces.empty()) << c.name << ": no selection";
        }
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.name << ": warnings" << Joined(warnings);
        for (size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos)
                << c.name << ": warning " << i << ": " << warnings[i];
        }
    }
}

// Checks the reader's winding by what the plug-in makes of it. The top face "1 5 7 3" runs
// counter-clockwise seen from above; turned to the host's winding it has to give a normal of +Y,
// so pitch 0. With the points left in the file's order the normal would point into the box and the
// top would come out as pitch 180.
TEST(ObjFiles, TheFacesOfAModellersBoxFaceOutForThePlugin) {
    // A closed box as modellers write it, each face counter-clockwise seen
    // from outside: the top, then the faces towards +Z, -X, -Y, +X and -Z.
    const char kBox[] =
        "o Box\n"
        "v 1 1 -1\nv 1 -1 -1\nv 1 1 1\nv 1 -1 1\nv -1 1 -1\nv -1 -1 -1\nv -1 1 1\nv -1 -1 1\n"
        "f 1 5 7 3\nf 4 3 7 8\nf 8 7 5 6\nf 6 2 4 8\nf 2 1 3 4\nf 6 5 1 2\n";
    struct Case {
        const char* name;
        // Position of the face among the file's f lines, which is also its index in the object: 0
        // is the top, 1 towards +Z, 2 towards -X, 3 the bottom, 4 towards +X and 5 towards -Z.
        int face;
        EulerAngles expected;  // the Simple command's rotation, which turns +Y along the face's normal
    };
    // clang-format off
    const Case cases[] = {
        {"the top: +Y is up already", 0, {0, 0, 0}},
        {"the face towards +Z, as in examples/cube.json", 1, {0, 90, 0}},
        {"the face towards +X", 4, {90, 90, 0}},
        {"the bottom: +Y turned down", 3, {0, 180, 0}},
    };
    // clang-format on
    BindNativeHost();
    for (const Case& c : cases) {
        ResetNativeHost();
        // A vertical direction leaves the yaw open and AimYAxis keeps the one gOrientationAngles
        // holds, so without this the bottom, run after the face towards +X, could inherit its yaw
        // of 90.
        gOrientationAngles = EulerAngles{0, 0, 0};
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(ReadObj(kBox, "box", TakeNameBytes, &gHostSession.document, &warnings, &error)) << error;
        gHostSession.document.objects[0]->selectedFaces = {c.face};
        ASSERT_EQ(RunSimpleCommand(HostDocumentHandle()), 1) << c.name << ": the run completes";
        const EulerAngles rotation = gHostSession.document.objects[0]->rotation;
        EXPECT_FLOAT_EQ(rotation.yaw, c.expected.yaw) << c.name << ": yaw";
        EXPECT_FLOAT_EQ(rotation.pitch, c.expected.pitch) << c.name << ": pitch";
        EXPECT_FLOAT_EQ(rotation.roll, c.expected.roll) << c.name << ": roll";
    }
}

// Columns count from 1 and point at the word refused: in "v 1 x 0" the x is column 5. When
// something is missing, the column is where it should have stood: just past the end for "v 1 2"
// (6), at the # for "v 1 2 # 3" (7). Positive indices are checked against the whole file and
// negative ones against the vertices before their line, so "f -1 -2 -3" fails on -3 after two
// vertices even though a third follows.
TEST(ObjFiles, RefusesMalformedLinesSayingWhere) {
    struct Case {
        // A std::string and not a char pointer, since two cases contain a NUL and give their
        // length: 17 bytes for the two vertex lines and 4 for the UTF-16 start.
        std::string text;
        const char* message;  // the whole reason
    };
    // clang-format off
    const Case cases[] = {
        {"v 1 0 0\nv 1 x 0\n", "line 2, column 5: \"x\" is not a number"},
        {"v 1 0 0\nv 1 0.5.5 0\n", "line 2, column 5: \"0.5.5\" is not a number"},
        {"v 1 1e 0\n", "line 1, column 5: \"1e\" is not a number"},
        {"v 1 2 \\\n3\n", "line 1, column 7: \"\\\" is not a number (a line continued with \\ is not read: join the lines)"},
        {"v 1 2\n", "line 1, column 6: a vertex needs x, y and z"},
        {"v 1 2 # 3\n", "line 1, column 7: a vertex needs x, y and z"},
        {"v 1e39 0 0\n", "line 1, column 3: 1e39 is outside the 32-bit float range"},
        {"v 1 0.e949991 0\n",
         "line 1, column 5: \"0.e949991\" is not read as its value by the OBJ library: write it with a smaller exponent"},
        {"v 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 0\n",
         "line 4, column 7: \"0\" is not a face point (v, v/vt, v//vn or v/vt/vn, each counted from 1, or back from -1)"},
        {"v 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2/ 3\n",
         "line 4, column 5: \"2/\" is not a face point (v, v/vt, v//vn or v/vt/vn, each counted from 1, or back from -1)"},
        {"v 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3/1/1/1\n",
         "line 4, column 7: \"3/1/1/1\" is not a face point (v, v/vt, v//vn or v/vt/vn, each counted from 1, or back from -1)"},
        {"v 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3#\n",
         "line 4, column 7: \"3#\" is not a face point (v, v/vt, v//vn or v/vt/vn, each counted from 1, or back from -1)"},
        {"v 1 0 0\nv 2 0 0\nv 3 0 0\n\nf 1 2 9\nf 1 2 4\n", "line 5, column 7: vertex 9 out of range (3 vertices in the file)"},
        {"v 1 0 0\nv 2 0 0\nf -1 -2 -3\nv 3 0 0\n", "line 3, column 9: vertex -3 out of range (2 vertices before this line)"},
        {"v 1 0 0\nv 2 0 0\nf 1 99999999999999999999 2\n",
         "line 3, column 5: vertex 1000000000000 out of range (2 vertices in the file)"},
        {"v 1 0 0\nv 2 0 0\nf # 1 2\n", "line 3, column 3: a face needs a vertex"},
        {"v 1 0 0\nv 2 0 0\nl 1\n", "line 3, column 4: a line needs 2 vertices"},
        {"v 1 0 0\nv 2 0 0\np\n", "line 3, column 2: a point needs a vertex"},
        {"v 1 0 0\nv 2 0 0\nl 1 2 3\n", "line 3, column 7: vertex 3 out of range (2 vertices in the file)"},
        {"v 1 0 0\np -1 -2\n", "line 2, column 6: vertex -2 out of range (1 vertex before this line)"},
        {"v 1 0 0\no\n", "line 2, column 2: an object needs a name"},
        {"o \t\n", "line 1, column 2: an object needs a name"},
        {"v 1 0 0\r\nv 2 0 0\rv 3 0\n", "line 3, column 6: a vertex needs x, y and z"},
        {std::string("v 1 0 0\nv 2\0 0 0\n", 17), "line 2, column 4: a NUL character"},
        {std::string("\xFE\xFF\0v", 4), "line 1, column 1: UTF-16 text; save the file as UTF-8"},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostDocument document;
        // A successful read makes object 0 current, so a 7 that is still there shows the document
        // was not touched. ReadObj therefore may not store into it until the whole text has been
        // accepted.
        document.current = 7;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(ReadObj(c.text, "shape", AsciiOnly, &document, &warnings, &error)) << c.message;
        EXPECT_EQ(error, c.message) << "the reason";
        EXPECT_EQ(document.current, 7) << c.message << ": the document is left as it was";
        EXPECT_TRUE(warnings.empty()) << c.message << ": no warnings" << Joined(warnings);
    }
}

TEST(ObjFiles, ReadsAFileOfThePublicCorpus) {
    // A spider of 19 groups from Debian's assimp-testmodels, with texture
    // coordinates, normals, smoothing groups and a material library.
    const std::string path = "/usr/share/assimp/models/OBJ/spider.obj";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path << " is installed (scripts/setup.sh)";
    std::stringstream text;
    text << file.rdbuf();
    HostDocument document;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ReadSceneFile(path, text.str(), TakeNameBytes, &document, &warnings, &error)) << error;
    std::vector<std::string> names;
    size_t faces = 0;
    size_t vertices = 0;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        names.push_back(object->name);
        faces += object->faces.size();
        // Vertices are counted per object, and one shared by two groups would be counted twice;
        // the sum can equal the file's own count because the groups share none.
        vertices += object->vertices.size();
        for (const HostFaceList::Face face : object->faces) {
            ASSERT_EQ(face.size(), 3u) << object->name << ": the file's triangles";
            // The cast to size_t turns a negative index into a huge one, so this single comparison
            // checks both ends of the range.
            for (const int point : face) ASSERT_LT(size_t(point), object->vertices.size()) << object->name;
        }
    }
    ASSERT_EQ(names.size(), 19u) << "one object per group";
    EXPECT_EQ(names.front(), "HLeib01") << "the first group";
    EXPECT_EQ(names.back(), "Duplicate05") << "the last group";
    EXPECT_EQ(faces, 1368u) << "every face of the file";
    EXPECT_EQ(vertices, 762u) << "every vertex, each used by one group";
    const std::string said = Joined(warnings);
    for (const char* part : {"texture and normal indices of 1368 faces", "747 vn statements", "302 vt statements",
                             "169 s statements", "19 usemtl statements", "1 mtllib statement"}) {
        EXPECT_NE(said.find(part), std::string::npos) << "says it ignored " << part << ":" << said;
    }
    EXPECT_EQ(warnings.size(), 6u) << "nothing else is odd:" << said;
}

// Writes a document with ObjText, checks the text where host and OBJ differ, then reads it back.
// Two numberings are at play: the host counts points from 0 within an object, OBJ from 1 through
// the whole file, so the wedge's points 0 to 2, after the box's four vertices, are 5 to 7.
TEST(ObjFiles, WrittenDocumentsReadBack) {
    HostDocument document;
    document.objects.push_back(std::make_unique<HostObject>());
    // An empty slot between objects: it is left out of the file, so slots 2 and 3 read back as
    // objects 1 and 2.
    document.objects.push_back(nullptr);
    document.objects.push_back(std::make_unique<HostObject>());
    document.objects.push_back(std::make_unique<HostObject>());
    HostObject& box = *document.objects[0];
    box.name = "Box";
    box.translation = Point3{5.0f, 0.0f, 0.0f};  // vertices are in world space already: the frame has no part
    // Hard values for decimal text: 0.1 has no exact binary form, -0 has to keep its sign, and
    // 1e-30 and 3.4e38 lie far towards the two ends of a float's range.
    box.vertices = {{0.1f, -0.0f, 1e-30f}, {1.0f, 0.0f, 3.4e38f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    box.faces = {{0, 1, 2, 3}, {3, 2, 1}, {0, 2}};
    HostObject& wedge = *document.objects[2];
    // A line break would end the o statement and leave "second line" as a statement of its own, so
    // the writer has to make it a blank.
    wedge.name = "Wedge\nsecond line";
    wedge.depth = 1;
    wedge.vertices = {{2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}};
    wedge.faces = {{2, 1, 0}, {1}};
    // This object has no name; the writer gives it "object" and its slot number, 3, which counts
    // the empty slot.
    document.objects[3]->vertices = {{9.0f, 9.0f, 9.0f}, {8.0f, 9.0f, 9.0f}, {9.0f, 8.0f, 9.0f}};
    document.objects[3]->faces = {{0, 1, 2}};

    std::string text;
    std::string error;
    ASSERT_TRUE(ObjText(document, KeepNameBytes, &text, &error)) << error;
    EXPECT_EQ(text.substr(0, text.find('\n')), "# vossimer-host: 3 objects, vertices in world space") << text;
    // Box face {0, 1, 2, 3} becomes "1 4 3 2": add 1, keep the first point, turn the others round.
    // {3, 2, 1} becomes "4 2 3", and {0, 2} has nothing to turn round.
    EXPECT_NE(text.find("\nf 1 4 3 2\nf 4 2 3\nl 1 3\n"), std::string::npos)
        << "faces turned back to OBJ's winding from their first point; a face of two points is a line:\n"
        << text;
    // Wedge face {2, 1, 0} keeps its first point and turns the others, giving 2, 0, 1; adding 5
    // makes "7 5 6". The single point 1 becomes "p 6".
    EXPECT_NE(text.find("\nf 7 5 6\np 6\n"), std::string::npos)
        << "indices count across objects from 1; a face of one point is a point:\n"
        << text;
    HostDocument read;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadObj(text, "back", TakeNameBytes, &read, &warnings, &error)) << error << "\n" << text;
    ASSERT_EQ(read.objects.size(), 3u) << "the empty slot has no object:\n" << text;
    EXPECT_EQ(read.objects[0]->name, "Box") << "name";
    EXPECT_EQ(read.objects[1]->name, "Wedge second line") << "a name on one line";
    EXPECT_EQ(read.objects[2]->name, "object3") << "an unnamed object takes its slot's name";
    for (size_t i = 0; i < box.vertices.size(); ++i) {
        const Point3 a = box.vertices[i], b = read.objects[0]->vertices[i];
        // -0 equals 0 under ==, so the sign of y is compared too; vertex 0 has its -0 there.
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && std::signbit(a.y) == std::signbit(b.y))
            << "vertex " << i << " reads back bit for bit";
    }
    std::vector<std::vector<int>> faces;
    for (const HostFaceList::Face face : read.objects[0]->faces) faces.emplace_back(face.begin(), face.end());
    EXPECT_EQ(faces, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {3, 2, 1}, {0, 2}})) << "the faces as they were";
    EXPECT_EQ(read.objects[1]->faces[0][0], 2) << "the wedge's own indices";
    EXPECT_EQ(read.objects[1]->faces[1][0], 1) << "the wedge's point";
    EXPECT_TRUE(warnings.empty()) << Joined(warnings);
}

// What of `document` an OBJ file keeps: each object's name as the reader
// gives it back, its vertices and its faces of one point or more.
struct ObjContent {
    std::vector<std::string> names;
    std::vector<std::vector<Point3>> vertices;
    std::vector<std::vector<std::vector<int>>> faces;
};

// Run on both the document written and the one read back, so that their lists line up by position.
// Names are taken as they stand; the caller compares them with its own table because writing may
// change them.
ObjContent ContentOf(const HostDocument& document) {
    ObjContent content;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        // Empty slots are not written, so skipping them here keeps object i the same on both
        // sides.
        if (!object) continue;
        content.names.push_back(object->name);
        content.vertices.push_back(object->vertices);
        // Added before the loop, so an object without faces still has its entry and those after it
        // don't shift.
        content.faces.emplace_back();
        for (const HostFaceList::Face face : object->faces) {
            // A face of no points does not reach the file, so [[0, 1, 2], [], [2]] counts as two
            // faces here.
            if (face.size() > 0) content.faces.back().emplace_back(face.begin(), face.end());
        }
    }
    return content;
}

// A document of the scene file {"objects": `objects`}; false, with the reason, when the text is refused.
::testing::AssertionResult ReadObjects(const std::string& objects, HostDocument* document) {
    std::vector<std::string> warnings;
    std::string error;
    if (ReadScene(R"({"objects": )" + objects + "}", TakeNameBytes, document, &warnings, &error)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the scene reads: " << error;
}

bool SameBits(const std::vector<Point3>& a, const std::vector<Point3>& b) {
    // Sizes come first, so memcmp stays inside both buffers. Empty lists are settled without it,
    // because data() may be null then. Comparing bytes tells -0 from 0, which == would not.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// Takes each scene from JSON through ObjText and ReadObj and compares the content at both ends.
// The order of the faces is checked along with their points, so f, l and p statements have to be
// mixed in the file just as faces of three or more, two and one points are mixed in the object.
// Even [0, 0], a line from a vertex to itself, has to come back.
TEST(ObjFiles, DocumentsMadeInJsonKeepEveryFaceAndObjectThroughObj) {
    struct Case {
        const char* name;
        const char* scene;               // the objects of a scene file
        std::vector<std::string> names;  // as they read back: one line, without blanks around them, never empty
    };
    // clang-format off
    const Case cases[] = {
        {"faces of one and two points among others, which keep their numbers",
         R"([{"name": "Mixed", "vertices": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]],
              "faces": [[1], [0, 1, 2], [3, 0], [2, 3], [0, 1, 2, 3], [3]]}])", {"Mixed"}},
        {"objects of vertices only stay apart", R"([{"name": "Cloud", "vertices": [[1, 2, 3], [4, 5, 6]]},
              {"name": "Pivot", "vertices": [[-0.0, 1e-45, 3.4028235e38]]}])", {"Cloud", "Pivot"}},
        {"empty objects, an empty slot and an empty face",
         R"([{"name": "Empty"}, null, {"name": "Tri", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
              "faces": [[0, 1, 2], [], [2]]}, {"name": "Last"}])", {"Empty", "Tri", "Last"}},
        {"vertices no face uses, before, between and after those that are",
         R"([{"name": "Sparse", "vertices": [[9, 9, 9], [0, 0, 0], [8, 8, 8], [1, 0, 0], [0, 1, 0], [7, 7, 7]],
              "faces": [[1, 3, 4]]}, {"name": "Shared", "vertices": [[0, 0, 0], [1, 0, 0]], "faces": [[0, 1]]}])",
         {"Sparse", "Shared"}},
        {"names with blanks and lines; an unnamed object", R"([{"name": "two\nlines", "vertices": [[1, 1, 1]]},
              {"name": "  padded\t", "faces": []}, {"vertices": [[2, 2, 2]], "faces": [[0], [0, 0]]}])",
         {"two lines", "padded", "object2"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostDocument document;
        ASSERT_TRUE(ReadObjects(c.scene, &document)) << c.name;
        std::vector<std::string> warnings;
        std::string error;
        std::string text;
        ASSERT_TRUE(ObjText(document, KeepNameBytes, &text, &error)) << c.name << ": " << error;
        HostDocument read;
        ASSERT_TRUE(ReadObj(text, "back", TakeNameBytes, &read, &warnings, &error)) << c.name << ": " << error << "\n"
                                                                                    << text;
        EXPECT_TRUE(warnings.empty()) << c.name << ":" << Joined(warnings);
        const ObjContent written = ContentOf(document), back = ContentOf(read);
        ASSERT_EQ(back.names.size(), written.names.size()) << c.name << ": every object\n" << text;
        for (size_t i = 0; i < written.names.size(); ++i) {
            // Compared by bits, since the "Pivot" vertex has a -0, the smallest float above zero
            // (1e-45) and the largest finite one (3.4028235e38).
            EXPECT_TRUE(SameBits(back.vertices[i], written.vertices[i])) << c.name << ": objects[" << i << "].vertices\n"
                                                                         << text;
            EXPECT_EQ(back.faces[i], written.faces[i]) << c.name << ": objects[" << i << "].faces\n" << text;
        }
        // Compared with the table and not with the names written, which differ: "two\nlines" comes
        // back with a blank, "padded" without the blanks and tab around it, and the unnamed object
        // in slot 2 as "object2".
        EXPECT_EQ(back.names, c.names) << c.name << ": the names, as an o statement holds them";
    }
}

// JSON has no number for these values, so the scenes give them as the strings "NaN", "Infinity"
// and "-Infinity". The message counts empty slots (the object after the null is objects[2]), cuts
// a long name and ends it with three dots, and shows a control character as ?.
TEST(ObjFiles, RefusesToWriteACoordinateThatIsNotFiniteNamingItsObjectAndVertex) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {R"([{"name": "Box", "vertices": [[0, 0, 0]]}, null, {"name": "Cloud", "vertices": [[0, 0, 0], [1, "NaN", 2]]}])",
         "objects[2] \"Cloud\", vertices[1]: y is NaN, which OBJ has no form for: make it finite or save the scene as JSON"},
        {R"([{"name": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u00e9z", "vertices": [[0, 0, 0], [0, "Infinity", 0]]}])",
         "objects[0] \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\", vertices[1]: y is Infinity, which OBJ has no form for: make it "
         "finite or save the scene as JSON"},
        {R"([{"name": "a\u0007b", "vertices": [[0, 0, "-Infinity"]]}])",
         "objects[0] \"a?b\", vertices[0]: z is -Infinity, which OBJ has no form for: make it finite or save the scene as JSON"},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostDocument document;
        ASSERT_TRUE(ReadObjects(c.scene, &document)) << c.message;
        std::string error;
        // A marker, so the last check can tell that a refusal leaves the caller's text alone
        // instead of handing back the part written so far.
        std::string text = "as it was";
        EXPECT_FALSE(ObjText(document, KeepNameBytes, &text, &error)) << c.message;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(text, "as it was") << c.message << ": no text";
    }
}

// ObjLosses names what saving as OBJ would drop, as one phrase: no loss gives "", two are joined
// by "and", more by commas with "and" before the last. What the reader restores by itself is no
// loss. With [null, Box] and current 1, the box becomes object 0 and current again, so just the
// empty slot is named; with [Box, Lid] and current 1, Lid would no longer be the current object.
TEST(ObjFiles, SaysWhatAnObjFileWouldNotKeep) {
    struct Case {
        const char* scene;
        const char* lost;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"current": 0, "objects": [{"name": "Box", "faces": [[0, 1, 2]], "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]}]})", ""},
        {R"({"current": 0, "objects": [{"name": "Box", "rotation": [0, 90, 0]}]})", "the frames"},
        {R"({"current": 0, "objects": [{"name": "Box", "scaling": [1, 1, -1]}, {"name": "Lid", "depth": 1}]})",
         "the frames and the hierarchy"},
        {R"({"current": 1, "objects": [{"name": "Box", "vertices": [[0, 0, 0]], "select": {"vertices": [0]}}, {"name": "Lid"}]})",
         "the selection and the current object"},
        {R"({"current": -1, "objects": [{"name": "Box", "translation": [0, 0, 1e-45], "faces": [[]]}, {"name": " Lid"}, null]})",
         "the frames, the current object, the faces without points, the names as they are and the empty slots"},
        {R"({"current": 1, "objects": [null, {"name": "Box"}]})", "the empty slots"},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostDocument document;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(ReadScene(c.scene, TakeNameBytes, &document, &warnings, &error)) << c.scene << ": " << error;
        // In the fifth case a translation of 1e-45 is enough to name the frames: what counts is
        // that a value differs from the default, not by how much.
        EXPECT_EQ(ObjLosses(document, KeepNameBytes), c.lost) << c.scene;
    }
    // The Japanese window names them in its own words, joined as Japanese joins them.
    HostDocument document;
    std::vector<std::string> warnings;
    std::string error;
    // Uses the fifth case, the one with five losses, so the Japanese joining is seen on a long
    // list; moving that case in the table breaks this check.
    ASSERT_TRUE(ReadScene(cases[4].scene, TakeNameBytes, &document, &warnings, &error)) << error;
    EXPECT_EQ(ObjLosses(document, KeepNameBytes, *kHostWordsJa.objLoss),
              "ローカル座標、カレントオブジェクト、点のない面、そのままの名前と空のスロット");
}

TEST(ObjFiles, PathsChooseTheReader) {
    EXPECT_TRUE(IsObjPath("C:\\models\\Spider.OBJ")) << "any case";
    EXPECT_FALSE(IsObjPath("examples/cube.json")) << "a scene file";
    EXPECT_FALSE(IsObjPath("obj")) << "no extension";
    // Cuts at the last dot after the last slash of either kind, so the dot in "spider.v2" stays.
    EXPECT_EQ(ObjDefaultName("C:\\models\\spider.v2.obj"), "spider.v2") << "folder and extension dropped";
    EXPECT_EQ(ObjDefaultName("models/cube.obj"), "cube") << "either slash";
    HostDocument document;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_TRUE(ReadSceneFile("scene.OBJ", "v 1 0 0\n", TakeNameBytes, &document, &warnings, &error)) << "OBJ text: " << error;
    EXPECT_EQ(document.objects.size(), 1u) << "one object of one vertex";
    // The reader is chosen by the path, not by the text: under a .json name this OBJ line is read
    // as a scene file and refused.
    EXPECT_FALSE(ReadSceneFile("scene.json", "v 1 0 0\n", TakeNameBytes, &document, &warnings, &error))
        << "the same text as a scene file";
}

}  // namespace
