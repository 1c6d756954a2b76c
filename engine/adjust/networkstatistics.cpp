/*
 * Builds the network characteristics from the run's statistics. Each session share goes through
 * accuracy() into the session list while its Omega and Sr are added to running sums. Those sums
 * give the GPS group when there is more than one session. The levelling and connection shares are
 * then added to the same sums before the total is formed, so the GPS figure covers sessions only
 * and the total covers every group.
 */
#include "adjust/networkstatistics.h"

#include <cmath>

#include "core/thresholds.h"

namespace kamir {

namespace {

GroupAccuracy accuracy(double omega, double red, bool planning)
{
    GroupAccuracy g{{omega, red}, Statistics::SIGMA0, 1.0};
    // A planning run or a group without redundancy keeps SIGMA0 and factor 1; for example Omega
    // 0.02 with Sr 2 gives sigma 0.1 and factor 0.1/SIGMA0.
    if (planning || red <= kNoGroupRedundancy) return g;
    g.sigma = std::sqrt(std::fabs(omega / red));
    g.factor = g.sigma / Statistics::SIGMA0;
    return g;
}

}  // namespace

NetworkStatistics network_statistics(const RunState& rs)
{
    const Statistics& st = rs.st;
    const bool planning = rs.net.card.IFALL == 1;
    NetworkStatistics n;
    n.MPFPRIO = st.MPFPRIO;
    n.MPFPOST = st.MPFPOST;
    double omega = 0.0, red = 0.0;
    // SESGRP is indexed by the session number from 1, while n.sessions holds session k at index k
    // - 1.
    for (int k = 1; k <= rs.net.card.ISESS; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // A session without results (none reported) has no share.
        const GroupShare share = at < st.SESGRP.size() ? st.SESGRP[at] : GroupShare{};
        n.sessions.push_back(accuracy(share.OMEGA, share.RED, planning));
        omega += share.OMEGA;
        red += share.RED;
    }
    // With a single session the GPS group would only repeat that session, so gps stays empty.
    if (rs.net.card.ISESS > 1) {
        GroupAccuracy gps = accuracy(omega, red, planning);
        // Without control in all sessions the last session's s and F stand.
        if (red <= kNoGroupRedundancy) {
            gps.sigma = n.sessions.back().sigma;
            gps.factor = n.sessions.back().factor;
        }
        n.gps = gps;
    }
    // The lambda adds to the same omega and red that already hold every session, so n.sum covers
    // all groups.
    auto group = [&](const GroupShare& share) {
        omega += share.OMEGA;
        red += share.RED;
        return accuracy(share.OMEGA, share.RED, planning);
    };
    if (rs.net.NNIV > 0) n.levelling = group(st.NIVGRP);
    if (rs.net.cls.NBEW > 0) n.connection = group(st.BEWGRP);
    n.sum = accuracy(omega, red, planning);
    return n;
}

}  // namespace kamir
