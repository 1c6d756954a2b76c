// Network characteristics: the expected and achieved mean point error
// and the accuracy of every observation group.
//
// Each group (every GPS session, all sessions together, the levelling,
// the stochastic connection points, the sum of all) shows its share
// Omega of vTPv, its share Sr of the redundancy, its a-posteriori standard
// deviation s = sqrt(Omega/Sr) and the accuracy factor s/SIGMA0. A group
// without control (Sr <= 1e-6) and every group of a planning run shows
// SIGMA0 and the factor 1.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// The block "N E T Z - C H A R A K T E R I S T I K A" on a new report page
// and "/NETZ-STATISTIK" (IHTB = 1). Reads the group shares of sessions
// 1..ISESS (SESGRP), NIVGRP and BEWGRP.
void NETZCH(Channels& ch, const RunState& rs);

}  // namespace kamir
