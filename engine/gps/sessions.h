// GPS session input.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Reads every GPS session and adds its share to the normal equations.
void GPSSES(Channels& ch, RunState& rs, const PointTable& pts, const CoordinateList& koo, Sessions& gps, SessionWork& ses, NormalEquations& ne);

}  // namespace kamir
