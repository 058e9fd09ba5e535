// The last stage of drawing a panel's rows, once their faces are filled: the
// edge layer laid over the faces, the ground grid and the global axes where
// nothing is in front of them, then over everything the selection (never
// smaller than a few pixels), the local axes and the panels' separator.
#pragma once

#include "host/picture/RenderSetup.h"

void ResolveRows(const PanelWork& work, const Band& band);  // the band's rows, after RasterRows
