// The shape transform's vertex loops against the earlier per-vertex code,
// kept here as the reference: every mapping and option set, on points and
// frames from the golden table and on scrambled ones (signed zeros,
// infinities, not-a-number values, denormals, random bit patterns), bit for
// bit. Two results that are both not a number may differ in their payload.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "commands/FrameBefore.h"
#include "commands/MirrorAndAnotherLocal.h"
#include "commands/ShapeTransform.h"
#include "geometry/LocalFrame.h"
#include "geometry/Matrix.h"
#include "geometry/Rotation.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "options/CommandOptions.h"
#include "tests/native/GeometryGoldenTest.h"
#include "tests/native/NativeHost.h"

namespace {

// The reference: the per-vertex code the loops replaced, step for step.
namespace reference {

// What the reference works out once per run. The Map functions also read gInverseBefore,
// gSelectionSurvey, gNewFrame and gCommandOptions directly, so this struct alone doesn't fix the
// result.
struct ShapeMapping {
    DirectionMode direction;
    Matrix4 rotationBefore;
    Matrix4 rotationBeforeInverse;
    Matrix4 rotationAfter;
    Matrix4 globalAfter;
    int throughGlobalInverse;
    int shiftToCentroid;
    double ratio[3];
    Point3 originBefore;
};

// Gives 0 as soon as one of the entries is infinite or not a number.
int IsFiniteMatrix(const Matrix4& m) {
    for (float value : m.m) {
        if (!std::isfinite(value)) return 0;
    }
    return 1;
}

// Reads the global state that UseState fills, so it has to run after it. It changes none of that
// state.
ShapeMapping BuildShapeMapping() {
    ShapeMapping mapping;
    mapping.direction = gCommandOptions.direction;
    mapping.rotationBefore = RotationMatrix(gFrameBefore.rotation);
    mapping.rotationBeforeInverse = Inverse3(mapping.rotationBefore);
    mapping.rotationAfter = RotationMatrix(gOrientationAngles);
    mapping.originBefore = gFrameBefore.translation;
    // Takes the old scaling and translation with the new angles, so that going through this matrix
    // changes the orientation and nothing else.
    mapping.globalAfter = ComposeLocalMatrix(gFrameBefore.scaling, gOrientationAngles, gFrameBefore.translation, Identity());
    // The way through the inverse needs a non-zero depth, a matrix with a non-zero determinant and
    // an inverse of finite entries. A determinant that is not a number passes the second test, so
    // the third is needed as well.
    mapping.throughGlobalInverse =
        gDepthBefore != 0 && Determinant3(gFrameBefore.matrix) != 0.0f && IsFiniteMatrix(gInverseBefore);
    // For the centre of gravity the move option causes no shift here, whatever its value.
    mapping.shiftToCentroid = mapping.direction != CenterOfGravity && gCommandOptions.move != 0;
    const float before[3] = {gFrameBefore.scaling.x, gFrameBefore.scaling.y, gFrameBefore.scaling.z};
    const float after[3] = {gNewFrame.scaling.x, gNewFrame.scaling.y, gNewFrame.scaling.z};
    // A mirror option counts only when it is exactly 1, while move, rotate and size count when
    // they are non-zero.
    const int mirrored[3] = {gCommandOptions.mirrorX == 1, gCommandOptions.mirrorY == 1, gCommandOptions.mirrorZ == 1};
    for (int axis = 0; axis < 3; ++axis) {
        // Mirroring uses factors of -1 and 1 and ignores the scalings. Otherwise the factor is new
        // over old, in double: 4 over 0.5 gives 8. An old scaling of 0 gives an infinity or
        // not-a-number, which ScaleCoordinate deals with.
        if (mapping.direction == Mirror) mapping.ratio[axis] = mirrored[axis] ? -1.0 : 1.0;
        else mapping.ratio[axis] = double(after[axis]) / double(before[axis]);
    }
    return mapping;
}

// Multiplies in double and rounds to float once. If the result isn't finite the coordinate stays
// unscaled: 0 times an infinite ratio is not a number, so 0 comes back.
float ScaleCoordinate(float value, double ratio) {
    const float scaled = float(double(value) * ratio);
    return std::isfinite(scaled) ? scaled : value;
}

// Each axis falls back on its own, so one bad ratio doesn't stop the other two from scaling.
Point3 ScalePoint(Point3 q, const double ratio[3]) {
    return Point3{ScaleCoordinate(q.x, ratio[0]), ScaleCoordinate(q.y, ratio[1]), ScaleCoordinate(q.z, ratio[2])};
}

// Turns the point from the old orientation to the new one, either through the inverse and the new
// matrix or by rotating about the old origin. The two ways round differently, so the choice shows
// in the bits.
Point3 MapAimed(Point3 p, const ShapeMapping& m) {
    const Point3 t = m.originBefore;
    Point3 q;
    if (m.throughGlobalInverse) {
        q = TransformPoint(TransformPoint(p, gInverseBefore), m.globalAfter);
    } else {
        q = Add(TransformPoint(TransformPoint(Subtract(p, t), m.rotationBeforeInverse), m.rotationAfter), t);
    }
    // Carries the old origin t over to the centroid. Subtracting first and adding second is part
    // of the reference; adding the difference in one step could round differently.
    if (m.shiftToCentroid) q = Add(Subtract(q, t), gSelectionSurvey.centroid);
    return q;
}

// Rotates about the zero point and not about the old origin: unlike the other mappings it never
// subtracts the translation.
Point3 MapMirrored(Point3 p, const ShapeMapping& m) {
    const Point3 q = ScalePoint(TransformPoint(p, m.rotationBeforeInverse), m.ratio);
    return TransformPoint(q, m.rotationAfter);
}

// Size, rotate and move apply independently. Even with all three off the point is rotated back and
// forth and shifted twice, so its last bits may change.
Point3 MapTakenOver(Point3 p, const ShapeMapping& m) {
    const Point3 t = m.originBefore;
    Point3 q = TransformPoint(Subtract(p, t), m.rotationBeforeInverse);
    if (gCommandOptions.size != 0) q = ScalePoint(q, m.ratio);
    q = TransformPoint(q, m.rotationBefore);
    // Undoes the rotation of the line above a second time. Leaving out the pair would be the same
    // on paper but could give other bits.
    if (gCommandOptions.rotate != 0) q = TransformPoint(TransformPoint(q, m.rotationBeforeInverse), m.rotationAfter);
    q = Add(q, t);
    if (gCommandOptions.move != 0) q = Add(Subtract(q, t), gNewFrame.translation);
    return q;
}

// Directions other than Mirror and AnotherLocal take the aimed mapping; in these tests they are
// CenterOfGravity, Line and Face.
Point3 MapPoint(Point3 p, const ShapeMapping& m) {
    if (m.direction == Mirror) return MapMirrored(p, m);
    if (m.direction == AnotherLocal) return MapTakenOver(p, m);
    return MapAimed(p, m);
}

}  // namespace reference

// Copying the bytes is the well-defined way to see the bits of a float, and it tells 0.0 from
// -0.0.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOfBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A plain == would take 0.0 and -0.0 as equal and would never accept two not-a-number results.
bool SameValue(float a, float b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

// The frames and options one run of the loops starts from: what the mode
// step would have left.
struct MappingState {
    // The matrix, its parts and inverseBefore are set separately and need not agree; the tests use
    // this to reach unusual combinations.
    Matrix4 matrixBefore;
    Point3 scalingBefore;
    EulerAngles rotationBefore;
    Point3 translationBefore;
    EulerAngles orientation;
    Matrix4 inverseBefore;
    Point3 scalingAfter;
    Point3 translationAfter;
    Point3 centroid;
};

// One option set of one mapping.
struct OptionSet {
    const char* name;
    DirectionMode direction;
    int depth;
    int move, mirrorX, mirrorY, mirrorZ, rotate, size;
};

// Gives 27 sets: 12 aimed ones from three directions, two depths and two moves, then 7 for Mirror
// and 8 for AnotherLocal.
std::vector<OptionSet> EveryOptionSet() {
    std::vector<OptionSet> sets;
    for (DirectionMode direction : {CenterOfGravity, Line, Face}) {
        for (int depth : {0, 1}) {
            for (int move : {0, 1}) sets.push_back({"aim", direction, depth, move, 0, 0, 0, 0, 0});
        }
    }
    // The bits of axes stand for X, Y and Z from the lowest up, and 0 is left out because it
    // mirrors nothing. Value 5 gives X and Z mirrored, depth 1 and move 0.
    for (int axes = 1; axes < 8; ++axes) {
        sets.push_back({"Mirror", Mirror, axes % 2, axes & 1 ? 0 : 1, axes & 1, (axes >> 1) & 1, (axes >> 2) & 1, 0, 0});
    }
    // The lowest bit is size, then rotate, then move, and the depth follows the size bit. Value 6
    // gives move and rotate on, size off and depth 0.
    for (int options = 0; options < 8; ++options) {
        sets.push_back(
            {"Another Local", AnotherLocal, options % 2, (options >> 2) & 1, 0, 0, 0, (options >> 1) & 1, options & 1});
    }
    return sets;
}

// Writes the globals that both sides read. The rotation in gNewFrame isn't set, since the
// reference takes the new angles from gOrientationAngles.
void UseState(const OptionSet& o, const MappingState& s) {
    gCommandOptions = CommandOptions{o.direction, 1, o.move, o.mirrorX, o.mirrorY, o.mirrorZ, o.rotate, o.size, -1};
    gFrameBefore.index = 0;
    gFrameBefore.matrix = s.matrixBefore;
    gFrameBefore.scaling = s.scalingBefore;
    gFrameBefore.rotation = s.rotationBefore;
    gFrameBefore.translation = s.translationBefore;
    gOrientationAngles = s.orientation;
    gInverseBefore = s.inverseBefore;
    gDepthBefore = o.depth;
    gNewFrame.scaling = s.scalingAfter;
    gNewFrame.translation = s.translationAfter;
    // Starts from a fresh survey so that nothing from the previous run is left in it.
    gSelectionSurvey = SelectionSurvey();
    gSelectionSurvey.objectCount = 1;
    gSelectionSurvey.centroid = s.centroid;
}

// Runs the loops over `points` in the host and compares every result with
// the reference; the mismatches found, one a line, at most a few.
std::vector<std::string> CompareLoops(const OptionSet& o, const MappingState& s, const std::vector<Point3>& points) {
    ResetNativeHost();
    gHostSession.logVertexCalls = false;
    HostObject* object = AddObject("Shape");
    // The object gets a copy, so points still holds the original positions when the results are
    // compared.
    object->vertices = points;
    gHostSession.document.current = 0;
    // The state has to be in place before either mapping is built. MapPoint reads some of these
    // globals again after TransformShape, so the comparison also relies on them still holding the
    // same values.
    UseState(o, s);
    const reference::ShapeMapping mapping = reference::BuildShapeMapping();
    PrepareShapeMapping();
    TransformShape(HostDocumentHandle());
    std::vector<std::string> mismatches;
    // Stops after five mismatches, as a broken loop would otherwise report nearly each of the
    // points.
    for (size_t v = 0; v < points.size() && mismatches.size() < 5; ++v) {
        const Point3 p = points[v];
        Point3 want = reference::MapPoint(p, mapping);
        // The one change: a finite position whose image overflows stays.
        if (PointIsFinite(p) && !PointIsFinite(want)) want = p;
        const Point3 got = object->vertices[v];
        if (SameValue(got.x, want.x) && SameValue(got.y, want.y) && SameValue(got.z, want.z)) continue;
        // The longest text, with "Another Local" as the name, takes 126 characters, so it fits.
        // The values are printed as bits because decimals would hide the small differences this
        // test looks for.
        char text[160];
        std::snprintf(text, sizeof text,
                      "%s depth %d: vertex %08x %08x %08x gave %08x %08x %08x, reference %08x %08x %08x", o.name,
                      o.depth, Bits(p.x), Bits(p.y), Bits(p.z), Bits(got.x), Bits(got.y), Bits(got.z), Bits(want.x),
                      Bits(want.y), Bits(want.z));
        mismatches.push_back(text);
    }
    return mismatches;
}

// Points, angles and matrices read from the golden table's inputs.
struct GoldenInputs {
    std::vector<Point3> points;       // every input point of Add, Subtract and TransformPoint
    std::vector<Matrix4> matrices;    // every matrix of TransformPoint
    std::vector<EulerAngles> angles;  // every input of RotationMatrix
};

GoldenInputs ReadGoldenInputs() {
    const std::string source = __FILE__;
    GoldenInputs inputs;
    // Cuts the path of this source at its last "/tests/" to find the project folder, so the
    // compiler must be given a path with a folder in front of tests.
    ReadGoldenCases(source.substr(0, source.rfind("/tests/")) + "/tests/data/geometry-golden.txt",
                    [&](const std::string&, const std::string& name, const std::vector<std::string>& tokens,
                        const std::vector<std::string>&) {
                        std::vector<float> in;
                        for (const std::string& token : tokens) in.push_back(golden::FloatOfBits(token));
                        // Six numbers are two points of three. Entries of another length are
                        // passed over without a message; the size checks in the golden test notice
                        // if too few remain.
                        if ((name == "Add" || name == "Subtract") && in.size() == 6) {
                            inputs.points.push_back(golden::PointAt(in, 0));
                            inputs.points.push_back(golden::PointAt(in, 3));
                        } else if (name == "TransformPoint" && in.size() == 19) {
                            inputs.points.push_back(golden::PointAt(in, 0));
                            inputs.matrices.push_back(golden::MatrixAt(in, 3));
                        } else if (name == "RotationMatrix" && in.size() == 3) {
                            inputs.angles.push_back({in[0], in[1], in[2]});
                        }
                    });
    return inputs;
}

// Signed zeros, infinities, not-a-number, the extremes and denormals of
// float, and random bit patterns.
class Scrambler {
public:
    float Next() {
        static const float kSpecial[] = {0.0f,
                                         -0.0f,
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::denorm_min(),
                                         -1e-40f,
                                         std::numeric_limits<float>::max(),
                                         std::numeric_limits<float>::min(),
                                         1.0f,
                                         -1.0f};
        // About a quarter of the values are special ones, a quarter are random bits and half are
        // plain numbers.
        const uint32_t pick = random() % 4;
        if (pick == 0) return kSpecial[random() % (sizeof kSpecial / sizeof kSpecial[0])];
        if (pick == 1) return FloatOfBits(uint32_t(random()));
        // Plain values, so that most results are neither overflowing nor undefined.
        return std::uniform_real_distribution<float>(-100.0f, 100.0f)(random);
    }
    Point3 NextPoint() { return Point3{Next(), Next(), Next()}; }
    EulerAngles NextAngles() { return EulerAngles{Next(), Next(), Next()}; }
    Matrix4 NextMatrix() {
        Matrix4 m;
        for (float& value : m.m) value = Next();
        return m;
    }
    // The fixed seed makes a failure repeat with the same build. The Next functions share this
    // generator, so one more draw anywhere changes the values that come after it.
    std::mt19937 random{12345};
};

// Builds an ordinary frame whose scalings differ on each axis, giving ratios of -0.5, 8 and one
// sixth, so that swapped axes would show. The inverse is used as handed in and need not belong to
// the matrix.
MappingState PlainState(EulerAngles before, EulerAngles after, const Matrix4& inverse) {
    MappingState s;
    s.rotationBefore = before;
    s.orientation = after;
    s.scalingBefore = Point3{2.0f, 0.5f, 1.5f};
    s.translationBefore = Point3{1.0f, -2.0f, 3.0f};
    // Has to come after the scaling and translation are set, as it is composed from them.
    s.matrixBefore = ComposeLocalMatrix(s.scalingBefore, before, s.translationBefore, Identity());
    s.inverseBefore = inverse;
    s.scalingAfter = Point3{-1.0f, 4.0f, 0.25f};
    s.translationAfter = Point3{-5.0f, 6.0f, 0.5f};
    s.centroid = Point3{0.75f, 8.0f, -3.0f};
    return s;
}

TEST(ShapeTransformBits, LoopsGiveTheReferenceBitsOnTheGoldenTable) {
    const GoldenInputs golden = ReadGoldenInputs();
    // A table that is missing or read wrongly would leave nothing to compare and let the test
    // pass, so the sizes are checked first.
    ASSERT_GT(golden.points.size(), 100u) << "the golden table's points are read";
    ASSERT_GT(golden.matrices.size(), 10u) << "the golden table's matrices are read";
    ASSERT_GT(golden.angles.size(), 10u) << "the golden table's angles are read";
    BindNativeHost();
    int runs = 0;
    for (const OptionSet& o : EveryOptionSet()) {
        // Takes the angles in pairs, old and new, for at most ten frames per option set.
        for (size_t k = 0; k + 1 < golden.angles.size() && k < 20; k += 2) {
            MappingState s = PlainState(golden.angles[k], golden.angles[k + 1], golden.matrices[k % golden.matrices.size()]);
            // Varies the old origin in every second frame. matrixBefore keeps the earlier
            // translation, which the reference doesn't notice because it uses that matrix just for
            // its determinant.
            if (k % 4 == 2) s.translationBefore = golden.points[k];
            const std::vector<std::string> mismatches = CompareLoops(o, s, golden.points);
            // The message is evaluated only when the check fails, so mismatches[0] is never
            // reached on an empty list.
            EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches, first: " << mismatches[0];
            ++runs;
        }
    }
    // At least 11 angles give five frames or more, so the 27 option sets make at least 135 runs.
    EXPECT_GT(runs, 100) << "every option set ran on several frames";
}

TEST(ShapeTransformBits, LoopsGiveTheReferenceBitsOnScrambledInputs) {
    BindNativeHost();
    Scrambler scrambler;
    std::vector<Point3> points;
    // The same 2000 points serve each of the runs, while the frames are drawn anew.
    for (int i = 0; i < 2000; ++i) points.push_back(scrambler.NextPoint());
    for (const OptionSet& o : EveryOptionSet()) {
        for (int round = 0; round < 12; ++round) {
            // Plain frames with scrambled points first, then scrambled frames too.
            MappingState s = PlainState(scrambler.NextAngles(), scrambler.NextAngles(), scrambler.NextMatrix());
            // Rounds 0 to 3 keep the plain scalings and translations, though their angles and
            // inverse are already scrambled. In later even rounds the scrambled matrix is replaced
            // again below, using the translation drawn here, so this block has to come first.
            if (round >= 4) {
                s.matrixBefore = scrambler.NextMatrix();
                s.scalingBefore = scrambler.NextPoint();
                s.translationBefore = scrambler.NextPoint();
                s.scalingAfter = scrambler.NextPoint();
                s.translationAfter = scrambler.NextPoint();
                s.centroid = scrambler.NextPoint();
            }
            // A frame whose inverse exists, so that the mapping through it runs.
            if (round % 2 == 0)
                s.matrixBefore = ComposeLocalMatrix(Point3{1, 2, 3}, s.rotationBefore, s.translationBefore, Identity());
            const std::vector<std::string> mismatches = CompareLoops(o, s, points);
            EXPECT_TRUE(mismatches.empty())
                << "round " << round << ": " << mismatches.size() << " mismatches, first: " << mismatches[0];
        }
    }
}

}  // namespace
