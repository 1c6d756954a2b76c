// The adjusted heights: the approximate heights plus the solved unknowns.
#pragma once

#include "adjust/solutioninterface.h"
#include "core/workarrays.h"

namespace kamir {

// HAUSG = H0, plus x for the unknown heights 1..heights (the fixed points
// after them keep H0).
void form_adjusted_heights(PointTable& pts, const Solution& sol, int heights);

}  // namespace kamir
