// The first report page after the banner: the computation case and the
// block of essential parameters with the integration model.
#pragma once

#include "core/report.h"
#include "core/runstate.h"

namespace kamir {

// The case box ("N E T Z A U S G L E I C H U N G" or "N E T Z P L A N U N G").
void write_case_box(Report& rep, int IFALL);

// Counts of heights, levelled differences and sessions, the session type
// and the lines of the integration model IANSATZ.
void write_essentials(Report& rep, const ParameterCard& card);

}  // namespace kamir
