#include "geometry/Rotation.h"

#include <cmath>

#include "geometry/Vector.h"

namespace {

// Radians to degrees kept in double, for the yaw that is still subtracted
// from 360 before its one rounding.
double DegreesOf(double radians) { return (radians * 180.0) / kPi; }

// Sine and cosine of an angle in degrees, each rounded to 32 bits.
float RoundedSin(float degrees) { return float(std::sin(double(DegreesToRadians(degrees)))); }
float RoundedCos(float degrees) { return float(std::cos(double(DegreesToRadians(degrees)))); }

// Arc cosine of a cosine formed from rounded lengths. For a very short
// direction the 32-bit length can come out below a component (its square
// underflows to a coarse denormal), putting the quotient past 1; it is taken
// as 1 then, so the angle is 0 or 180 instead of not a number.
double ArcCosine(double cosine) {
    if (cosine > 1.0) return std::acos(1.0);
    if (cosine < -1.0) return std::acos(-1.0);
    return std::acos(cosine);
}

}  // namespace

float DegreesToRadians(float degrees) { return float((degrees / 180.0) * kPi); }

float RadiansToDegrees(double radians) { return float(DegreesOf(radians)); }

Matrix4 RotationMatrix(EulerAngles e) {
    const double sY = RoundedSin(e.yaw), cY = RoundedCos(e.yaw);
    const double sX = RoundedSin(e.pitch), cX = RoundedCos(e.pitch);
    const double sZ = RoundedSin(e.roll), cZ = RoundedCos(e.roll);
    // Each three-factor term is the yaw factor times the product of its
    // pitch and roll factors.
    Matrix4 r = {};
    r.m[0] = float(cY * cZ + sY * (sX * sZ));
    r.m[1] = float(cX * sZ);
    r.m[2] = float(cY * (sX * sZ) - sY * cZ);
    r.m[4] = float(sY * (sX * cZ) - cY * sZ);
    r.m[5] = float(cX * cZ);
    r.m[6] = float(cY * (sX * cZ) + sY * sZ);
    r.m[8] = float(sY * cX);
    r.m[9] = float(-sX);
    r.m[10] = float(cY * cX);
    r.m[15] = 1.0f;
    return r;
}

EulerAngles YAxisAngles(Point3 v, EulerAngles previous) {
    // The roll is 0, so that row 1 of RotationMatrix, the +Y axis, is the
    // direction itself whatever an earlier command left.
    EulerAngles r = {previous.yaw, 0.0f, 0.0f};
    const float horizontal = Length(Point3{v.x, 0.0f, v.z});
    const float length = Length(v);
    if (horizontal != 0.0f) {
        const double a = DegreesOf(ArcCosine(double(v.z) / horizontal));
        r.yaw = float(v.x >= 0.0f ? a : 360.0 - a);
        r.pitch = RadiansToDegrees(ArcCosine(double(v.y) / length));
        return r;
    }
    // Straight up or down: any yaw turns +Y there, so the previous one is
    // kept; the pitch is 0 up and 180 down. A direction of zero length
    // counts as up.
    if (v.y < 0.0f) r.pitch = 180.0f;
    return r;
}
