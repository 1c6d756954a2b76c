// The lists of the heights page and the first point sections of the
// results file; the stochastic connection points enter the normal
// equations here.
#pragma once

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Lists the reordered point table by groups. Each stochastic connection
// point adds its weight (SIGMA0 / SIGMA)^2 to its diagonal element of the
// normal matrix and keeps that weight in SIGMA afterwards.
void list_points(Channels& ch, const RunState& rs, PointTable& pts, NormalEquations& ne);

}  // namespace kamir
