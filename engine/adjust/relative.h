// Relative accuracy.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Relative accuracy, confidence and sensitivity of point pairs.
void RELGEN(Channels& ch, RunState& rs, const PointTable& pts, const NormalEquations& ne);

}  // namespace kamir
