// Global test and a-posteriori variance.
//
// Runs right after the solution: global parameters and redundancy, the
// characteristics of all tests, vTPv (formed from the residuals), the a-posteriori
// standard deviation s0 = sqrt(vTPv/f), the test statistic
// TG = (s0/SIGMA0)**2 against FKRITG (equality accepts), the integration
// parameter tests, and finally the adjusted heights H0 + XVEK.
#pragma once

#include "adjust/solutioninterface.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Returns the run's statistics: rs.st with `vtpv` in OMEGA (and the check
// |lTPl - x'n| in OMEGA_NORMALS), f in NRED, the test characteristics and s0 in SIGPOST, which in
// planning is SIGMA0 (the one place that settles it). Leaves the adjusted
// heights H0 + XVEK in HAUSG.
[[nodiscard]] Statistics GLOTST(Channels& ch, const RunState& rs, PointTable& pts, const NormalEquations& ne,
                                const Solution& sol, double vtpv);

// The statistics step of a run after the solution: the global test, then
// the accuracy figures of the adjusted heights (HGENAU), both kept in rs.st.
void form_statistics(Channels& ch, RunState& rs, WorkArrays& w, const Solution& sol);

}  // namespace kamir
