// Solution of the normal equations.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Datum border, determination check, inversion, unknowns.
void NGLOES(Channels& ch, RunState& rs, const PointTable& pts, NormalEquations& ne);

// Mean and largest standard deviation of the adjusted heights.
void HGENAU(RunState& rs, const NormalEquations& ne);

}  // namespace kamir
