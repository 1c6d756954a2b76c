// Global parameters of the adjustment: observations, fixed heights,
// unknowns, datum defect and the redundancy f that every test uses.
#pragma once

#include "core/runstate.h"

namespace kamir {

struct GlobalCounts {
    int NHUNB = 0;  // unknown heights
    int npar = 0;   // integration parameters
    int NDEF = 0;   // datum defect
    int u = 0;      // all unknowns, datum row included
    int NRED = 0;   // redundancy
};

// The counts of a run.
GlobalCounts global_counts(const RunState& rs);

}  // namespace kamir
