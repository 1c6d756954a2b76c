#include "adjust/residualsum.h"

#include <array>
#include <vector>

#include "core/approach.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// One observation row: coefficients on up to two heights and the
// integration parameters (unknowns 1-based), and its reduced observation.
struct ObsRow {
    std::array<int, 12> col{};
    std::array<double, 12> a{};
    int len = 0;
    double w = 0.0;
    void add(int c, double v)
    {
        col[at(len)] = c;
        a[at(len)] = v;
        ++len;
    }
    double times(const std::vector<double>& x) const
    {
        double s = 0.0;
        for (int k = 0; k < len; ++k) s += a[at(k)] * x[at(col[at(k)])];
        return s;
    }
};

// Adds the row of a height difference H(to) - H(from); given heights have
// no column.
void add_difference(ObsRow& r, int nhunb, int to, int from)
{
    if (to == from) return;
    if (to >= 1 && to <= nhunb) r.add(to, 1.0);
    if (from >= 1 && from <= nhunb) r.add(from, -1.0);
}

// Calls f(rows, P) for every group of correlated observations: each
// levelling line and stochastic connection point alone (P its weight), the
// height differences of a GPS session together (P the session's weights).
template <typename F>
void for_each_group(const RunState& rs, const PointTable& pts, const Levelling& niv, const Sessions& gps, F f)
{
    const int nhunb = rs.net.unk.heights;
    std::vector<ObsRow> rows(1);
    for (int q = 1; q <= rs.net.NNIV; ++q) {
        const int from = niv.IVON[at(q)], to = niv.INACH[at(q)];
        if (from <= 0 || to <= 0) continue;
        rows[0] = ObsRow{};
        add_difference(rows[0], nhunb, to, from);
        rows[0].w = niv.DH[at(q)] - (pts.H0[at(to)] - pts.H0[at(from)]);
        const double p = niv.PNIV[at(q)];
        f(rows, [p](int, int) { return p; });
    }
    // The first NBEW points of a connected network, weighted as listed.
    for (int k = 1; rs.net.cls.INETZ == 2 && k <= rs.net.cls.NBEW && k <= nhunb; ++k) {
        rows[0] = ObsRow{};
        rows[0].add(k, 1.0);
        const double p = pts.PBEW[at(k)];
        f(rows, [p](int, int) { return p; });
    }
    const ParameterCard& card = rs.net.card;
    if (card.IGPSTY != 0) return;
    const int npar = rs.net.unk.params;
    for (int s = 1; s <= card.ISESS; ++s) {
        const int n = gps.points(s);
        if (n < 2) continue;
        const GpsSession& ses = gps.session(s);
        const int iref = ses.reference().index;
        if (iref <= 0) continue;
        rows.assign(at(n - 1), ObsRow{});
        for (int k = 1; k < n; ++k) {
            ObsRow& r = rows[at(k - 1)];
            const int ik = ses.point(k).index;
            if (ik <= 0) continue;
            const double dh = ses.dh(k);
            add_difference(r, nhunb, ik, iref);
            const std::array<double, 10> a = integration_terms(card.IANSATZ, pts.RE[at(ik)], pts.HO[at(ik)],
                                                               pts.RE[at(iref)], pts.HO[at(iref)], dh);
            for (int c = 1; c <= npar; ++c) r.add(nhunb + c, a[at(c - 1)]);
            r.w = dh - (pts.H0[at(ik)] - pts.H0[at(iref)]);
        }
        f(rows, [&ses](int a, int b) { return ses.P(a, b); });
        rows.assign(1, ObsRow{});
    }
}

// v = Ax - l of one group, then f(b, (Pv)_b, v_b) for each of its rows.
template <typename Weight, typename F>
void weighted_residuals(const std::vector<ObsRow>& rows, Weight P, const std::vector<double>& x,
                        std::vector<double>& v, F f)
{
    const int m = static_cast<int>(rows.size());
    v.assign(at(m), 0.0);
    for (int k = 0; k < m; ++k) v[at(k)] = rows[at(k)].times(x) - rows[at(k)].w;
    for (int b = 0; b < m; ++b) {
        double s = 0.0;
        for (int a = 0; a < m; ++a) s += P(a + 1, b + 1) * v[at(a)];
        f(b, s, v[at(b)]);
    }
}

}  // namespace

double weighted_residual_sum(const RunState& rs, const PointTable& pts, const Levelling& niv, const Sessions& gps,
                             const Solution& sol)
{
    const Unknowns& unk = rs.net.unk;
    const int n = unk.heights + unk.params;
    const int u = unk.total();
    std::vector<double> x(at(u) + 1, 0.0), g(at(u) + 1, 0.0), dx(at(u) + 1, 0.0);
    for (int i = 1; i <= u; ++i) x[at(i)] = sol.x(i);

    // g = A'P(Ax - l) = Nx - n: what the solution leaves of the normal
    // equations. The inversion answers the normal equations only to its
    // own rounding; on strongly weighted observations that rounding
    // outweighs their residuals, so one step of refinement, dx = Q(n - Nx),
    // comes first (the solution itself stays as it is).
    std::vector<double> v;
    for_each_group(rs, pts, niv, gps, [&](const std::vector<ObsRow>& rows, auto P) {
        weighted_residuals(rows, P, x, v, [&](int b, double pv, double) {
            const ObsRow& r = rows[at(b)];
            for (int k = 0; k < r.len; ++k) g[at(r.col[at(k)])] += r.a[at(k)] * pv;
        });
    });
    std::vector<double> rhs(at(u) + 1, 0.0);
    for (int i = 1; i <= n; ++i) rhs[at(i)] = -g[at(i)];
    if (unk.datum == 1) {
        // The border row: d'x = 0, and the multiplier's share d k in row i.
        for (int i = 1; i <= unk.heights; ++i) {
            if (pts.IPTYP[at(i)] != 1) continue;
            rhs[at(i)] -= x[at(u)];
            rhs[at(u)] -= x[at(i)];
        }
    }
    sol.times(rhs, dx, u);
    for (int i = 1; i <= n; ++i) x[at(i)] += dx[at(i)];

    double sum = 0.0;
    for_each_group(rs, pts, niv, gps, [&](const std::vector<ObsRow>& rows, auto P) {
        weighted_residuals(rows, P, x, v, [&sum](int, double pv, double vb) { sum += pv * vb; });
    });
    return sum;
}

}  // namespace kamir
