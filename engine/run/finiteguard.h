// The last check before the results are written: extreme weights can make
// the solution lose every digit, and its values must not reach the report,
// the results file or the export as if they were results.
#pragma once

#include "adjust/solutioninterface.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Stops the run, naming the point or integration parameter, when a height
// correction or its cofactor is not a finite number, when an integration
// parameter's cofactor is not positive or its test quantity (correction
// over the root of the cofactor) not finite, or when the weighted square
// sum is not finite.
void check_finite_solution(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol);

}  // namespace kamir
