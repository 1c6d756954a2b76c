// The weighted sum of squared residuals vTPv, formed from the residuals
// themselves.
//
// lTPl - x'n gives the same number in exact arithmetic, but with high
// weights and approximate heights that are far off, lTPl is many orders
// of magnitude larger than vTPv and the difference keeps none of its
// digits. Each residual v = A x - l is formed from the unknowns instead:
// levelling lines, the pseudo-observations of the stochastic connection
// points and the height differences of every GPS session with its full
// weight matrix. The unknowns answer the normal equations only to the
// rounding of the inversion, which on strongly weighted observations
// outweighs their residuals: one step of iterative refinement
// (x + Q(n - Nx), with Nx - n = A'Pv) comes before the sum.
#pragma once

#include "adjust/solutioninterface.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// vTPv of the whole adjustment: levelling, stochastic connection points and
// GPS sessions, read from the solution (unknowns and Q, for the
// refinement) and the approximate heights H0.
double weighted_residual_sum(const RunState& rs, const PointTable& pts, const Levelling& niv, const Sessions& gps,
                             const Solution& sol);

}  // namespace kamir
