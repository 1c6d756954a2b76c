// The stochastic connection points in the adjusted heights report: the
// tests of their given heights, their lines and the group accuracy block.
#pragma once

#include "adjust/connectionresults.h"
#include "core/channels.h"

namespace kamir {

// Column head of "/FPS-POST" in the case of the run.
const char* connection_point_columns(bool planning);

// The lines of the points as their records give them, then the group
// block.
void list_connection_points(Channels& ch, bool results_on, bool planning, const ConnectionPointResults& results);

}  // namespace kamir
