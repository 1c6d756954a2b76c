// Global test.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Global parameters, test characteristics, global test, parameter tests.
void GLOTST(Channels& ch, RunState& rs, PointTable& pts, NormalEquations& ne);

}  // namespace kamir
