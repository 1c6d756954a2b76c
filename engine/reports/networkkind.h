// The block that names the kind of network and its point classes, on the
// heights page of the input and again above the adjusted heights.
#pragma once

#include "run/report.h"
#include "run/runstate.h"

namespace kamir {

// Free network (INETZ 1): the datum and non-datum counts; connected
// network: the counts of stochastic, hierarchical and new points, then an
// empty record. Each record after ten blanks; nothing is counted.
void write_network_kind(Report& rep, const PointClasses& cls, int IHOEH);

}  // namespace kamir
