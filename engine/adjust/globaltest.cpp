#include "adjust/globaltest.h"

#include <cmath>

#include "core/thresholds.h"

namespace kamir {

GlobalTest global_test(const RunState& rs, const NormalEquations& ne, const Solution& sol, double vtpv)
{
    constexpr double SIGMA0 = Statistics::SIGMA0;
    GlobalTest g;
    g.planning = rs.net.card.IFALL == 1;
    g.counts = global_counts(rs);
    const GlobalCounts& c = g.counts;
    g.tests = test_characteristics(c.NRED);

    // vTPv from the residuals. lTPl - x'n over the heights and integration
    // parameters (the datum multiplier has no share) is kept as a check
    // only: it is the small difference of two large sums.
    double xn = 0.0;
    for (int i = 1; i <= c.u - c.NDEF; ++i) xn += sol.x(i) * ne.NVEK[i];
    g.vtpv_check = std::fabs(rs.st.LTPL - xn);
    g.vtpv = vtpv;

    double s0 = c.NRED > 0 ? std::sqrt(std::fabs(g.vtpv / c.NRED)) : SIGMA0;
    // A planning run has no a-posteriori s0 of its own; every later step
    // reads the one settled here.
    if (g.planning) s0 = SIGMA0;
    g.s0_estimate = s0;
    g.TG = (1.0 / SIGMA0) * s0 * s0 * (1.0 / SIGMA0);

    // Residuals that vanish although the network has redundancy: s0 = 0
    // would make every a-posteriori figure zero, so s0 keeps the a-priori
    // value and the test accepts.
    g.vanished = std::fabs(s0 / SIGMA0) < kNoResiduals;
    g.s0 = g.vanished ? SIGMA0 : s0;
    g.accepted = g.TG <= g.tests.FKRITG;
    return g;
}

void keep_global_test(Statistics& st, const GlobalTest& g)
{
    st.NRED = g.counts.NRED;
    st.tests = g.tests;
    st.OMEGA_NORMALS = g.vtpv_check;
    st.OMEGA = g.vtpv;
    st.SIGPOST = g.s0;
    st.TG = g.TG;
    st.TG_ACCEPTED = g.accepted;
}

}  // namespace kamir
