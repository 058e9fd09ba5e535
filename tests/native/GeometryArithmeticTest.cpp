// The value routines of the geometry core, bit for bit: the commands compare
// their results for exact equality, so a last-bit difference is a fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/Matrix.h"
#include "geometry/Rotation.h"
#include "geometry/Vector.h"
#include "tests/native/GeometryGoldenTest.h"

namespace {

// Copying the bytes keeps apart what == on floats would treat as equal: 0.0f gives 0x00000000 and
// -0.0f gives 0x80000000. It also lets a NaN be compared, which never equals itself as a float.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Keeps the order of the values, so position i in the result is coordinate i of a point or element
// i of a matrix.
std::vector<uint32_t> Bits(const std::vector<float>& values) {
    std::vector<uint32_t> bits;
    for (float v : values) bits.push_back(Bits(v));
    return bits;
}

// Both sides of a comparison go through this, so a failure prints readable bit patterns. {kOne, 0}
// becomes "3f800000 00000000 ", and lists of different lengths can't give the same text because
// each word takes nine characters.
std::string Hex(const std::vector<uint32_t>& bits) {
    std::string text;
    // Eight digits, the blank and the closing zero fill the ten bytes exactly. snprintf would cut
    // a longer format short without an error.
    char word[10];
    for (uint32_t b : bits) {
        std::snprintf(word, sizeof word, "%08x ", unsigned(b));
        text += word;
    }
    return text;
}

// One result and the bit patterns it must have.
struct BitCase {
    const char* name;                // the call and why it matters
    std::vector<float> result;       // what the routine gave
    std::vector<uint32_t> expected;  // the exact bits it must give
};

// Minus zero differs from 0 in the sign bit alone. It needs its own constant because the table
// checks the sign of zeros too.
const uint32_t kOne = 0x3f800000, kMinusOne = 0xbf800000, kMinusZero = 0x80000000;
// The 32-bit half pi is about 4.37e-8 larger than the true one, so the cosine falls just below
// zero instead of being 0.
const uint32_t kCos90 = 0xb33bbd2e;  // cos of 90 degrees with the 32-bit pi: -4.371139e-08

// Every routine runs while the array is being built, and the loop at the end only compares.
// Matrices are listed as four rows of four, and each of the first three rows is the image of one
// axis: RotationMatrix(90, 0, 0) starts with cos 90, 0, -1, so X goes to (0, 0, -1) up to
// rounding. A changed last bit in any value fails its row, even where the angle or length still
// looks right.
TEST(GeometryArithmetic, ResultsHaveTheExactBits) {
    using golden::Values;
    // Three different angles, none of them 0, show which one is kept. The vertical and zero
    // directions must give back yaw 11 (0x41300000) with this roll and pitch replaced; the other
    // directions must show no trace of these angles.
    const EulerAngles previous = {11.0f, 22.0f, 33.0f};
    // clang-format off
    const BitCase cases[] = {
        {"RotationMatrix(90, 0, 0): Z axis to (1, 0, 0), X axis to (0, 0, -1), near-zeros of cos 90",
         Values(RotationMatrix({90.0f, 0.0f, 0.0f})),
         {kCos90, 0, kMinusOne, 0, 0, kOne, 0, 0, kOne, kMinusZero, kCos90, 0, 0, 0, 0, kOne}},
        {"RotationMatrix(0, 90, 0): Y axis to (0, 0, 1), Z axis to (0, -1, 0)",
         Values(RotationMatrix({0.0f, 90.0f, 0.0f})),
         {kOne, kMinusZero, 0, 0, 0, kCos90, kOne, 0, kMinusZero, kMinusOne, kCos90, 0, 0, 0, 0, kOne}},
        {"RotationMatrix(0, 0, 90): X axis to (0, 1, 0), Y axis to (-1, 0, 0)",
         Values(RotationMatrix({0.0f, 0.0f, 90.0f})),
         {kCos90, kOne, 0, 0, kMinusOne, kCos90, 0, 0, 0, kMinusZero, kOne, 0, 0, 0, 0, kOne}},
        {"RotationMatrix(30, 45, 60): three-factor terms as yaw times (pitch times roll)",
         Values(RotationMatrix({30.0f, 45.0f, 60.0f})),
         {0x3f3d3c24, 0x3f1cc471, 0x3e8f876e, 0, 0xbf12bec4, 0x3eb504f2, 0x3f3d3c24, 0, 0x3eb504f3, 0xbf3504f3,
          0x3f1cc470, 0, 0, 0, 0, kOne}},
        {"Inverse3 of RotationMatrix(30, 45, 60): near the transpose, zero translation",
         Values(Inverse3(RotationMatrix({30.0f, 45.0f, 60.0f}))),
         {0x3f3d3c23, 0xbf12bec3, 0x3eb504f4, 0, 0x3f1cc471, 0x3eb504f2, 0xbf3504f4, 0, 0x3e8f876e, 0x3f3d3c24,
          0x3f1cc471, 0, 0, 0, 0, kOne}},
        {"YAxisAngles((1, 0, 0)) is (90, 90, 0)", Values(YAxisAngles({1, 0, 0}, previous)),
         {0x42b40000, 0x42b40000, 0}},
        {"YAxisAngles((-1, 0, 0)) is (270, 90, 0)", Values(YAxisAngles({-1, 0, 0}, previous)),
         {0x43870000, 0x42b40000, 0}},
        {"YAxisAngles((0, 0, 1)) is (0, 90, 0)", Values(YAxisAngles({0, 0, 1}, previous)), {0, 0x42b40000, 0}},
        {"YAxisAngles((0, 0, -1)) is (180, 90, 0)", Values(YAxisAngles({0, 0, -1}, previous)),
         {0x43340000, 0x42b40000, 0}},
        {"YAxisAngles((0, 1, 0)) keeps the yaw, pitch and roll 0", Values(YAxisAngles({0, 1, 0}, previous)),
         {0x41300000, 0, 0}},
        {"YAxisAngles((0, -1, 0)) keeps the yaw, pitch 180, roll 0", Values(YAxisAngles({0, -1, 0}, previous)),
         {0x41300000, 0x43340000, 0}},
        {"YAxisAngles((0, 0, 0)) counts as up: the yaw kept, pitch and roll 0", Values(YAxisAngles({0, 0, 0}, previous)),
         {0x41300000, 0, 0}},
        {"YAxisAngles((1, 1, 0)) is (90, 44.999996, 0): v.y / l stays in double",
         Values(YAxisAngles({1, 1, 0}, previous)), {0x42b40000, 0x4233ffff, 0}},
        {"YAxisAngles((-0, 1, 1)): negative zero x takes the arc cosine branch",
         Values(YAxisAngles({-0.0f, 1, 1}, previous)), {0, 0x4233ffff, 0}},
        {"YAxisAngles((0, 0, 1e-22)) is (0, 90, 0): the rounded length falls below z, the cosine is taken as 1",
         Values(YAxisAngles({0, 0, 1e-22f}, previous)), {0, 0x42b40000, 0}},
        {"YAxisAngles((0, 0, -1e-22)) is (180, 90, 0): the cosine is taken as -1",
         Values(YAxisAngles({0, 0, -1e-22f}, previous)), {0x43340000, 0x42b40000, 0}},
        {"Length((3, 4, 0)) is 5", {Length({3, 4, 0})}, {0x40a00000}},
        {"Length((1e-23, 0, 0)) is 0: the squared length is rounded to 32 bits first",
         {Length({1e-23f, 0, 0})}, {0}},
        {"NormalizeOrZero((0, 0, 0)) is (0, 0, 0)", Values(NormalizeOrZero({0, 0, 0})), {0, 0, 0}},
        {"NormalizeOrZero((1e-23, 0, 0)) is (0, 0, 0): its length is exactly 0",
         Values(NormalizeOrZero({1e-23f, 0, 0})), {0, 0, 0}},
        {"Normalize((0, 3, 4)) is (0, 0.6, 0.8)", Values(Normalize({0, 3, 4})), {0, 0x3f19999a, 0x3f4ccccd}},
        {"TriangleNormal of three counter-clockwise points is (0, 0, 1)",
         Values(TriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0})), {0, 0, kOne}},
        {"TriangleNormal of collinear points is (0, 0, 0)",
         Values(TriangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2})), {0, 0, 0}},
        {"TriangleNormal with two coinciding points is (0, 0, 0), here with x = 0 * -1 - 0 * 7 = -0",
         Values(TriangleNormal({1.5f, -2, 7}, {1.5f, -2, 7}, {4, 5, 6})), {kMinusZero, 0, 0}},
        {"DegreesToRadians(90) is the 32-bit half pi", {DegreesToRadians(90.0f)}, {0x3fc90fdb}},
        {"RadiansToDegrees of the double half pi is just under 90", {RadiansToDegrees(std::acos(0.0))},
         {0x42b40000}},
    };
    // clang-format on
    for (const BitCase& c : cases) {
        // EXPECT lets the remaining rows run after a failure, so one run shows every routine that
        // has drifted.
        EXPECT_EQ(Hex(Bits(c.result)), Hex(c.expected)) << c.name;
    }
}

TEST(GeometryArithmetic, RotationOfZeroAnglesIsTheIdentity) {
    const Matrix4 r = RotationMatrix({0.0f, 0.0f, 0.0f});
    const Matrix4 identity = Identity();
    for (int i = 0; i < 16; ++i) {
        // This compares floats, where -0 equals 0. A comparison of bits would fail at element 9.
        EXPECT_EQ(r.m[i], identity.m[i]) << "element " << i << " equals the identity's (element 9 is -sin 0 = -0)";
    }
    // Identity() itself is held to the exact bits, which the loop above can't do because ==
    // accepts a zero of either sign.
    EXPECT_EQ(Hex(Bits(golden::Values(identity))), Hex({kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne}))
        << "Identity() has positive zeros off the diagonal";
}

// The elements rise from -2.13 at index 0 to 3.42 at index 15, with both signs, no zero and no two
// alike, so a swapped row or column shows in a product. The last column is not 0, 0, 0, 1 either,
// so a shortcut for affine matrices would show as well.
Matrix4 SampleMatrix() {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = 0.37f * float(i + 1) - 2.5f;
    return m;
}

TEST(GeometryArithmetic, MultiplyByTheIdentityAndOverEitherOperand) {
    const Matrix4 a = SampleMatrix();
    const Matrix4 b = RotationMatrix({10.0f, 20.0f, 30.0f});
    EXPECT_EQ(Hex(Bits(golden::Values(Multiply(Identity(), a)))), Hex(Bits(golden::Values(a))))
        << "Identity() * M is M bit for bit";
    // The reference product goes to a variable that is not an operand. The variants below store
    // theirs over the left operand, the right one and both, and must reach the same bits.
    const Matrix4 product = Multiply(a, b);
    Matrix4 overA = a;
    overA = Multiply(overA, b);
    Matrix4 overB = b;
    overB = Multiply(a, overB);
    Matrix4 square = a;
    square = Multiply(square, square);
    EXPECT_EQ(Hex(Bits(golden::Values(overA))), Hex(Bits(golden::Values(product)))) << "product stored over A";
    EXPECT_EQ(Hex(Bits(golden::Values(overB))), Hex(Bits(golden::Values(product)))) << "product stored over B";
    EXPECT_EQ(Hex(Bits(golden::Values(square))), Hex(Bits(golden::Values(Multiply(a, a)))))
        << "a matrix multiplied by itself, stored over itself";
}

// A rotation's inverse is its transpose only in exact arithmetic. In the table above, element 0 of
// RotationMatrix(30, 45, 60) is 0x3f3d3c24 while its inverse has 0x3f3d3c23, so this test allows a
// tolerance for the nine rotation elements.
TEST(GeometryArithmetic, InverseOfARotationIsItsTransposeWithinRounding) {
    const Matrix4 r = RotationMatrix({-123.0f, 67.5f, 200.25f});
    const Matrix4 inverse = Inverse3(r);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Rows hold four elements, so row i, column j is at 4 * i + j. Element 1 of the
            // inverse is compared with element 4 of the rotation.
            EXPECT_NEAR(inverse.m[4 * i + j], r.m[4 * j + i], 1e-6) << "element " << i << "," << j << " of the inverse";
        }
    }
    // These are column three of the upper rows and the translation in row three. Comparing bits
    // makes -0 fail here, which a comparison of floats would let through.
    for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(Bits(inverse.m[i]), 0u) << "element " << i << " is +0";
    EXPECT_EQ(Bits(inverse.m[15]), kOne) << "element 15 is 1";
}

TEST(GeometryArithmetic, TransformPointIgnoresColumnThree) {
    Matrix4 m = RotationMatrix({15.0f, -40.0f, 75.0f});
    // A translation that differs on each axis makes the reference point depend on row three as
    // well as on the rotation.
    m.m[12] = 3.25f;
    m.m[13] = -7.5f;
    m.m[14] = 100.125f;
    const Point3 p = {1.5f, -2.25f, 9.0f};
    const Point3 plain = TransformPoint(p, m);
    // Each value would show if it were read: 1e30 would swamp a sum, a NaN spreads through any sum
    // or product, even one with 0, and the 0 in element 15 would spoil a division by it.
    m.m[3] = 1e30f;
    m.m[7] = -4.0f;
    m.m[11] = std::nanf("");
    m.m[15] = 0.0f;
    const Point3 odd = TransformPoint(p, m);
    EXPECT_EQ(Hex(Bits(golden::Values(odd))), Hex(Bits(golden::Values(plain))))
        << "elements 3, 7, 11 and 15 are never read";
    EXPECT_EQ(Hex(Bits(golden::Values(TransformPoint({1, 2, 3}, Identity())))), Hex({kOne, 0x40000000, 0x40400000}))
        << "the identity leaves a point as it is";
}

TEST(GeometryArithmetic, PointsAreEqualOnlyWhenEveryCoordinateIs) {
    const float nan = std::nanf("");
    EXPECT_TRUE(PointsEqual({1, 2, 3}, {1, 2, 3})) << "same coordinates are equal";
    EXPECT_TRUE(PointsEqual({0.0f, 0, 0}, {-0.0f, 0, 0})) << "zeros of either sign compare equal";
    // 3.0000002f is the next float above 3, so this rules out a comparison with a tolerance.
    EXPECT_FALSE(PointsEqual({1, 2, 3}, {1, 2, 3.0000002f})) << "one last-bit difference makes them differ";
    // Both points hold the same NaN, so a comparison of bytes would call them equal.
    EXPECT_FALSE(PointsEqual({nan, 0, 0}, {nan, 0, 0})) << "a coordinate that is not a number differs from everything";
}

// The golden table: a few thousand random cases of every routine, the same
// file the Windows build replays under Wine.
TEST(GeometryArithmetic, GoldenTableMatchesBitForBit) {
    // The data file is found from this source's own path: "/repo/tests/native/X.cpp" is cut to
    // "/repo". Searching from the end picks the innermost "/tests/", so a checkout below another
    // directory of that name still works. The compiler must be given a path that contains
    // "/tests/".
    const std::string source = __FILE__;
    const std::string path = source.substr(0, source.rfind("/tests/")) + "/tests/data/geometry-golden.txt";
    const GoldenReplay replay = ReplayGoldenFile(path);
    // Stops here when the file can't be read, as the counts below would say nothing then.
    ASSERT_TRUE(replay.opened) << "the golden file is readable at " << path;
    // A file holding only blank and # lines opens well and yields no mismatches, so without this
    // check it would pass.
    EXPECT_GT(replay.cases, 0) << "the golden file holds cases";
    // A line with an unknown routine name or a wrong number of inputs is listed as a mismatch too,
    // so a damaged table fails instead of being skipped.
    EXPECT_TRUE(replay.mismatches.empty()) << replay.mismatches.size() << " cases differ, first:\n"
                                           << FirstMismatches(replay);
}

}  // namespace
