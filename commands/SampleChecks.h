// Tests of the survey's sample points shared by the Simple command and the
// Dialog command's aim.
#pragma once

#include "interface/GeometryTypes.h"

const int kSelectionUsable = -1;  // no SelectionError: the selection gives a direction

// The four triangle normals of the samples P0..P3, the two ways of splitting
// them along a diagonal. Filled by ComputeQuadrilateralNormals; read by its
// callers, never kept.
struct QuadrilateralNormals {
    Point3 nA;  // TriangleNormal(P2, P1, P0), diagonal P0-P2
    Point3 nB;  // TriangleNormal(P3, P2, P0), diagonal P0-P2
    Point3 nC;  // TriangleNormal(P3, P2, P1), diagonal P1-P3
    Point3 nD;  // TriangleNormal(P0, P3, P1), diagonal P1-P3
};

// The diagonal that ChosenSplitNormal takes when its comparison of the two
// splits is unordered, that is when a product is not a number.
enum UnorderedSplit {
    UnorderedTakesP0P2,  // the Dialog command's aim
    UnorderedTakesP1P3,  // the Simple command
};

int ThreeSamplesCoincide(const Point3 samples[4]);  // 1 when two of P0, P1, P2 are equal
int FourSamplesCoincide(const Point3 samples[4]);   // 1 when two of P0..P3 are equal (all six pairs)
QuadrilateralNormals ComputeQuadrilateralNormals(const Point3 samples[4]);  // nA..nD, all four
int AnyNormalIsZero(const QuadrilateralNormals& normals);                   // 1 when any of nA..nD has length exactly 0
Point3 ChosenSplitNormal(const QuadrilateralNormals& normals,
                         UnorderedSplit unordered);  // unit sum of the split whose normals agree more, P1-P3 on a tie; (0, 0, 0) when it cancels
