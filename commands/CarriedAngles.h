// The orientation an aim carries over from earlier runs.
#pragma once

void DropNonFiniteCarriedAngles();  // an angle of gOrientationAngles that is not finite starts again from 0
