// Network characteristics.
#pragma once

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Network characteristics per observation group and session.
void NETZCH(Channels& ch, RunState& rs, const Sessions& gps);

}  // namespace kamir
