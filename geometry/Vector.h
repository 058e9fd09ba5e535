// Arithmetic on Point3. Every routine forms its sums, products and quotients
// at double precision from the 32-bit inputs and rounds each stored
// component to 32 bits. The few the vertex loops call are inline.
#pragma once

#include <cmath>

#include "interface/GeometryTypes.h"

inline Point3 Add(Point3 a, Point3 b) {
    return Point3{float(double(a.x) + b.x), float(double(a.y) + b.y), float(double(a.z) + b.z)};
}  // a + b, per component
Point3 Subtract(Point3 a, Point3 b);                  // a - b, per component
Point3 DivideByScalar(Point3 v, float s);             // (v.x / s, v.y / s, v.z / s)
float Dot(Point3 a, Point3 b);                        // (a.x*b.x + a.y*b.y) + a.z*b.z
float Length(Point3 v);                               // sqrt of the 32-bit squared length, rounded twice
Point3 Normalize(Point3 v);                           // v / Length(v); v must not be zero
Point3 NormalizeOrZero(Point3 v);                     // (0, 0, 0) when Length(v) is exactly 0
Point3 TriangleNormal(Point3 p, Point3 q, Point3 r);  // (q - p) x (r - p), not normalised
inline bool PointsEqual(Point3 a, Point3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}  // all three coordinates equal as 32-bit floats
inline bool PointIsFinite(Point3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}  // all three coordinates finite
