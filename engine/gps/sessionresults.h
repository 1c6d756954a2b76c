// GPS session results.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Session results, tests and variance components.
void GPSAUS(Channels& ch, RunState& rs, const PointTable& pts, Sessions& gps, SessionWork& ses, NormalEquations& ne);

}  // namespace kamir
