// Levelling results report.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Levelling results and their tests.
void NIVAUS(Channels& ch, RunState& rs, const PointTable& pts, const Levelling& niv, const NormalEquations& ne);

}  // namespace kamir
