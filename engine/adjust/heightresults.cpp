/*
 * Builds the listed height rows from the point table and the solution, with s0 taken from
 * rs.st.SIGPOST as the global test kept it. A free network (INETZ 1) splits its unknown heights
 * into nondatum and datum rows. A connected network lists the new points with s0 sqrt(Qii) and the
 * correction x, and lists the points after them as fixed with zeros. Points 1..NBEW are not listed
 * here.
 */
#include "adjust/heightresults.h"

#include <cmath>

#include "core/largevector.h"

namespace kamir {

namespace {

std::vector<AdjustedHeight> unknown_heights(const PointTable& pts, const Solution& sol, double s0, int first,
                                            int last)
{
    std::vector<AdjustedHeight> rows;
    // An empty range (last < first) reserves nothing and returns no rows.
    if (last >= first) reserve_large(rows, static_cast<std::size_t>(last - first) + 1);
    for (int i = first; i <= last; ++i) {
        const auto q = static_cast<std::size_t>(i);
        // A diagonal that rounding left just below zero is 0.
        const double qii = sol.Q(i, i);
        rows.push_back({pts.NAMEH[q], pts.HAUSG[q], s0 * (qii > 0.0 ? std::sqrt(qii) : 0.0), sol.x(i)});
    }
    return rows;
}

}  // namespace

HeightResults height_results(const RunState& rs, const PointTable& pts, const Solution& sol)
{
    const PointClasses& cls = rs.net.cls;
    const int IHOEH = rs.net.card.IHOEH;
    const double s0 = rs.st.SIGPOST;
    HeightResults r;
    r.kind = network_kind(cls, IHOEH);
    if (cls.INETZ == 1) {
        // With IHOEH 10 and NDAT 2, rows 1..8 are nondatum and rows 9..10 are datum; NDAT >= IHOEH
        // makes every row datum.
        const int nondatum = cls.NDAT < IHOEH ? IHOEH - cls.NDAT : 0;
        r.nondatum = unknown_heights(pts, sol, s0, 1, nondatum);
        r.datum = unknown_heights(pts, sol, s0, nondatum + 1, IHOEH);
        return r;
    }
    r.new_points = unknown_heights(pts, sol, s0, cls.NBEW + 1, cls.NBEW + cls.NNEU);
    // Fixed: their height stands, with no accuracy and no correction.
    for (int i = cls.NBEW + cls.NNEU + 1; i <= IHOEH; ++i) {
        const auto q = static_cast<std::size_t>(i);
        r.hierarchical.push_back({pts.NAMEH[q], pts.HAUSG[q], 0.0, 0.0});
    }
    return r;
}

}  // namespace kamir
