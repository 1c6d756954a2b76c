#include "gps/sessionresults.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "adjust/solution.h"
#include "adjust/thresholds.h"
#include "adjust/toolkit.h"
#include "adjust/sessionshare.h"
#include "gps/design.h"
#include "gps/sessioncolumns.h"
#include "gps/sessionpage.h"
#include "io/fields.h"
#include "run/sinks.h"

namespace kamir {

using namespace io;

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Sizes of one session: its height differences, height unknowns and
// integration parameters.
struct SessionSize {
    int ndh = 0, nhunb = 0, npar = 0;
    int u() const { return nhunb + npar; }
};

// P := the stored weight matrix of session s.
void load_weights(Sessions& gps, int s, int ndh, MatView P)
{
    for (int b = 1; b <= ndh; ++b)
        for (int a = 1; a <= ndh; ++a) P(a, b) = gps.weight(s, a, b);
}

// W := P Qvv P = P - P Qll P with Qll = A Qxx A'; M := Qll P is kept for
// the redundancy numbers r_k = 1 - M_kk.
void session_products(Console& con, MatView A, const Solution& sol, MatView P, MatView W, MatView M,
                      const SessionSize& n)
{
    const int m = n.ndh;
    ATPA(A, sol.block(n.u()), W, 1, m, 1, n.u(), 1, n.u(), 1);
    const LineSink warn = to_console(con);
    MMSPEZ(W, m, m, P, m, m, M, m, m, 1, warn);
    MMSPEZ(P, m, m, M, m, m, W, m, m, 1, warn);
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= m; ++i) W(i, j) = P(i, j) - W(i, j);
}

// Names, observed and adjusted height differences and residuals of the
// session; WVEK := v.
std::vector<GpsObservation> residuals(Channels& ch, int s, const PointTable& pts,
                                      Sessions& gps, SessionWork& ses, const Solution& sol,
                                      const SessionSize& n)
{
    const int ref = n.ndh + 1;
    const int iref = session_point(ch, pts, gps, s, ref);
    const MatView A = ses.ASES.view();
    std::vector<GpsObservation> obs(at(n.ndh));
    for (int k = 1; k <= n.ndh; ++k) {
        GpsObservation& o = obs[at(k - 1)];
        const int ik = session_point(ch, pts, gps, s, k);
        double poly = 0.0;
        for (int c = 1; c <= n.npar; ++c) poly += A(k, n.nhunb + c) * sol.x(n.nhunb + c);
        o.ref = gps.name(s, ref);
        o.point = gps.name(s, k);
        o.dh = gps.height(s, k) - gps.height(s, ref);
        o.dh_adj = pts.HAUSG[at(ik)] - pts.HAUSG[at(iref)];
        o.VERB = o.dh_adj + poly - o.dh;
        ses.WVEK[at(k)] = o.VERB;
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
void test_observation(const RunState& rs, const TestGlobals& g, GpsObservation& o, int k, SessionWork& ses,
                      NormalEquations& ne, const Solution& sol, const SessionSize& n)
{
    const bool planning = g.planning;
    const MatView M = ses.WORK2.view();
    o.r = 1.0 - M(k, k);
    const double q = ZEILQF(sol.block(n.u()), ses.ASES.view(), ses.UVEC, n.u(), rs.net.card.IANSATZ, k, n.nhunb);
    o.sigma = g.s0post * std::sqrt(q > 0.0 ? q : 0.0);
    const double SPf = g.SPPOST * g.s0post / g.s0;
    o.t = BEOTST(ses.WORK1.view(), ses.PL.view(), ses.BVEC2, k, g, SPf, o.r);
    o.infl = EINFLU(ses.ASES.view(), ses.PL.view(), sol, k, planning ? o.t.GRZW : o.t.GF,
                    n.npar, n.nhunb, n.ndh, g, {ses.BVEC1, ne.GVEC1, ne.GVEC2, ne.NSVEK});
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

// Report line, gross-error block of a rejected observation, results line.
void write_observation(Channels& ch, const RunState& rs, const GpsObservation& o, bool planning)
{
    Report& rep = ch.report;
    rep.put(gps_report_line(o, planning));
    const bool counted_first = !planning && o.controlled;
    if (counted_first) ZEILEN(rep, 1);
    if (o.rejected) {
        ZEILEN(rep, 5);
        GFBLOK(rep, o.gross_error_block());
    }
    if (rs.IHTB == 1) ch.results.put(gps_results_line(o, planning));
    if (!counted_first) ZEILEN(rep, 1);
}

void announce_session(Channels& ch, const RunState& rs, int s)
{
    session_progress(ch, s);
    if (rs.IHTB == 1) {
        ch.results.empty();
        ch.results.put("/GPSREL-POST");
        ch.results.put(Rec("ITEST                 = ") << I(5, rs.net.card.ITEST));
        ch.results.put(Rec("SESSION-NR.           = ") << I(5, s));
    }
    session_page(ch.report, s);
}

}  // namespace

SessionResult GPSTST(Channels& ch, const RunState& rs, int s, const PointTable& pts, Sessions& gps,
                     SessionWork& ses, NormalEquations& ne, const Solution& all)
{
    const TestGlobals g = test_globals(rs);
    SessionSize n;
    // The input stops every session with fewer than two points.
    n.ndh = std::max(0, gps.IANZ[at(s)] - 1);
    n.nhunb = rs.net.unk.heights;
    n.npar = NPARAM(rs.net.card.IANSATZ);
    SessionResult res;

    NULLV(ses.WVEK, ses.ASES.rows());
    NULLM(ses.ASES.view(), ses.ASES.rows(), ses.ASES.cols());
    load_weights(gps, s, n.ndh, ses.PL.view());
    session_point(ch, pts, gps, s, n.ndh + 1);
    write_gps_table_head(ch.report, g.planning);
    rebuild_design_rows(ch, rs, s, pts, gps, ses.ASES.view());
    // From here on the unknowns are the session's own columns.
    std::vector<int> cols = touched_columns(ses.ASES.view(), n.ndh, n.nhunb, n.npar);
    compress_columns(ses.ASES.view(), n.ndh, cols);
    n.nhunb = static_cast<int>(cols.size()) - n.npar;
    const SessionColumns sol(all, std::move(cols));

    ch.progress("        Berechnung der Produkte (QvP,PQvP,..)");
    session_products(ch.con, ses.ASES.view(), sol, ses.PL.view(), ses.WORK1.view(), ses.WORK2.view(), n);
    res.obs = residuals(ch, s, pts, gps, ses, sol, n);
    MATVEK(ses.PL.view(), ses.WVEK, ses.BVEC2, n.ndh);

    ch.progress("        Referenzpunkt-Test");
    res.ref = REFTST(ch, rs, gps.name(s, n.ndh + 1), ses.WORK1.view(), ses.PL.view(), ses.BVEC2, n.ndh, g);
    if (g.planning && rs.IHTB == 1) ch.results.put(kGpsPlanningResultsHead);

    ch.progress("        Ausgabe der Höhenunterschiede und Tests");
    double red = 0.0, sum_sigma = 0.0;
    for (int k = 1; k <= n.ndh; ++k) {
        GpsObservation& o = res.obs[at(k - 1)];
        test_observation(rs, g, o, k, ses, ne, sol, n);
        red += o.r;
        sum_sigma += o.sigma;
        write_observation(ch, rs, o, g.planning);
    }

    ch.progress("    Varianzkomponentenschätzung für rel. GPS");
    res.var = variance_component(XTAX(n.ndh, ses.PL.view(), ses.WVEK), red, g.s0, g.planning);
    res.var.SIGSES_post = gps.SIGSES[at(s)] * g.s0post / g.s0;
    res.var.mean_adjusted = n.ndh > 0 ? sum_sigma / n.ndh : 0.0;
    write_variance_component(ch.report, s, res.var);
    return res;
}

std::vector<GroupShare> GPSAUS(Channels& ch, const RunState& rs, const PointTable& pts, Sessions& gps,
                               SessionWork& ses, NormalEquations& ne, const Solution& sol)
{
    std::vector<GroupShare> shares(static_cast<std::size_t>(std::max(rs.net.card.ISESS, 0)) + 1);
    ch.progress("... RELATIVE GPS-SESSIONS NACH DER AUSGL. ");
    KOPFZ(ch.report);
    gps_banner(ch.report);
    write_gps_legend(ch.report);
    for (int s = 1; s <= rs.net.card.ISESS; ++s) {
        announce_session(ch, rs, s);
        NULLM(ses.WORK1.view(), ses.WORK1.rows(), ses.WORK1.cols());
        const SessionResult r = GPSTST(ch, rs, s, pts, gps, ses, ne, sol);
        const auto rejected = std::count_if(r.obs.begin(), r.obs.end(), [](const GpsObservation& o) { return o.rejected; });
        shares[at(s)] = GroupShare{r.var.OMSES, r.var.REDSES, static_cast<int>(rejected)};
    }
    return shares;
}

}  // namespace kamir
