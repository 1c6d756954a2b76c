// Levelling observations.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Reads the levelling records and adds them to the normal equations.
void EINNIV(Channels& ch, RunState& rs, const PointTable& pts, Levelling& niv, NormalEquations& ne);

}  // namespace kamir
