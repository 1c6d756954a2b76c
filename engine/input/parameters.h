// Parameter card, points and their order.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Reads header lines, parameter card and points; writes the first pages.
void EINPAR(Channels& ch, RunState& rs, PointTable& pts, NormalEquations& ne);

}  // namespace kamir
