#include "geometry/Vector.h"

#include <cmath>

Point3 Subtract(Point3 a, Point3 b) {
    return Point3{float(double(a.x) - b.x), float(double(a.y) - b.y), float(double(a.z) - b.z)};
}

Point3 DivideByScalar(Point3 v, float s) {
    return Point3{float(double(v.x) / s), float(double(v.y) / s), float(double(v.z) / s)};
}

float Dot(Point3 a, Point3 b) { return float((double(a.x) * b.x + double(a.y) * b.y) + double(a.z) * b.z); }

float Length(Point3 v) {
    // The squared length is stored as a float before the root is taken:
    // both roundings decide which lengths compare equal to 0.
    const float squared = float((double(v.x) * v.x + double(v.y) * v.y) + double(v.z) * v.z);
    return float(std::sqrt(double(squared)));
}

Point3 Normalize(Point3 v) { return DivideByScalar(v, Length(v)); }

Point3 NormalizeOrZero(Point3 v) {
    const float length = Length(v);
    if (length == 0.0f) return Point3{0.0f, 0.0f, 0.0f};
    return DivideByScalar(v, length);
}

Point3 TriangleNormal(Point3 p, Point3 q, Point3 r) {
    // The edges stay in double: only the cross product's components are rounded.
    const double ux = double(q.x) - p.x, uy = double(q.y) - p.y, uz = double(q.z) - p.z;
    const double wx = double(r.x) - p.x, wy = double(r.y) - p.y, wz = double(r.z) - p.z;
    return Point3{float(uy * wz - uz * wy), float(uz * wx - ux * wz), float(ux * wy - uy * wx)};
}
