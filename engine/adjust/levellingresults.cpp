#include "adjust/levellingresults.h"

#include <cmath>

namespace kamir {

LevellingResults::LevellingResults(const RunState& rs, const PointTable& pts, const Levelling& niv,
                                   const Solution& sol)
    : pts_(pts), niv_(niv), sol_(sol), g_(test_globals(rs)), count_(rs.net.NNIV), NHUNB_(rs.net.unk.heights)
{
}

LevellingLineResult LevellingResults::line(int k) const
{
    const auto q = static_cast<std::size_t>(k);
    LevellingLineResult l;
    l.nr = niv_.NRB[q];
    l.from_name = niv_.VON[q];
    l.to_name = niv_.NACH[q];
    l.from = niv_.IVON[q];
    l.to = niv_.INACH[q];
    l.dh = niv_.DH[q];
    l.p = niv_.PNIV[q];
    // The inverse of p = (SIGMA0/sigma)^2; for example, p = 4 gives sigma = SIGMA0/2.
    l.sigma = Statistics::SIGMA0 / std::sqrt(l.p);
    l.length = niv_.LEN[q];
    // A line with an end missing from the point table keeps a default-built test, and visit still
    // passes it to add_to_group.
    if (l.from == 0 || l.to == 0) return l;

    // Residual from the adjusted heights, e.g. 10.003 - 10.000 - 0.002 = 0.001 m.
    const double v = pts_.HAUSG[static_cast<std::size_t>(l.to)] - pts_.HAUSG[static_cast<std::size_t>(l.from)] - l.dh;
    // NHUNB_ is passed because the points after the unknown heights are fixed.
    const LineCofactor c = levelling_cofactor(sol_, l.from, l.to, NHUNB_);
    l.test = test_levelling(g_, v, l.p, c.q, c.size);
    return l;
}

GroupAccuracy LevellingResults::visit(const LevellingLineVisitor& visit) const
{
    GroupShare group;
    for (int k = 1; k <= count_; ++k) {
        const LevellingLineResult l = line(k);
        add_to_group(group, l.test.r, l.p, l.test.VERB);
        if (l.test.rejected) ++group.rejected;
        visit(l);
    }
    return group_accuracy(group, group_sigma(group, g_.s0), g_.s0);
}

void LevellingResults::visit_struck(const LevellingLineVisitor& visit) const
{
    // Struck lines never enter the group share; their positions are looked up by name because the
    // arrays hold only used lines.
    for (const StruckLevelling& s : niv_.struck) {
        LevellingLineResult l;
        l.nr = s.nr;
        l.from_name = s.from;
        l.to_name = s.to;
        l.from = pts_.index.find(s.from);
        l.to = pts_.index.find(s.to);
        l.dh = s.dh;
        l.sigma = s.sigma;
        l.length = s.length;
        l.struck = true;
        visit(l);
    }
}

}  // namespace kamir
