// Euler angles in degrees and the rotation they mean: a point turns about Z
// by the roll, then about X by the pitch, then about Y by the yaw.
#pragma once

#include "interface/GeometryTypes.h"

// Pi as the 32-bit float nearest to it, widened to double.
const double kPi = 3.1415927410125732;

float DegreesToRadians(float degrees);                    // (d / 180.0) * pi, rounded to 32 bits
float RadiansToDegrees(double radians);                   // (r * 180.0) / pi, rounded to 32 bits
Matrix4 RotationMatrix(EulerAngles e);                    // Rz(roll)*Rx(pitch)*Ry(yaw), rotation only
EulerAngles YAxisAngles(Point3 v, EulerAngles previous);  // angles that turn +Y along v, roll 0; the yaw kept for v vertical
