// Adjusted heights of every point class with their standard deviations
// and corrections, the tests of the stochastic connection points with
// their group accuracy, and "/DPT-POST", "/NPT-POST", "/FPS-POST",
// "/FPA-POST" in the results file.
#pragma once

#include "adjust/solutioninterface.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Runs once after the levelling results; in the planning case it sets
// SIGPOST to SIGMA0. Leaves the connection points' sums in rs.st.BEWGRP.
void HOEAUS(Channels& ch, RunState& rs, const PointTable& pts, const Solution& sol);

}  // namespace kamir
