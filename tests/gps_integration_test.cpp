// GPS integration end to end: for every integration approach a synthetic
// network of levelling and GPS sessions is adjusted, and the heights, the
// integration parameters and every figure of the session results are
// compared with an independent adjustment of the same observations
// (gps_reference.h: Cholesky, extended model for the tests).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "gps/sessionresults.h"
#include "gps_network.h"
#include "reports/sessionreport.h"
#include "reports_fixture.h"

namespace kamir::test {
namespace {

using gpsref::Mat;
using gpsref::Vec;

// Approach 0 has no polynomial and no scale term; the two-digit approaches add the scale term M to
// the terms of the family in their tens digit, so each family is run with and without M.
const int kApproaches[] = {0, 1, 11, 2, 21, 3, 31, 4, 41};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The tolerance grows with the size of the expected value: tol 1e-7 and want 2 give 3e-7, while a
// value near zero keeps about tol itself.
double rel(double want, double tol) { return tol * (1.0 + std::fabs(want)); }

// Heights and parameters of the engine against the independent solution.
void expect_unknowns(const SynthNetwork& net, const SynthRun& run, const ReferenceModel& m, const Vec& x)
{
    // The expected height is the written approximate height plus the reference correction in the
    // point's column; a fixed point has no column and keeps its approximate height.
    for (const SynthPoint& p : net.points) {
        const double want = net.approx.at(p.name) + (m.column.count(p.name) ? x[m.column.at(p.name)] : 0.0);
        EXPECT_NEAR(run.w.pts.HAUSG[at(run.index(p.name))], want, 1e-8) << p.name;
    }
    // The engine stores the unknowns 1-based with the parameters after the heights, so parameter c
    // is at nhunb + 1 + c, while the reference keeps it at nheights + c.
    const int nhunb = run.rs.net.unk.heights;
    for (std::size_t c = 0; c < m.npar; ++c)
        EXPECT_NEAR(run.sol->x(nhunb + 1 + static_cast<int>(c)), x[m.nheights + c], 1e-10) << "parameter " << c + 1;
}

// The textbook figures of one session from the independent solution.
struct SessionReference {
    Mat R;  // redundancy matrix Qvv P
    Vec sigma_hat;
};

// Builds Qll = A Q A' of the adjusted block observations, then R = I - Qll P, whose diagonal holds
// the redundancy numbers, and sigma_hat_i = s0post sqrt(Qll_ii).
SessionReference session_reference(const gpsref::Solution& sol, const gpsref::Block& b, double s0post)
{
    const std::size_t m = b.l.size();
    SessionReference ref;
    Mat qll = gpsref::zeros(m, m);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j) qll[i][j] = gpsref::dot(b.A[i], gpsref::mul(sol.Q, b.A[j]));
    ref.R = gpsref::zeros(m, m);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            double s = 0.0;
            for (std::size_t k = 0; k < m; ++k) s += qll[i][k] * b.P[k][j];
            ref.R[i][j] = (i == j ? 1.0 : 0.0) - s;
        }
    for (std::size_t i = 0; i < m; ++i) ref.sigma_hat.push_back(s0post * std::sqrt(qll[i][i]));
    return ref;
}

// sqrt(dx' N dx) / s0 and the part of A'P e on the parameters weighed by
// the parameter block of N alone.
struct Effects {
    double EF = 0.0, EFpar = 0.0, EP = 0.0;
};

// dx is the shift of all unknowns caused by an error e on observation k; EF is its norm in the
// metric of N over sigma0, EP its effect on the height part of row k. EFpar repeats the norm with
// the parameter block of N alone, taking the right-hand side A_par' P e_k e. With no parameters,
// as in approach 0, EFpar stays 0.
Effects effects(const gpsref::Solution& sol, const ReferenceModel& m, const gpsref::Block& b, std::size_t k,
                double e)
{
    Effects f;
    const Vec dx = gpsref::error_effect(sol, b, k, e);
    f.EF = std::sqrt(gpsref::dot(dx, gpsref::mul(sol.N, dx))) / kSigma0;
    for (std::size_t j = 0; j < m.nheights; ++j) f.EP += b.A[k][j] * dx[j];
    if (m.npar == 0) return f;
    Mat npp = gpsref::zeros(m.npar, m.npar);
    for (std::size_t a = 0; a < m.npar; ++a)
        for (std::size_t c = 0; c < m.npar; ++c) npp[a][c] = sol.N[m.nheights + a][m.nheights + c];
    Vec gp(m.npar, 0.0);
    for (std::size_t i = 0; i < b.l.size(); ++i)
        for (std::size_t a = 0; a < m.npar; ++a) gp[a] += b.A[i][m.nheights + a] * b.P[i][k] * e;
    f.EFpar = std::sqrt(gpsref::dot(gp, gpsref::mul(gpsref::spd_inverse(npp), gp))) / kSigma0;
    return f;
}

// Every figure of observation k of the adjustment case.
void expect_observation(const GpsObservation& o, const gpsref::Solution& sol, const ReferenceModel& m,
                        std::size_t block, std::size_t k, const SessionReference& ref)
{
    const gpsref::Block& b = m.blocks[block];
    const Vec& v = sol.v[block];
    double poly = 0.0;
    // The parameter part of row k times the solved parameters is the polynomial and scale
    // correction; the engine reports its negative as KORR.
    for (std::size_t c = 0; c < m.npar; ++c) poly += b.A[k][m.nheights + c] * sol.x[m.nheights + c];
    EXPECT_NEAR(o.VERB, v[k], 1e-9);
    // The adjusted difference must split exactly into the observed difference, the residual and
    // the correction.
    EXPECT_NEAR(o.dh + o.VERB + o.KORR, o.dh_adj, 1e-9);
    EXPECT_NEAR(o.KORR, -poly, 1e-9);
    EXPECT_NEAR(o.r, ref.R[k][k], 1e-9);
    EXPECT_NEAR(o.sigma, ref.sigma_hat[k], 1e-10);

    // A unit vector on k gives the extended model one extra column, a gross error on observation k
    // alone; nabla is its estimate, q its cofactor, omega the residual square sum of the extended
    // model.
    Vec unit(b.l.size(), 0.0);
    unit[k] = 1.0;
    const gpsref::Extended ext = gpsref::extended(m.blocks, m.u(), block, unit);
    // The extended model has one unknown more, hence f - 1 degrees of freedom for the a-posteriori
    // scale.
    const double s_without = std::sqrt(ext.omega / (sol.f - 1));
    EXPECT_NEAR(o.t.GF, ext.nabla, rel(ext.nabla, 1e-7));
    EXPECT_NEAR(o.t.TPRIO, std::fabs(ext.nabla) / (kSigma0 * std::sqrt(ext.q)), 1e-6);
    EXPECT_NEAR(o.t.TPOST, std::fabs(ext.nabla) / (s_without * std::sqrt(ext.q)), 1e-6);
    const Effects f = effects(sol, m, b, k, ext.nabla);
    EXPECT_NEAR(o.t.EF, f.EF, 1e-6);
    EXPECT_NEAR(o.infl.EFpar, f.EFpar, 1e-6);
    EXPECT_NEAR(o.infl.EP, f.EP, 1e-10);
    // fabs keeps the root real when EF and EFpar are almost equal.
    EXPECT_NEAR(o.EFX, std::sqrt(std::fabs(f.EF * f.EF - f.EFpar * f.EFpar)), 1e-6);
}

// The common error of the reference point: column -1 on every row.
void expect_reference_test(const RefTest& t, const gpsref::Solution& sol, const ReferenceModel& m, std::size_t block)
{
    const gpsref::Block& b = m.blocks[block];
    // Each session row is H(k) - H(n), so an error of the reference point n enters every row with
    // -1.
    const gpsref::Extended ext = gpsref::extended(m.blocks, m.u(), block, Vec(b.l.size(), -1.0));
    double sp = 0.0;
    for (const Vec& row : b.P)
        for (double p : row) sp += p;
    // The expected redundancy of the reference-point test is 1/q divided by the sum of all
    // elements of P.
    EXPECT_NEAR(t.r, (1.0 / ext.q) / sp, 1e-9);
    EXPECT_NEAR(t.GF, ext.nabla, rel(ext.nabla, 1e-7));
    EXPECT_NEAR(t.TPRIO, std::fabs(ext.nabla) / (kSigma0 * std::sqrt(ext.q)), 1e-6);
    EXPECT_NEAR(t.TPOST, std::fabs(ext.nabla) / (std::sqrt(ext.omega / (sol.f - 1)) * std::sqrt(ext.q)), 1e-6);
}

// A synthetic network adjusted by the engine and by the reference.
struct Adjusted {
    // Members are built in declaration order, net first, so run and m see the generated network
    // and sol uses m; reordering the fields would break this.
    Adjusted(int approach, int ifall, bool noisy, bool free_network = false)
        : net(generated(approach, ifall, noisy, free_network)), run(net), m(reference_model(net)),
          sol(gpsref::solve(m.blocks, m.u()))
    {
    }
    static SynthNetwork generated(int approach, int ifall, bool noisy, bool free_network)
    {
        SynthNetwork n = synthetic_network(approach, ifall, free_network);
        generate(n, noisy);
        return n;
    }
    SessionResult session(std::size_t s)
    {
        // Both sinks discard their lines, so the session results are computed without printing
        // anything.
        const LineSink quiet = [](std::string_view) {};
        return session_results(run.rs, test_globals(run.rs), static_cast<int>(s), run.w.pts,
                               run.w.gps.session(static_cast<int>(s)), *run.sol, quiet, quiet);
    }

    SynthNetwork net;
    SynthRun run;
    ReferenceModel m;
    gpsref::Solution sol;
};

TEST(GpsIntegration, EveryApproachAgreesWithAnIndependentAdjustment)
{
    for (const int approach : kApproaches) {
        SCOPED_TRACE("IANSATZ " + std::to_string(approach));
        Adjusted a(approach, 2, true);
        const SynthNetwork& net = a.net;
        const ReferenceModel& m = a.m;
        const gpsref::Solution& sol = a.sol;
        // An ASSERT returns from the whole test body, so a redundancy mismatch also skips the
        // approaches that follow.
        ASSERT_EQ(a.run.rs.st.NRED, sol.f);
        EXPECT_NEAR(a.run.rs.st.SIGPOST, sol.s0post(), 1e-12);
        expect_unknowns(net, a.run, m, sol.x);

        double red_total = 0.0;
        for (std::size_t s = 0; s < net.sessions.size(); ++s) {
            SCOPED_TRACE("session " + std::to_string(s + 1));
            const SessionResult res = a.session(s + 1);
            // The reference keeps the levelling blocks first, so session s (0-based) is block
            // first_session + s.
            const std::size_t block = m.first_session + s;
            const SessionReference ref = session_reference(sol, m.blocks[block], sol.s0post());
            ASSERT_EQ(res.obs.size(), m.blocks[block].l.size());
            double red = 0.0;
            for (std::size_t k = 0; k < res.obs.size(); ++k) {
                SCOPED_TRACE("observation " + std::to_string(k + 1));
                expect_observation(res.obs[k], sol, m, block, k, ref);
                red += ref.R[k][k];
                // Without parameters there is no correction, and EFX reduces to EF because EFpar
                // is 0.
                if (approach == 0) {
                    EXPECT_EQ(res.obs[k].KORR, 0.0);
                    EXPECT_EQ(res.obs[k].EFX, res.obs[k].t.EF);
                    EXPECT_EQ(res.obs[k].SZ, 0);
                }
            }
            expect_reference_test(res.ref, sol, m, block);
            const Vec& v = sol.v[block];
            // OMSES must equal v' P v over the session's own block only.
            EXPECT_NEAR(res.var.OMSES, gpsref::dot(v, gpsref::mul(m.blocks[block].P, v)), 1e-14);
            EXPECT_NEAR(res.var.REDSES, red, 1e-9);
            red_total += red;
        }
        // The levelling takes the rest of the redundancy.
        double red_levelling = 0.0;
        // Every levelling block has a single row, so its redundancy number is 1 - p a Q a'; all
        // the redundancy numbers together must add up to the redundancy f.
        for (std::size_t i = 0; i < m.first_session; ++i)
            red_levelling += 1.0 - m.blocks[i].P[0][0] * gpsref::dot(m.blocks[i].A[0], gpsref::mul(sol.Q, m.blocks[i].A[0]));
        EXPECT_NEAR(red_total + red_levelling, sol.f, 1e-9);
    }
}

TEST(GpsIntegration, NoiseFreeDataGiveBackTheTruePolynomialAndHeights)
{
    for (const int approach : kApproaches) {
        SCOPED_TRACE("IANSATZ " + std::to_string(approach));
        // Without noise the levelled and GPS data are exact, so the engine must move every
        // approximate height by minus its offset and find the true coefficients with zero
        // residuals.
        Adjusted a(approach, 2, false);
        const SynthRun& run = a.run;
        for (const SynthPoint& p : a.net.points) EXPECT_NEAR(run.w.pts.HAUSG[at(run.index(p.name))], p.H, 1e-8) << p.name;
        const std::vector<double> truth = true_parameters(approach);
        for (std::size_t c = 0; c < truth.size(); ++c)
            EXPECT_NEAR(run.sol->x(run.rs.net.unk.heights + 1 + static_cast<int>(c)), truth[c], 1e-9)
                << "parameter " << c + 1;
        for (std::size_t s = 1; s <= a.net.sessions.size(); ++s) {
            const SessionResult res = a.session(s);
            for (const GpsObservation& o : res.obs) EXPECT_NEAR(o.VERB, 0.0, 1e-8) << o.point;
        }
    }
}

// A free network whose only datum point keeps its height: the same as
// the adjustment with that point fixed.
TEST(GpsIntegration, FreeNetworkWithOneDatumPointAgreesWithTheFixedAdjustment)
{
    // With free_network there are no hierarchical points and N01 is the only datum point; the
    // reference keeps it fixed, so both solutions must agree.
    Adjusted a(31, 2, true, true);
    const ReferenceModel& m = a.m;
    const gpsref::Solution& sol = a.sol;
    ASSERT_EQ(a.run.rs.net.cls.INETZ, 1);
    ASSERT_EQ(a.run.rs.st.NRED, sol.f);
    expect_unknowns(a.net, a.run, m, sol.x);
    // In the third session N01 is the last name, so the reference point of that session is the
    // datum point itself.
    const SessionResult res = a.session(3);
    const SessionReference ref = session_reference(sol, m.blocks[m.first_session + 2], sol.s0post());
    for (std::size_t k = 0; k < res.obs.size(); ++k) expect_observation(res.obs[k], sol, m, m.first_session + 2, k, ref);
    expect_reference_test(res.ref, sol, m, m.first_session + 2);
}

// Planning: the GPS heights are the approximate ones, nothing is tested,
// the boundary value is delta0 s0 sqrt(q) of the extended model.
TEST(GpsIntegration, PlanningGivesBoundaryValuesAndNoResiduals)
{
    // With ifall 1 the reference model treats the run as planning: every misclosure is 0 and the
    // GPS differences are the approximate ones.
    Adjusted a(21, 1, true);
    const ReferenceModel& m = a.m;
    const gpsref::Solution& sol = a.sol;
    const double delta0 = a.run.rs.st.tests.DELTA0;
    ASSERT_GT(delta0, 4.0);
    for (std::size_t s = 0; s < a.net.sessions.size(); ++s) {
        const std::size_t block = m.first_session + s;
        const gpsref::Block& b = m.blocks[block];
        const SessionResult res = a.session(s + 1);
        write_session_results(a.run.ch, a.run.rs, res, true);
        for (std::size_t k = 0; k < res.obs.size(); ++k) {
            const GpsObservation& o = res.obs[k];
            EXPECT_EQ(o.VERB, 0.0);
            EXPECT_EQ(o.KORR, 0.0);
            EXPECT_EQ(o.t.TPRIO, 0.0);
            EXPECT_EQ(o.t.TPOST, 0.0);
            Vec unit(b.l.size(), 0.0);
            unit[k] = 1.0;
            const gpsref::Extended ext = gpsref::extended(m.blocks, m.u(), block, unit);
            // In planning the boundary value replaces the estimated error, and the effects are
            // computed for an error of that size.
            EXPECT_NEAR(o.t.GRZW, delta0 * kSigma0 * std::sqrt(ext.q), 1e-9);
            const Effects f = effects(sol, m, b, k, o.t.GRZW);
            EXPECT_NEAR(o.t.EF, f.EF, 1e-6);
            EXPECT_NEAR(o.infl.EFpar, f.EFpar, 1e-6);
        }
        const gpsref::Extended ext = gpsref::extended(m.blocks, m.u(), block, Vec(b.l.size(), -1.0));
        EXPECT_NEAR(res.ref.GRZW, delta0 * kSigma0 * std::sqrt(ext.q), 1e-9);
        EXPECT_EQ(res.var.OMSES, 0.0);  // planned: no residuals
        // With no residuals the session scale stays sigma0 and the accuracy factor stays 1.
        EXPECT_EQ(res.var.s, kSigma0);
        EXPECT_EQ(res.var.F, 1.0);
    }
    const gpsref::Block& first = m.blocks[m.first_session];
    // This is the reference-point boundary of the first session, which must appear in the report
    // formatted to three decimals.
    const double grzw = delta0 * kSigma0 * std::sqrt(gpsref::extended(m.blocks, m.u(), m.first_session, Vec(first.l.size(), -1.0)).q);
    const std::vector<std::string> rep = a.run.records();
    EXPECT_GE(find_line(rep, " GENAUIGKEITS-FAKTOR                 =        1.000"), 0);
    EXPECT_GE(find_line(rep, "          GRENZWERT = " + io::fmt_f(5, 3, grzw) + " (m)"), 0);
}

// The integration parameters in the results file: value rows of every
// approach with the tests against zero, from the independent solution.
TEST(GpsIntegration, ParameterRowsShowTheIndependentValuesAndTests)
{
    for (const int approach : {11, 21, 41}) {
        SCOPED_TRACE("IANSATZ " + std::to_string(approach));
        Adjusted a(approach, 2, true);
        const ReferenceModel& m = a.m;
        const gpsref::Solution& sol = a.sol;
        const std::vector<std::string> rows = records(a.run.results(), "/INTEGRATIONSPARAMETER UND SIGNIFIKANZTESTS");
        // Two header lines precede one row per parameter, so there are npar + 2 rows in all.
        ASSERT_EQ(rows.size(), m.npar + 2);  // two lines of critical values
        const std::string letters = approach == 11 ? "MAB" : approach == 21 ? "MCDE" : "MABCDEFGHI";
        for (std::size_t i = 0; i < m.npar; ++i) {
            const std::vector<std::string> w = words(rows[i + 2]);
            ASSERT_EQ(w.size(), 5u) << rows[i + 2];
            EXPECT_EQ(w[0], std::string(1, letters[i]));
            // M is printed first but is the last unknown.
            const std::size_t c = i == 0 ? m.npar - 1 : i - 1;
            const double x = sol.x[m.nheights + c];
            const double q = sol.Q[m.nheights + c][m.nheights + c];
            // Columns 2, 3 and 4 hold the value and its tests |x| / (s sqrt(q)) with sigma0 and
            // with s0post; the tolerances allow for the printed decimals.
            EXPECT_NEAR(number(w[2]), x, 0.51e-5);
            EXPECT_NEAR(number(w[3]), std::fabs(x) / (kSigma0 * std::sqrt(q)), 0.051);
            EXPECT_NEAR(number(w[4]), std::fabs(x) / (sol.s0post() * std::sqrt(q)), 0.051);
        }
    }
}

// The GPS example in adjustment and planning: every GPS section is
// there, and a second run writes the same bytes.
TEST(GpsIntegration, ExampleProjectsRunEndToEnd)
{
    const std::string ex = std::string(KAMIR_EXAMPLES) + "/";
    for (const std::string control : {"gps-integration.agl", "gps-planning.agl"}) {
        SCOPED_TRACE(control);
        const bool planning = control == "gps-planning.agl";
        ScratchDir dir;
        std::string bytes[2][2];
        // Each pass writes its own report, and its results file is the report name plus ".HTB";
        // equal bytes in both passes show that the run repeats exactly.
        for (int pass = 0; pass < 2; ++pass) {
            const std::string rep = dir.path("lauf" + std::to_string(pass) + ".aus");
            const EngineRun run = run_engine(argtext(ex + control, rep, ex + "gps-integration.koo"));
            ASSERT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
            bytes[pass][0] = read_file(rep);
            bytes[pass][1] = read_file(rep + ".HTB");
        }
        EXPECT_EQ(bytes[0][0], bytes[1][0]);
        EXPECT_EQ(bytes[0][1], bytes[1][1]);
        const std::vector<std::string> report = lines_of(bytes[0][0]), results = lines_of(bytes[0][1]);
        EXPECT_GE(find_line(report, "BERECHNETE INTEGRATIONSPARAMETER UND SIGNIFIKANZTESTS"), 0);
        EXPECT_GE(find_line(report, "                       ERLAEUTERUNGEN         "), 0);
        for (int s = 1; s <= 3; ++s) {
            const long var = find_line(report, "VARIANZKOMPONENTEN - SCHAETZUNG ZUR SESSION : " + io::fmt_i(3, s));
            ASSERT_GE(var, 0) << "session " << s;
            if (planning) {
                // In planning the accuracy factor line stands seven lines below each session's
                // variance heading.
                EXPECT_EQ(report[static_cast<std::size_t>(var) + 7], "GENAUIGKEITS-FAKTOR                 =        1.000");
            }
        }
        EXPECT_GE(find_line(report, "         REFERENZPUNKT - TEST "), 0);
        long sections = 0;
        // One "/GPSREL-POST" section is expected per session, three in all.
        for (const std::string& l : results) sections += l == "/GPSREL-POST";
        EXPECT_EQ(sections, 3);
        EXPECT_GE(find_line(results, "/INTEGRATIONSPARAMETER UND SIGNIFIKANZTESTS"), 0);
        EXPECT_FALSE(line_starting(results, "GPS  global = ").empty());
        // The parameter line begins "sA= " in planning and "A = " in adjustment, and GRENZWERT
        // lines appear only in planning.
        EXPECT_FALSE(line_starting(results, planning ? "sA= " : "A = ").empty());
        EXPECT_EQ(line_starting(results, "GRENZWERT = ").empty(), !planning);
    }
}

}  // namespace
}  // namespace kamir::test
