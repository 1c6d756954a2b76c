// The block of the global parameters of the adjustment: observations,
// fixed heights, unknowns, datum defect and redundancy.
#pragma once

#include "adjust/globalcounts.h"
#include "core/report.h"
#include "core/results.h"
#include "core/runstate.h"

namespace kamir {

// Writes the counts c of the run rs: the block "GLOBALE PARAMETER DER
// ERFOLGTEN AUSGLEICHUNG" on a new report page and "/BEOBACHTUNGEN UND
// UNBEKANNTE" (IHTB = 1).
void GLOPAR(Report& rep, Results& res, const RunState& rs, const GlobalCounts& c);

}  // namespace kamir
