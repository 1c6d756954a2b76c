// The block that names the kind of network and its point classes, on the
// heights page of the input and again above the adjusted heights.
#pragma once

#include "input/networkkind.h"
#include "run/report.h"

namespace kamir {

// Free network: the datum and non-datum counts; connected network: the
// counts of stochastic, hierarchical and new points, then an empty
// record. Each record after ten blanks; nothing is counted.
void write_network_kind(Report& rep, const NetworkKind& kind);

}  // namespace kamir
