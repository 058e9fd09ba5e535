#include "commands/CarriedAngles.h"

#include <cmath>

#include "geometry/LocalFrame.h"

namespace {

float FiniteOrZero(float angle) { return std::isfinite(angle) ? angle : 0.0f; }

}  // namespace

// A run on a document that held a value not a number may leave such an
// angle behind; carried into the next aim it would spoil a sound frame.
void DropNonFiniteCarriedAngles() {
    gOrientationAngles.yaw = FiniteOrZero(gOrientationAngles.yaw);
    gOrientationAngles.pitch = FiniteOrZero(gOrientationAngles.pitch);
    gOrientationAngles.roll = FiniteOrZero(gOrientationAngles.roll);
}
