// The stochastic connection points in the adjusted heights report: the
// tests of their given heights, their lines and the group accuracy block.
#pragma once

#include "adjust/observationtests.h"
#include "adjust/solution.h"
#include "run/channels.h"
#include "run/workarrays.h"

namespace kamir {

// Column head of "/FPS-POST" in the case of the run.
const char* connection_point_columns(bool planning);

// The lines of the points 1..NBEW as their records give them, then the
// group block; `group` receives the group's share for the network
// characteristics.
void list_connection_points(Channels& ch, bool results_on, const TestGlobals& g, const PointTable& pts,
                            const Solution& sol, int NBEW, GroupShare& group);

}  // namespace kamir
