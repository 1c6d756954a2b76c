// The network characteristics in the report and the results file: the
// mean point errors and the accuracy of every observation group.
#pragma once

#include "adjust/networkstatistics.h"
#include "core/channels.h"
#include "core/runstate.h"

namespace kamir {

// The block "N E T Z - C H A R A K T E R I S T I K A" on a new report page
// and "/NETZ-STATISTIK" (IHTB = 1), of the figures n.
void NETZCH(Channels& ch, const RunState& rs, const NetworkStatistics& n);

}  // namespace kamir
