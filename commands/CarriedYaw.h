// The one angle an aim carries over from earlier runs: the yaw, which a
// vertical direction leaves free.
#pragma once

void DropNonFiniteCarriedYaw();  // a yaw of gOrientationAngles that is not finite starts again from 0
