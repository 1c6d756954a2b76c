// Adjusted heights report.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Adjusted heights of every point class.
void HOEAUS(Channels& ch, RunState& rs, const PointTable& pts, const NormalEquations& ne);

}  // namespace kamir
