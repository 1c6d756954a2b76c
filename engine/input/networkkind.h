// The kind of network and the counts of its point classes, and the block
// that names them on the heights page of the input and again above the
// adjusted heights.
#pragma once

#include "core/report.h"
#include "core/runstate.h"

namespace kamir {

struct NetworkKind {
    bool free = true;      // a free network (INETZ 1)
    int datum = 0;         // free: datum points
    int nondatum = 0;      // free: the other points
    int stochastic = 0;    // connected: stochastic connection points
    int hierarchical = 0;  // connected: hierarchical connection points
    int new_points = 0;    // connected: new points
};

// Of the point classes cls among IHOEH points.
[[nodiscard]] NetworkKind network_kind(const PointClasses& cls, int IHOEH);

// Free network: the datum and non-datum counts; connected network: the
// counts of stochastic, hierarchical and new points, then an empty
// record. Each record after ten blanks; nothing is counted.
void write_network_kind(Report& rep, const NetworkKind& kind);

}  // namespace kamir
