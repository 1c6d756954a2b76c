// Global test and a-posteriori variance.
//
// Runs right after the solution: global parameters and redundancy, the
// characteristics of all tests, vTPv = |lTPl - x'n|, the a-posteriori
// standard deviation s0 = sqrt(vTPv/f), the test statistic
// TG = (s0/SIGMA0)**2 against FKRITG (equality accepts), the integration
// parameter tests, and finally the adjusted heights H0 + XVEK.
#pragma once

#include "adjust/solutioninterface.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Leaves vTPv in OMEGA, s0 in SIGPOST, f in NRED, the test
// characteristics in rs.st and the adjusted heights in H0.
void GLOTST(Channels& ch, RunState& rs, PointTable& pts, NormalEquations& ne, const Solution& sol);

}  // namespace kamir
