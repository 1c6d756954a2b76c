// The kind of network and the counts of its point classes, as the
// heights page of the input and the adjusted heights show them.
#pragma once

#include "run/runstate.h"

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

}  // namespace kamir
