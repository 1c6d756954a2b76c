// Integration parameters and their significance tests.
#pragma once

#include <string>

#include "adjust/solutioninterface.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Reports the estimated integration parameters (adjustment) or their
// standard deviations (planning) with the tests PAPRIO and PAPOST. Reads
// the solution (values and cofactors) from position NHUNB + 1 on, and from
// the statistics SIGPOST and the critical values KPAPRIO and KPAPOST.
void PARTST(Channels& ch, const RunState& rs, const Statistics& st, const Solution& sol);

}  // namespace kamir
