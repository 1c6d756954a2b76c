// The global test in the report and the results file: the global
// parameters, the characteristics of the tests, then on a page of its own
// s0 a priori and a posteriori, vTPv, TG and the decision.
#pragma once

#include "adjust/globaltest.h"
#include "core/channels.h"

namespace kamir {

// Writes the global test g of the run rs.
void GLOTST(Channels& ch, const RunState& rs, const GlobalTest& g);

}  // namespace kamir
