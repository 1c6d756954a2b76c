// Adjusted heights of every point class with their standard deviations
// and corrections, the tests of the stochastic connection points with
// their group accuracy, and "/DPT-POST", "/NPT-POST", "/FPS-POST",
// "/FPA-POST" in the results file.
#pragma once

#include "adjust/heightresults.h"
#include "adjust/solutioninterface.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Runs once after the levelling results, with the statistics of the
// global test in rs.st: writes the heights hr and the stochastic
// connection points with their tests. Returns the connection points'
// share for the network characteristics (nothing in a free network).
[[nodiscard]] GroupShare HOEAUS(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol,
                                const HeightResults& hr);

}  // namespace kamir
