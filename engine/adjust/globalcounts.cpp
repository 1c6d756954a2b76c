/*
 * Collects a run's unknown counts and derives u and the redundancy NRED, where the datum defect
 * NDEF adds to both.
 */
#include "adjust/globalcounts.h"

namespace kamir {

GlobalCounts global_counts(const RunState& rs)
{
    GlobalCounts c;
    c.NHUNB = rs.net.unk.heights;
    c.NDEF = rs.net.unk.datum;
    c.npar = rs.net.unk.params;
    const int observations = rs.net.cls.NPSEUD + rs.net.NNIV + rs.st.NGPSDH;
    // E.g. 12 observations, NDEF 1, 5 heights and no parameters: NRED = 12 + 1 - (5 + 0) = 8.
    c.NRED = observations + c.NDEF - (c.NHUNB + c.npar);
    c.u = c.NHUNB + c.npar + c.NDEF;
    return c;
}

}  // namespace kamir
