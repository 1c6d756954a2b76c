// Integration parameters and their significance tests.
#pragma once

#include <string>

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Letters of the parameters of approach IANSATZ in the order of the
// unknowns (M last).
std::string letters_of(int IANSATZ);

// Reports the estimated integration parameters (adjustment) or their
// standard deviations (planning) with the tests PAPRIO and PAPOST. Reads
// XVEK and the inverse NMAT from position NHUNB + 1 on, SIGPOST and the
// critical values KPAPRIO and KPAPOST; changes nothing later steps read.
void PARTST(Channels& ch, const RunState& rs, const NormalEquations& ne);

}  // namespace kamir
