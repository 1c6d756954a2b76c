/*
 * Records each stochastic connection point 1..NBEW with its point-table data and a test of its
 * correction x(j) with cofactor Q(j,j). The tests also accumulate into one group share, whose
 * accuracy is formed after the loop.
 */
#include "adjust/connectionresults.h"

#include <utility>

#include "io/fields.h"

namespace kamir {

ConnectionPointResults connection_point_results(const TestGlobals& g, const PointTable& pts, const Solution& sol,
                                                int NBEW)
{
    ConnectionPointResults out;
    GroupShare group;
    for (int j = 1; j <= NBEW; ++j) {
        const auto q = static_cast<std::size_t>(j);
        ConnectionPointResult pt{io::fit(pts.NAMEH[q], 11), pts.HAUSG[q], pts.PBEW[q], {}};
        pt.test = test_connection_point(g, sol.x(j), pt.p, sol.Q(j, j));
        add_to_group(group, pt.test.r, pt.p, pt.test.VERB);
        if (pt.test.rejected) ++group.rejected;
        out.points.push_back(std::move(pt));
    }
    // Otherwise the group's sigma is estimated from the accumulated shares and s0.
    const double sg = g.planning ? g.s0 : group_sigma(group, g.s0);
    out.group = group_accuracy(group, sg, g.s0);
    return out;
}

}  // namespace kamir
