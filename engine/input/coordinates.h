// Coordinate file and integration area.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Reads the coordinate file; returns NKOO.
int KOOLES(Channels& ch, RunState& rs, CoordinateList& koo);

// Assigns coordinates to the points and reduces them to the centroid.
void SORTLA(Channels& ch, RunState& rs, PointTable& pts, const CoordinateList& koo);

}  // namespace kamir
