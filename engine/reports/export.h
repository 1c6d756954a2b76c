// Deformation-analysis export.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Writes the .K1D and .KOV files.
void DEFEXP(Channels& ch, RunState& rs, const PointTable& pts, const NormalEquations& ne);

}  // namespace kamir
