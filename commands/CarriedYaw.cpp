#include "commands/CarriedYaw.h"

#include <cmath>

#include "geometry/LocalFrame.h"

// A run on a document that held a value not a number may leave such a yaw
// behind; carried into the next vertical aim it would spoil a sound frame.
void DropNonFiniteCarriedYaw() {
    if (!std::isfinite(gOrientationAngles.yaw)) gOrientationAngles.yaw = 0.0f;
}
