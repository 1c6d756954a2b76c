#include "gps/sessionresults.h"

#include <algorithm>
#include <cmath>

#include "adjust/toolkit.h"
#include "core/approach.h"
#include "core/thresholds.h"
#include "gps/observationtest.h"
#include "gps/sessioncolumns.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Sizes of one session: its height differences, the height unknowns it
// touches and the integration parameters.
struct SessionSize {
    int ndh = 0, nhunb = 0, npar = 0;
    int u() const { return nhunb + npar; }
};

// The session's products: W = P Qvv P = P - P Qll P with Qll = A Qxx A',
// and M = Qll P for the redundancy numbers r_k = 1 - M_kk.
struct Products {
    Matrix W, M;
};

Products session_products(const LineSink& warn, MatView A, const Solution& sol, MatView P, const SessionSize& n)
{
    const int m = n.ndh;
    Products out{Matrix(m, m), Matrix(m, m)};
    const MatView W = out.W.view(), M = out.M.view();
    ATPA(A, sol.block(n.u()), W, 1, m, 1, n.u(), 1, n.u(), 1);
    MMSPEZ(W, m, m, P, m, m, M, m, m, 1, warn);
    MMSPEZ(P, m, m, M, m, m, W, m, m, 1, warn);
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= m; ++i) W(i, j) = P(i, j) - W(i, j);
    return out;
}

// Names, observed and adjusted height differences and residuals of the
// session; v := the residuals (1..ndh).
std::vector<GpsObservation> residuals(const PointTable& pts, const GpsSession& ses, const Solution& sol,
                                      const SessionSize& n, std::vector<double>& v)
{
    const int iref = ses.reference().index;
    const Matrix& A = ses.A;
    std::vector<GpsObservation> obs(at(n.ndh));
    v.assign(at(n.ndh) + 1, 0.0);
    for (int k = 1; k <= n.ndh; ++k) {
        GpsObservation& o = obs[at(k - 1)];
        const int ik = ses.point(k).index;
        double poly = 0.0;
        for (int c = 1; c <= n.npar; ++c) poly += A(k, n.nhunb + c) * sol.x(n.nhunb + c);
        o.ref = ses.reference().name;
        o.point = ses.point(k).name;
        o.dh = ses.dh(k);
        o.dh_adj = pts.HAUSG[at(ik)] - pts.HAUSG[at(iref)];
        o.VERB = o.dh_adj + poly - o.dh;
        v[at(k)] = o.VERB;
    }
    return obs;
}

// The percentage SZ rounded half away from zero; a value beyond any
// field shows as the field's overflow signs.
long long percent(double sz)
{
    return std::fabs(sz) < 1e9 ? std::llround(sz) : 1000000000LL;
}

// Tests and effects of observation k (the residuals, W and Pv are formed).
void test_observation(const RunState& rs, const TestGlobals& g, GpsObservation& o, int k, MatView A, MatView P,
                      Products& pr, const std::vector<double>& Pv, const Solution& sol, const SessionSize& n)
{
    const bool planning = g.planning;
    o.r = 1.0 - pr.M(k, k);
    std::vector<double> row(at(n.u()) + 1, 0.0);
    const double q = ZEILQF(sol.block(n.u()), A, row, n.u(), rs.net.card.IANSATZ, k, n.nhunb);
    o.sigma = g.s0post * std::sqrt(q > 0.0 ? q : 0.0);
    const double SPf = g.SPPOST * g.s0post / g.s0;
    o.t = BEOTST(pr.W.view(), P, Pv, k, g, SPf, o.r);
    std::vector<double> e(at(n.ndh) + 1), gv(at(n.u()) + 1), dx(at(n.u()) + 1), gp(at(n.npar) + 1);
    o.infl = EINFLU(A, P, sol, k, planning ? o.t.GRZW : o.t.GF, n.npar, n.nhunb, n.ndh, g, {e, gv, dx, gp});
    o.EFX = std::sqrt(std::fabs(o.t.EF * o.t.EF - o.infl.EFpar * o.infl.EFpar));
    o.EFXpost = std::sqrt(std::fabs(o.t.EFpost * o.t.EFpost - o.infl.EFparpost * o.infl.EFparpost));
    o.SZ = std::fabs(o.t.EF) > kNoReliability ? percent(100.0 * (o.t.EF - o.EFX) / o.t.EF) : 0;
    o.EFXSP = o.EFX * g.SPPOST;
    o.EFXpostSP = g.SPPOST * o.EFXpost;
    o.KORR = o.dh_adj - o.dh - o.VERB;
    o.controlled = o.r > (planning ? kGpsControlPlanning : kGpsControlAdjustment);
    o.rejected =
        !planning && o.controlled && rejected_by_rule(rs.net.card.ITEST, o.t.TPRIO, o.t.TPOST, g.KTPRIO, g.KTPOST);
}

}  // namespace

GroupShare SessionResult::share() const
{
    const auto rejected = std::count_if(obs.begin(), obs.end(), [](const GpsObservation& o) { return o.rejected; });
    return GroupShare{var.OMSES, var.REDSES, static_cast<int>(rejected)};
}

SessionResult session_results(const RunState& rs, const TestGlobals& g, int nr, const PointTable& pts,
                              GpsSession& ses, const Solution& all, const LineSink& progress,
                              const LineSink& warn)
{
    SessionSize n;
    n.ndh = ses.ndh();
    n.npar = NPARAM(rs.net.card.IANSATZ);
    n.nhunb = static_cast<int>(ses.cols.size()) - n.npar;
    SessionResult res;
    res.nr = nr;
    res.reference = ses.reference().name;
    // From here on the unknowns are the session's own columns.
    const SessionColumns sol(all, ses.cols);
    const MatView A = ses.A.view(), P = ses.P.view();

    progress("        Berechnung der Produkte (QvP,PQvP,..)");
    Products pr = session_products(warn, A, sol, P, n);
    std::vector<double> v, Pv(at(n.ndh) + 1, 0.0);
    res.obs = residuals(pts, ses, sol, n, v);
    MATVEK(P, v, Pv, n.ndh);

    progress("        Referenzpunkt-Test");
    res.ref = reference_test(pr.W.view(), P, Pv, n.ndh, g, rs.net.card.ITEST);

    progress("        Ausgabe der Höhenunterschiede und Tests");
    double red = 0.0, sum_sigma = 0.0;
    for (int k = 1; k <= n.ndh; ++k) {
        GpsObservation& o = res.obs[at(k - 1)];
        test_observation(rs, g, o, k, A, P, pr, Pv, sol, n);
        red += o.r;
        sum_sigma += o.sigma;
    }

    progress("    Varianzkomponentenschätzung für rel. GPS");
    res.var = variance_component(XTAX(n.ndh, P, v), red, g.s0, g.planning);
    res.var.SIGSES_post = ses.SIGSES * g.s0post / g.s0;
    res.var.mean_adjusted = n.ndh > 0 ? sum_sigma / n.ndh : 0.0;
    return res;
}

}  // namespace kamir
