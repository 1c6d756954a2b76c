/*
 * Copies H0 into HAUSG, then adds the solution to the first heights entries.
 */
#include "adjust/adjustedheights.h"

namespace kamir {

void form_adjusted_heights(PointTable& pts, const Solution& sol, int heights)
{
    pts.HAUSG = pts.H0;
    for (int i = 1; i <= heights; ++i) pts.HAUSG[i] += sol.x(i);
}

}  // namespace kamir
