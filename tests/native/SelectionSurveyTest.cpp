// The selection survey over small documents in the host model: scan order,
// counts, samples and centre of gravity, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/SelectionSurvey.h"
#include "tests/native/NativeHost.h"

namespace {

const Point3 kZero = {0, 0, 0};
// A square in the plane z = 0 and a triangle in the plane z = 4.
const std::vector<Point3> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
const std::vector<Point3> kTriangle = {{0, 0, 4}, {3, 0, 4}, {0, 3, 4}};

// An object holding the given vertices and faces.
HostObject* AddMesh(const std::vector<Point3>& vertices, const std::vector<std::vector<int>>& faces) {
    // The indices aren't checked here, which lets cases below build faces that name a missing or
    // negative vertex.
    HostObject* object = AddObject("mesh");
    object->vertices = vertices;
    object->faces = faces;
    return object;
}

// The square as face 0 of its own object.
HostObject* AddSquare() { return AddMesh(kSquare, {{0, 1, 2, 3}}); }

// The triangle (vertices 0..2, face 0) and the square (vertices 3..6, face 1).
HostObject* AddTriangleAndSquare() {
    // The square's indices are shifted by three, past the triangle's vertices. With the larger
    // face last, its four corners must replace all of the triangle's samples.
    return AddMesh({kTriangle[0], kTriangle[1], kTriangle[2], kSquare[0], kSquare[1], kSquare[2], kSquare[3]},
                   {{0, 1, 2}, {3, 4, 5, 6}});
}

// The square (vertices 0..3, face 0) and the triangle (vertices 4..6, face 1).
HostObject* AddSquareAndTriangle() {
    // The reverse order puts the three-point face last, so a fourth index left over from the
    // square would show up in P3.
    return AddMesh({kSquare[0], kSquare[1], kSquare[2], kSquare[3], kTriangle[0], kTriangle[1], kTriangle[2]},
                   {{0, 1, 2, 3}, {4, 5, 6}});
}

// A regular-ish pentagon: five points, so the face overflows four entries.
const std::vector<Point3> kPentagon = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}};

// A square with a square hole joined to it by a seam from corner 0 to hole
// corner 4 and back: ten points on eight vertices, 0 and 4 named twice.
const std::vector<Point3> kSeamSquare = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                         {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
// Edge e joins point e to the next, and the last edge returns to point 0. Edge 4 therefore runs
// from vertex 0 to vertex 4, and edge 9 from vertex 4 back to vertex 0.
HostObject* AddSeamSquare() { return AddMesh(kSeamSquare, {{0, 1, 2, 3, 0, 4, 7, 6, 5, 4}}); }

// What one survey must find.
struct SurveyCase {
    const char* name;  // the selection
    void (*build)();   // fills the host's document
    // The object count includes empty slots and objects without vertices. The point count is the
    // number of positions summed, so a vertex met through several selections counts several times.
    int objectCount, faceCount, lineCount, vertexCount, pointCount;
    Point3 pointSum;
    Point3 centroid;
    // P0 to P3 in order. What lands in them depends on the kind of selection and the scan order,
    // and entries nothing has set stay at zero.
    Point3 samples[4];
};

// Copying the bytes reads the representation without breaking the aliasing rules, as a pointer
// cast would.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string Text(Point3 p) {
    char text[64];
    // Nine significant digits tell any two different finite floats apart, so a mismatch in the
    // last bit is visible in the message.
    std::snprintf(text, sizeof text, "(%.9g %.9g %.9g)", p.x, p.y, p.z);
    return text;
}

// Stricter than ==, which takes 0 and -0 as equal; here a wrong sign on a zero fails.
bool SameBits(Point3 a, Point3 b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z); }

Point3 Sum(const std::vector<Point3>& points) {
    Point3 s = kZero;
    // Adds in float and in list order, rounding at each step. Since results are compared bit for
    // bit, points whose sums round must be listed in the order the survey meets them.
    for (const Point3& p : points) s = Point3{s.x + p.x, s.y + p.y, s.z + p.z};
    return s;
}

Point3 Mean(Point3 sum, int count) {
    // Divides in double and rounds to float once at the end, so 17 over 10 gives the float nearest
    // 1.7. The count must not be 0; cases without points state kZero instead.
    return Point3{float(double(sum.x) / count), float(double(sum.y) / count), float(double(sum.z) / count)};
}

class Survey : public ::testing::Test {
protected:
    // Runs once per test, not once per case, so the tests that loop over cases reset the host
    // again themselves.
    void SetUp() override {
        BindNativeHost();
        ResetNativeHost();
    }
};

// Uses checks that don't stop the test, so one run shows every field in which a case differs. The
// result is read from the global survey, so this must be called before another survey overwrites
// it.
void ExpectSurvey(const SurveyCase& c, Point3 returned) {
    const SelectionSurvey& s = gSelectionSurvey;
    EXPECT_EQ(s.objectCount, c.objectCount) << c.name << ": objectCount";
    EXPECT_EQ(s.faceCount, c.faceCount) << c.name << ": faceCount";
    EXPECT_EQ(s.lineCount, c.lineCount) << c.name << ": lineCount";
    EXPECT_EQ(s.vertexCount, c.vertexCount) << c.name << ": vertexCount";
    EXPECT_EQ(s.pointCount, c.pointCount) << c.name << ": pointCount";
    EXPECT_TRUE(SameBits(s.pointSum, c.pointSum))
        << c.name << ": pointSum " << Text(s.pointSum) << ", expected " << Text(c.pointSum);
    EXPECT_TRUE(SameBits(s.centroid, c.centroid))
        << c.name << ": centroid " << Text(s.centroid) << ", expected " << Text(c.centroid);
    EXPECT_TRUE(SameBits(returned, c.centroid)) << c.name << ": SurveySelection returns the centroid";
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBits(s.samples[i], c.samples[i]))
            << c.name << ": P" << i << " " << Text(s.samples[i]) << ", expected " << Text(c.samples[i]);
    }
    EXPECT_TRUE(gHostSession.errors.empty())
        << c.name << ": no host call refused, first: " << (gHostSession.errors.empty() ? "" : gHostSession.errors[0]);
}

// These sums are computed at start-up in the order they are written, so the vertex lists they read
// must stay above them, and the case table below them.
const Point3 kSquareSum = Sum(kSquare);  // (4, 4, 0)
// The triangle gives (3, 3, 12) and the square (4, 4, 0). These small whole numbers add exactly in
// either order, so the case with the square first can share the sum.
const Point3 kBothSum = Sum({kTriangle[0], kTriangle[1], kTriangle[2], kSquare[0], kSquare[1], kSquare[2], kSquare[3]});  // (7, 7, 12)
// Each line adds both its ends, so the corners shared by neighbouring lines appear twice: (8, 6,
// 0) over six points, not (4, 4, 0) over four.
const Point3 kThreeLinesSum = Sum({kSquare[0], kSquare[1], kSquare[1], kSquare[2], kSquare[2], kSquare[3]});
// The fractions are halves and quarters, which floats hold exactly, so the sums in the table can
// be written by hand: V0 + V1 + V2 is (4, -1, 12.5).
const Point3 kV0 = {1, 2, 3}, kV1 = {-4, 5, 0.5f}, kV2 = {7, -8, 9}, kV3 = {0.25f, 0, -1};
const Point3 kOff = {9, 9, 9};  // a vertex on no face

// clang-format off
const SurveyCase kCases[] = {
    {"empty document", [] {}, 0, 0, 0, 0, 0, kZero, kZero, {kZero, kZero, kZero, kZero}},
    {"nothing selected", [] { AddSquare(); }, 1, 0, 0, 0, 0, kZero, kZero, {kZero, kZero, kZero, kZero}},
    {"one quadrilateral face", [] { AddSquare()->selectedFaces = {0}; },
     1, 1, 0, 0, 4, kSquareSum, {1, 1, 0}, {kSquare[0], kSquare[1], kSquare[2], kSquare[3]}},
    {"one quadrilateral face whose edges are reported as lines too",
     [] {
         HostObject* o = AddSquare();
         o->selectedFaces = {0};
         // All four edges have ends among the samples the face has just set, so none is added: the
         // line count stays 0 and the point count 4.
         o->selectedLines = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
     },
     1, 1, 0, 0, 4, kSquareSum, {1, 1, 0}, {kSquare[0], kSquare[1], kSquare[2], kSquare[3]}},
    {"a triangle then a quadrilateral: the later face's samples", [] { AddTriangleAndSquare()->selectedFaces = {0, 1}; },
     1, 2, 0, 0, 7, kBothSum, Mean(kBothSum, 7), {kSquare[0], kSquare[1], kSquare[2], kSquare[3]}},
    {"a quadrilateral then a triangle: P3 repeats the triangle's last point, not the stale fourth index",
     [] { AddSquareAndTriangle()->selectedFaces = {0, 1}; },
     1, 2, 0, 0, 7, kBothSum, Mean(kBothSum, 7), {kTriangle[0], kTriangle[1], kTriangle[2], kTriangle[2]}},
    {"a selected face of two points: both summed, P2 and P3 repeat its last point",
     [] { AddMesh(kSquare, {{1, 3}})->selectedFaces = {0}; },
     1, 1, 0, 0, 2, {2, 2, 0}, {1, 1, 0}, {kSquare[1], kSquare[3], kSquare[3], kSquare[3]}},
    {"a selected pentagon: five points counted and summed, P0..P3 its first four",
     [] { AddMesh(kPentagon, {{0, 1, 2, 3, 4}})->selectedFaces = {0}; },
     1, 1, 0, 0, 5, {10, 11, 0}, Mean({10, 11, 0}, 5), {kPentagon[0], kPentagon[1], kPentagon[2], kPentagon[3]}},
    {"the pentagon's closing edge alone: point 4 to point 0, read past four entries",
     [] { AddMesh(kPentagon, {{0, 1, 2, 3, 4}})->selectedLines = {{0, 4}}; },
     1, 0, 1, 0, 2, {-1, 3, 0}, {-0.5f, 1.5f, 0}, {kPentagon[4], kPentagon[0], kZero, kZero}},
    {"a selected seam polygon: ten points on eight vertices counted and summed, P0..P3 its first four",
     [] { AddSeamSquare()->selectedFaces = {0}; },
     1, 1, 0, 0, 10, {17, 17, 0}, Mean({17, 17, 0}, 10), {kSeamSquare[0], kSeamSquare[1], kSeamSquare[2], kSeamSquare[3]}},
    {"the selected seam polygon with every edge reported too: the hole's four edges, clear of the samples, are added",
     [] {
         HostObject* o = AddSeamSquare();
         o->selectedFaces = {0};
         // The samples are vertices 0 to 3, so the edges along the outline and the seam touch one
         // and are left out. Edges 5 to 8 join hole corners alone and add 8 points with the sum
         // (16, 16, 0), which makes 18 points and (33, 33, 0). The line count still stays 0.
         for (int e = 0; e < 10; ++e) o->selectedLines.edit().insert({0, e});
     },
     1, 1, 0, 0, 18, {33, 33, 0}, Mean({33, 33, 0}, 18), {kSeamSquare[0], kSeamSquare[1], kSeamSquare[2], kSeamSquare[3]}},
    {"the seam polygon's seam, point 4 to point 5: corner 0 to hole corner 4",
     [] { AddSeamSquare()->selectedLines = {{0, 4}}; },
     1, 0, 1, 0, 2, {1, 1, 0}, {0.5f, 0.5f, 0}, {kSeamSquare[0], kSeamSquare[4], kZero, kZero}},
    {"the seam polygon's closing edge, point 9 to point 0: back along the seam",
     [] { AddSeamSquare()->selectedLines = {{0, 9}}; },
     1, 0, 1, 0, 2, {1, 1, 0}, {0.5f, 0.5f, 0}, {kSeamSquare[4], kSeamSquare[0], kZero, kZero}},
    {"the two vertices the seam polygon names twice",
     [] { AddSeamSquare()->selectedVertices = {0, 4}; },
     1, 0, 0, 2, 2, {1, 1, 0}, {0.5f, 0.5f, 0}, {kSeamSquare[4], kSeamSquare[0], kSeamSquare[4], kZero}},
    {"a selected face of no points after a line: counted, samples unchanged",
     [] {
         HostObject* o = AddMesh(kSquare, {{0, 1, 2, 3}, {}});
         // Edge 1 of face 0 is met before face 1 and sets P0 and P1 to corners 1 and 2. The
         // pointless face then raises the face count but neither the sum nor the point count.
         o->selectedLines = {{0, 1}};
         o->selectedFaces = {1};
     },
     1, 1, 1, 0, 2, {4, 2, 0}, {2, 1, 0}, {kSquare[1], kSquare[2], kZero, kZero}},
    {"one line, the last edge joining the first point", [] { AddSquare()->selectedLines = {{0, 3}}; },
     1, 0, 1, 0, 2, {0, 2, 0}, {0, 1, 0}, {kSquare[3], kSquare[0], kZero, kZero}},
    {"three lines: P2 and P3 hold the third", [] { AddSquare()->selectedLines = {{0, 0}, {0, 1}, {0, 2}}; },
     1, 0, 3, 0, 6, kThreeLinesSum, Mean(kThreeLinesSum, 6), {kSquare[0], kSquare[1], kSquare[2], kSquare[3]}},
    {"an edge two faces share, reported on both: met once per face, as two lines",
     [] { AddMesh(kSquare, {{0, 1, 2}, {2, 1, 3}})->selectedLines = {{0, 1}, {1, 0}}; },
     1, 0, 2, 0, 4, {8, 4, 0}, {2, 1, 0}, {kSquare[1], kSquare[2], kSquare[2], kSquare[1]}},
    {"a line after a selected face: counted when both ends differ from the samples",
     [] {
         HostObject* o = AddMesh({kSquare[0], kSquare[1], kSquare[2], kSquare[3], kOff, kV0}, {{0, 1, 2, 3}, {4, 5, 0}});
         o->selectedFaces = {0};
         // Edge 0 joins vertices 4 and 5, both clear of the samples, and adds (10, 11, 12) to the
         // square's (4, 4, 0). Edge 2 starts at vertex 0, which is P0, and is left out. Hence six
         // points, not eight.
         o->selectedLines = {{1, 0}, {1, 2}};
     },
     1, 1, 0, 0, 6, {14, 15, 12}, Mean({14, 15, 12}, 6), {kSquare[0], kSquare[1], kSquare[2], kSquare[3]}},
    {"one vertex: P0 and P1 at it", [] {
         HostObject* o = AddMesh({kV0}, {});
         o->selectedVertices = {0};
     },
     1, 0, 0, 1, 1, kV0, kV0, {kV0, kV0, kZero, kZero}},
    {"three vertices V0, V1, V2: samples (V2, V0, V1)", [] { AddMesh({kV0, kV1, kV2}, {})->selectedVertices = {0, 1, 2}; },
     1, 0, 0, 3, 3, {4, -1, 12.5f}, Mean({4, -1, 12.5f}, 3), {kV2, kV0, kV1, kZero}},
    {"four vertices: P3 stays (0, 0, 0)", [] { AddMesh({kV0, kV1, kV2, kV3}, {})->selectedVertices = {0, 1, 2, 3}; },
     1, 0, 0, 4, 4, {4.25f, -1, 11.5f}, Mean({4.25f, -1, 11.5f}, 4), {kV3, kV0, kV1, kZero}},
    {"a vertex on a selected face: still counted, vertexCount 1 sets P1",
     [] {
         HostObject* o = AddSquare();
         o->selectedFaces = {0};
         // Corner 2 is summed a second time, giving (6, 6, 0) over five points. It replaces P1,
         // while P0 keeps the face's first corner.
         o->selectedVertices = {2};
     },
     1, 1, 0, 1, 5, {6, 6, 0}, Mean({6, 6, 0}, 5), {kSquare[0], kSquare[2], kSquare[2], kSquare[3]}},
    {"a vertex off a selected face: vertexCount goes up twice",
     [] {
         HostObject* o = AddMesh({kSquare[0], kSquare[1], kSquare[2], kSquare[3], kOff}, {{0, 1, 2, 3}});
         o->selectedFaces = {0};
         // The vertex matches none of the face's samples and ends up in P0 and P2. It is still
         // summed once: (4, 4, 0) plus (9, 9, 9) over five points.
         o->selectedVertices = {4};
     },
     1, 1, 0, 2, 5, {13, 13, 9}, Mean({13, 13, 9}, 5), {kOff, kSquare[1], kOff, kSquare[3]}},
    {"a line in object 0, a vertex in object 1: P0 = A, P1 = P2 = the vertex",
     [] {
         AddSquare()->selectedLines = {{0, 0}};
         // The line first sets P0 and P1 to its ends A and B. The vertex in the later object then
         // takes P1 and P2, so B is summed but is no longer a sample.
         AddMesh({kV0}, {})->selectedVertices = {0};
     },
     2, 0, 1, 1, 3, {3, 2, 3}, Mean({3, 2, 3}, 3), {kSquare[0], kV0, kV0, kZero}},
    {"a vertex in object 0, a line in object 1: P0 = A, P1 = B, P2 = (0, 0, 0)",
     [] {
         AddMesh({kV0}, {})->selectedVertices = {0};
         // With the objects swapped, the line comes last and overwrites both samples the vertex
         // had set. The counts and the sum match the case above, so the samples alone show the
         // scan order.
         AddSquare()->selectedLines = {{0, 0}};
     },
     2, 0, 1, 1, 3, {3, 2, 3}, Mean({3, 2, 3}, 3), {kSquare[0], kSquare[1], kZero, kZero}},
    {"an empty slot and an object without vertices are skipped",
     [] {
         AddEmptySlot();
         HostObject* bare = AddObject("bare");
         bare->faces = {{0, 1, 2}};
         // This selection must add nothing: the object has no vertices for the face to name. Both
         // skipped slots still count, which is why the object count is 3.
         bare->selectedFaces = {0};
         AddMesh({kV1}, {})->selectedVertices = {0};
     },
     3, 0, 0, 1, 1, kV1, kV1, {kV1, kV1, kZero, kZero}},
    {"a selected face naming a vertex its object lacks is not counted",
     [] { AddMesh(kSquare, {{0, 1, 7}})->selectedFaces = {0}; },
     1, 0, 0, 0, 0, kZero, kZero, {kZero, kZero, kZero, kZero}},
    {"a selected face with a negative index is not counted, a sound face after it is",
     [] { AddMesh(kSquare, {{0, -1, 2, 3}, {0, 1, 2, 3}})->selectedFaces = {0, 1}; },
     1, 1, 0, 0, 4, kSquareSum, {1, 1, 0}, {kSquare[0], kSquare[1], kSquare[2], kSquare[3]}},
    {"a line with an end outside the object is skipped, a sound line of the same face is taken",
     [] { AddMesh(kSquare, {{0, 9, 2}})->selectedLines = {{0, 0}, {0, 2}}; },
     1, 0, 1, 0, 2, {2, 2, 0}, {1, 1, 0}, {kSquare[2], kSquare[0], kZero, kZero}},
};
// clang-format on

TEST_F(Survey, CountsSamplesAndCentroidFollowTheScan) {
    for (const SurveyCase& c : kCases) {
        // Clears the previous case's objects and recorded errors, which would otherwise count
        // towards this one.
        ResetNativeHost();
        c.build();
        const Point3 centroid = SurveySelection(HostDocumentHandle());
        ExpectSurvey(c, centroid);
    }
}

TEST_F(Survey, ASecondSurveyStartsFromZero) {
    HostObject* o = AddSquare();
    o->selectedFaces = {0};
    o->selectedVertices = {0, 1};
    SurveySelection(HostDocumentHandle());
    // The first survey met six points, four from the face and two vertices. Anything it left in
    // the counts, the sum or the samples would show in the second, which must find a single point.
    o->selectedFaces.edit().clear();
    o->selectedVertices = {3};
    const Point3 centroid = SurveySelection(HostDocumentHandle());
    // The build entry is null because this case isn't built from the table; the check reads only
    // the expected values.
    const SurveyCase single = {"the second survey sees only vertex 3", nullptr, 1, 0, 0, 1, 1, kSquare[3], kSquare[3],
                               {kSquare[3], kSquare[3], kZero, kZero}};
    ExpectSurvey(single, centroid);
}

TEST_F(Survey, ReadsOnlyWhatIsSelectedAndChangesNothing) {
    HostObject* o = AddSquareAndTriangle();
    o->selectedFaces = {1};
    // Vertex 6 is also the triangle's last point, so its position is read once for the face and
    // once for the vertex, making the four reads expected below.
    o->selectedVertices = {6};
    const std::string before = DocumentSnapshot();
    SurveySelection(HostDocumentHandle());
    EXPECT_EQ(DocumentSnapshot(), before) << "the survey writes nothing";
    EXPECT_EQ(CountCalls("MQDoc_IsSelectFace"), 2) << "one face query per face";
    // Four edges of the square and three of the triangle: the selected face's edges are asked
    // about as well.
    EXPECT_EQ(CountCalls("MQDoc_IsSelectLine"), 7) << "one line query per face edge";
    EXPECT_EQ(CountCalls("MQDoc_IsSelectVertex"), 7) << "one vertex query per vertex";
    EXPECT_EQ(CountCalls("MQObj_GetVertex"), 4) << "positions only of the triangle's three points and the vertex";
    // The square is neither selected nor has a selected edge, so its indices are never needed.
    EXPECT_EQ(CountCalls("MQObj_GetFacePointArray"), 1) << "indices fetched only for the selected face";
    EXPECT_TRUE(gHostSession.errors.empty()) << "no host call refused";
}

// What a lying host reports for face 0's point count. Read by
// ReportAbsurdPointCount.
int gReportedPointCount;

// Stands in for the host's function in the table, so its signature and calling convention must
// match. It gives the same count for any object and face.
int VOSSIMER_CALL ReportAbsurdPointCount(ObjectHandle, int) { return gReportedPointCount; }

// A polygon of n points around the origin, face 0 of its own object.
HostObject* AddPolygon(int n) {
    std::vector<Point3> points;
    std::vector<int> face;
    for (int i = 0; i < n; ++i) {
        // Spreads the points evenly over a full turn. Even with 20 000 of them the positions stay
        // distinct as floats, which matters because edges are compared with the samples by
        // position.
        const double angle = 6.283185307179586 * i / n;
        points.push_back(Point3{float(std::cos(angle)), float(std::sin(angle)), 0.0f});
        face.push_back(i);
    }
    return AddMesh(points, {face});
}

TEST_F(Survey, ReadsAFacesPointsOnceAndSkipsOnlyACountTheBufferCannotHold) {
    struct Case {
        const char* name;
        int points;    // of the polygon
        int reported;  // what the host reports as its point count, 0 for the truth
        bool faceSelected;
        // One fetch must serve both the face and its edges; a count above the buffer's size must
        // lead to no fetch at all.
        int fetches;      // MQObj_GetFacePointArray calls
        int lineQueries;  // MQDoc_IsSelectLine calls
        // For the 20 000-point face, five edges touch the four samples: the closing edge and edges
        // 0 to 3. The other 19 995 add two points apiece, so 20 000 + 39 990 makes 59 990. In the
        // pentagon all five edges touch a sample, so its count stays 5.
        int faceCount, pointCount;
    };
    // clang-format off
    const Case cases[] = {
        {"a selected pentagon with every edge selected", 5, 0, true, 1, 5, 1, 5},
        {"a pentagon with only its edges selected", 5, 0, false, 1, 5, 0, 10},
        {"a selected face of 20 000 points with every edge selected", 20000, 0, true, 1, 20000, 1, 59990},
        // The host writes five indices: the sixth names no vertex, whatever
        // an earlier face left in the buffer, so the face is broken and only
        // its edges 0 to 3 are sound.
        {"a face claiming one point more than the host gives", 5, 6, true, 1, 6, 0, 8},
        {"a selected face claiming one point more than the buffer holds", 5, kMaxFacePoints + 1, true, 0, 0, 0, 0},
        {"a selected face claiming 2^31 - 1 points", 5, 2147483647, true, 0, 0, 0, 0},
        {"an unselected face claiming 2^31 - 1 points", 5, 2147483647, false, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        HostObject* o = AddPolygon(c.points);
        if (c.faceSelected) o->selectedFaces = {0};
        // Goes by the polygon's real size, not the reported one, so with a claim of six points
        // edge 5 is asked about but isn't selected.
        for (int e = 0; e < c.points; ++e) o->selectedLines.edit().insert({0, e});
        const MQObj_GetFacePointCountFunction bound = gHostApi.MQObj_GetFacePointCount;
        gReportedPointCount = c.reported;
        if (c.reported) gHostApi.MQObj_GetFacePointCount = ReportAbsurdPointCount;
        SurveySelection(HostDocumentHandle());
        // Put back before the checks, so that the next case starts with the host's own function.
        gHostApi.MQObj_GetFacePointCount = bound;
        EXPECT_EQ(CountCalls("MQObj_GetFacePointArray"), c.fetches) << "point arrays fetched";
        EXPECT_EQ(CountCalls("MQDoc_IsSelectLine"), c.lineQueries) << "line queries";
        EXPECT_EQ(gSelectionSurvey.faceCount, c.faceCount) << "faceCount";
        EXPECT_EQ(gSelectionSurvey.pointCount, c.pointCount) << "pointCount";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no host call refused";
    }
}

// The host's own point count, and the object whose faces a lying host
// reports with one point more. Read by ReportOneMorePoint.
MQObj_GetFacePointCountFunction gTruePointCount;
ObjectHandle gInflatedObject;

// Passes the question on to the host's function and adds one for the chosen object alone, so the
// seam polygon keeps its true ten points.
int VOSSIMER_CALL ReportOneMorePoint(ObjectHandle obj, int face) {
    return gTruePointCount(obj, face) + (obj == gInflatedObject ? 1 : 0);
}

TEST_F(Survey, AFaceCountedLongerThanTheHostGivesNeverTakesAnEarlierFacesIndex) {
    AddSeamSquare()->selectedFaces = {0};  // its fetch leaves vertex 4 in entry 5
    HostObject* pentagon = AddMesh(kPentagon, {{0, 1, 2, 3, 4}});
    pentagon->selectedFaces = {0};
    gInflatedObject = reinterpret_cast<ObjectHandle>(pentagon);
    // Must be saved before the replacement goes in, or the replacement would end up calling
    // itself.
    gTruePointCount = gHostApi.MQObj_GetFacePointCount;
    gHostApi.MQObj_GetFacePointCount = ReportOneMorePoint;
    SurveySelection(HostDocumentHandle());
    // A copy, since the second survey writes to the same global.
    const SelectionSurvey first = gSelectionSurvey;
    SurveySelection(HostDocumentHandle());
    gHostApi.MQObj_GetFacePointCount = gTruePointCount;
    // Vertex 4 exists in the pentagon too, so a leftover index would pass for a valid sixth point,
    // and the survey would find two faces and 16 points.
    EXPECT_EQ(first.faceCount, 1) << "the pentagon's sixth entry names no vertex: only the seam polygon is a face";
    EXPECT_EQ(first.pointCount, 10) << "the seam polygon's ten points";
    // Compares the raw bytes of both results, so even the sign of a zero has to repeat. The second
    // survey starts with whatever the first left in the buffer, and that must make no difference.
    EXPECT_EQ(std::memcmp(&first, &gSelectionSurvey, sizeof first), 0) << "a second survey finds the same";
    EXPECT_TRUE(gHostSession.errors.empty()) << "no host call refused";
}

}  // namespace
