/*
 * Judges whether three or four sample points can give a direction, and picks one normal for four
 * points that need not lie in a plane. FaceNormal rejects coinciding points first, then computes
 * the four normals, rejects a zero one, and only then chooses a split.
 */
#include "commands/SampleChecks.h"

#include "geometry/Vector.h"

int ThreeSamplesCoincide(const Point3 samples[4]) {
    return PointsEqual(samples[0], samples[1]) || PointsEqual(samples[1], samples[2]) || PointsEqual(samples[2], samples[0]);
}

int FourSamplesCoincide(const Point3 samples[4]) {
    for (int first = 0; first < 4; ++first) {
        for (int second = first + 1; second < 4; ++second) {
            if (PointsEqual(samples[first], samples[second])) return 1;
        }
    }
    return 0;
}

QuadrilateralNormals ComputeQuadrilateralNormals(const Point3 samples[4]) {
    const Point3* p = samples;
    QuadrilateralNormals normals;
    normals.nA = TriangleNormal(p[2], p[1], p[0]);
    normals.nB = TriangleNormal(p[3], p[2], p[0]);
    normals.nC = TriangleNormal(p[3], p[2], p[1]);
    normals.nD = TriangleNormal(p[0], p[3], p[1]);
    return normals;
}

int AnyNormalIsZero(const QuadrilateralNormals& normals) {
    return Length(normals.nA) == 0.0f || Length(normals.nB) == 0.0f || Length(normals.nC) == 0.0f || Length(normals.nD) == 0.0f;
}

Point3 ChosenSplitNormal(const QuadrilateralNormals& normals, UnorderedSplit unordered) {
    const float agreementP0P2 = Dot(normals.nA, normals.nB);
    const float agreementP1P3 = Dot(normals.nC, normals.nD);
    // Both comparisons are false when a product is not a number, so the caller's choice stands;
    // otherwise exactly one of them decides, and products of 1 and 1 take P1-P3.
    int takeP1P3 = unordered == UnorderedTakesP1P3;
    if (agreementP1P3 >= agreementP0P2) takeP1P3 = 1;
    if (agreementP1P3 < agreementP0P2) takeP1P3 = 0;
    if (takeP1P3) return NormalizeOrZero(Add(normals.nC, normals.nD));
    return NormalizeOrZero(Add(normals.nA, normals.nB));
}
