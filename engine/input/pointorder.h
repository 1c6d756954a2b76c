// The order of the point table on which every later step relies.
//
// Free network: the non-datum points first, the datum points last.
// Connected network: the stochastic connection points (code 2) first, then
// the new points (codes 0 and 1), then the hierarchical connection points
// (code 4). The order within the groups is the one the exchanges below
// produce; the unknowns and all lists follow it. Both orderings take time
// linear in the number of points.
#pragma once

#include "core/workarrays.h"

namespace kamir {

// Every datum point among the first IHOEH - NDAT positions changes place
// with the first non-datum point behind them.
void reorder_free(PointTable& pts, int IHOEH, int NDAT);

// Each position of a group takes every later point of that group in turn
// (the search does not stop at the first exchange).
void reorder_connected(PointTable& pts, int IHOEH, int NBEW, int NNEU, int NHIER);

}  // namespace kamir
