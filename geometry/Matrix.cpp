/*
 * Builds, multiplies and inverts transforms held as 16 floats, with row r and column c at element
 * 4 * r + c. Sums and products are formed in double and rounded when stored or returned; Inverse3
 * divides by the already rounded result of Determinant3.
 */
#include "geometry/Matrix.h"

Matrix4 Identity() {
    Matrix4 r = {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    // Built in a temporary: the caller may store the product over a or b.
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float* row = &a.m[4 * i];
            r.m[4 * i + j] = float(((double(row[0]) * b.m[j] + double(row[1]) * b.m[4 + j]) + double(row[2]) * b.m[8 + j]) +
                                   double(row[3]) * b.m[12 + j]);
        }
    }
    return r;
}

// The translation is added with weight 1: scaling by 2 and moving x by 10 takes (1, 2, 3) to (12,
// 4, 6).
Point3 TransformPoint(Point3 p, const Matrix4& m) {
    const double x = p.x, y = p.y, z = p.z;
    return Point3{float(((x * m.m[0] + y * m.m[4]) + z * m.m[8]) + m.m[12]),
                  float(((x * m.m[1] + y * m.m[5]) + z * m.m[9]) + m.m[13]),
                  float(((x * m.m[2] + y * m.m[6]) + z * m.m[10]) + m.m[14])};
}

float Determinant3(const Matrix4& m) {
    const double m0 = m.m[0], m1 = m.m[1], m2 = m.m[2];
    const double m4 = m.m[4], m5 = m.m[5], m6 = m.m[6];
    const double m8 = m.m[8], m9 = m.m[9], m10 = m.m[10];
    return float(((((m0 * m5 * m10 + m1 * m6 * m8) + m2 * m4 * m9) - m2 * m5 * m8) - m1 * m4 * m10) - m0 * m6 * m9);
}

// Each element is a cofactor of the transposed block over the determinant, so a diagonal of 2, 4,
// 5 gives 20 / 40 = 0.5 first. The determinant must not be 0; the division then yields infinities
// or NaN, with no error reported.
Matrix4 Inverse3(const Matrix4& m) {
    const double d = Determinant3(m);
    const double m0 = m.m[0], m1 = m.m[1], m2 = m.m[2];
    const double m4 = m.m[4], m5 = m.m[5], m6 = m.m[6];
    const double m8 = m.m[8], m9 = m.m[9], m10 = m.m[10];
    Matrix4 r = {};
    r.m[0] = float((m5 * m10 - m6 * m9) / d);
    r.m[1] = float((m2 * m9 - m1 * m10) / d);
    r.m[2] = float((m1 * m6 - m2 * m5) / d);
    r.m[4] = float((m6 * m8 - m4 * m10) / d);
    r.m[5] = float((m0 * m10 - m2 * m8) / d);
    r.m[6] = float((m2 * m4 - m0 * m6) / d);
    r.m[8] = float((m4 * m9 - m5 * m8) / d);
    r.m[9] = float((m1 * m8 - m0 * m9) / d);
    r.m[10] = float((m0 * m5 - m1 * m4) / d);
    r.m[15] = 1.0f;
    return r;
}
