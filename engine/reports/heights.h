// Adjusted heights of every point class with their standard deviations
// and corrections, the tests of the stochastic connection points with
// their group accuracy, and "/DPT-POST", "/NPT-POST", "/FPS-POST",
// "/FPA-POST" in the results file.
#pragma once

#include "adjust/connectionresults.h"
#include "adjust/heightresults.h"
#include "core/channels.h"
#include "core/runstate.h"

namespace kamir {

// Runs once after the levelling results, with the statistics of the
// global test in rs.st: writes the heights hr and the stochastic
// connection points cp with their tests. Returns the connection points'
// share for the network characteristics (nothing in a free network).
[[nodiscard]] GroupShare HOEAUS(Channels& ch, const RunState& rs, const HeightResults& hr,
                                const ConnectionPointResults& cp);

}  // namespace kamir
