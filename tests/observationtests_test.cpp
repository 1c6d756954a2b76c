// Tests of single observations: redundancy numbers, test quantities,
// gross errors, boundary values and their effects, against an independent
// least-squares adjustment (lsq_reference.h) and hand computations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adjust/observationtests.h"
#include "adjust/solution.h"
#include "core/report.h"
#include "input_fixture.h"
#include "lsq_reference.h"
#include "reports/testlegends.h"
#include "support.h"

using namespace kamir;
using namespace kamir::test;

namespace {

// Points H1, H2 fixed, N1, N2 new, S stochastic; eight lines of different
// weights, one of them between the two fixed points; f = 9 - 3 = 6.
Net mixed_net(int ifall)
{
    Net net;
    net.ifall = ifall;
    net.points = {{"H1", 100.0, 4}, {"H2", 103.0, 4}, {"S", 101.5, 2, 0.004}, {"N1", 102.0, 0}, {"N2", 100.8, 0}};
    net.lines = {{"H1", "N1", 2.0040, 0.003},  {"N1", "H2", 0.9950, 0.004}, {"H2", "N2", -2.1960, 0.005},
                 {"N2", "H1", -0.8010, 0.002}, {"N1", "N2", -1.2250, 0.006}, {"S", "N1", 0.5020, 0.003},
                 {"N2", "S", 0.6980, 0.0045}, {"H1", "H2", 3.0010, 0.005}};
    return net;
}

double largest_diagonal(const Mat& q)
{
    double m = 0.0;
    for (std::size_t i = 0; i < q.size(); ++i) m = std::max(m, q[i][i]);
    return m;
}

// The run values as the reference adjustment gives them.
TestGlobals globals_of(const LsqResult& ref, bool planning, int NIVTST)
{
    TestGlobals g;
    g.planning = planning;
    g.s0post = planning ? kS0 : ref.s0post();
    g.f = ref.f;
    g.DELTA0 = 4.1547;  // sqrt of lambda0 = 17.2611 for alpha0 0.001, beta0 0.80
    g.KTPRIO = 3.3;
    g.KTPOST = 2.5;
    g.SP = kS0 * std::sqrt(largest_diagonal(ref.Q));
    g.SPPOST = g.s0post * std::sqrt(largest_diagonal(ref.Q));
    g.NIVTST = NIVTST;
    return g;
}

// A solved system holding the reference inverse, heights first.
DenseSolution solved(const LsqResult& ref)
{
    const int u = static_cast<int>(ref.x.size());
    Matrix Q(u, u);
    RVec x(static_cast<std::size_t>(u) + 1, 0.0);
    for (int i = 1; i <= u; ++i) {
        x[static_cast<std::size_t>(i)] = ref.x[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= u; ++j) Q(i, j) = ref.Q[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    }
    return DenseSolution(std::move(Q), std::move(x), Matrix());
}

// Index of a point in the solved system: its unknown + 1, or beyond the
// unknowns for a fixed point.
int position(const NetAdjustment& adj, const std::string& name)
{
    const int c = adj.column.at(name);
    return c >= 0 ? c + 1 : static_cast<int>(adj.lsq.x.size()) + 1;
}

TEST(ObservationTests, EveryLineOfASingleLoopHasRedundancyOneOverN)
{
    for (int n : {2, 3, 5, 8}) {
        Net net;
        net.points.push_back({"H", 100.0, 4});
        for (int k = 1; k < n; ++k) net.points.push_back({"P" + std::to_string(k), 100.0 + k, 0});
        for (int k = 0; k < n; ++k)
            net.lines.push_back({net.points[static_cast<std::size_t>(k)].name,
                                 net.points[static_cast<std::size_t>((k + 1) % n)].name, 1.0, 0.005});
        const NetAdjustment adj = adjust_net(net);
        const DenseSolution sol = solved(adj.lsq);
        const TestGlobals g = globals_of(adj.lsq, false, 0);
        const int nhunb = n - 1;
        double sum = 0.0;
        for (const NetLine& ln : net.lines) {
            const double q = levelling_cofactor(sol, position(adj, ln.from), position(adj, ln.to), nhunb).q;
            const ObservationTest t = test_levelling(g, 0.001, 1.0, q);
            EXPECT_NEAR(t.r, 1.0 / n, 1e-12) << "loop of " << n;
            sum += t.r;
        }
        EXPECT_NEAR(sum, adj.lsq.f, 1e-12);
    }
}

TEST(ObservationTests, LevellingAdjustmentAgreesWithLeaveOneOutAdjustments)
{
    const Net net = mixed_net(2);
    const NetAdjustment adj = adjust_net(net);
    const LsqResult& ref = adj.lsq;
    ASSERT_EQ(ref.f, 6);
    const TestGlobals g = globals_of(ref, false, 3);
    const DenseSolution sol = solved(ref);
    const int nhunb = static_cast<int>(ref.x.size());

    double sum_r = 0.0;
    for (std::size_t i = 0; i < net.lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const NetLine& ln = net.lines[i];
        const double p = adj.rows[i].p;
        const double q = levelling_cofactor(sol, position(adj, ln.from), position(adj, ln.to), nhunb).q;
        const ObservationTest t = test_levelling(g, ref.v[i], p, q);

        const double r = ref.r[i];  // p (P^-1 - A Q A')_ii
        const double qvv = r / p;
        const LeaveOneOut loo = leave_one_out(net, static_cast<int>(i));
        const double tprio = std::fabs(ref.v[i]) / (kS0 * std::sqrt(qvv));
        const double tpost = std::fabs(ref.v[i]) / (std::sqrt(loo.variance) * std::sqrt(qvv));
        const double efx = effect_on_unknowns(adj, static_cast<int>(i), loo.gross_error) / std::sqrt(loo.variance);

        EXPECT_NEAR(t.r, r, 1e-12);
        EXPECT_NEAR(t.GENAU, g.s0post / std::sqrt(p), 1e-15);
        EXPECT_NEAR(t.TPRIO, tprio, 1e-9 * tprio);
        EXPECT_NEAR(t.TPOST, tpost, 1e-9 * tpost);
        EXPECT_NEAR(t.GF, loo.gross_error, 1e-12);
        EXPECT_NEAR(t.EFX, efx, 1e-9 * (1.0 + efx));
        EXPECT_NEAR(t.EP, std::sqrt(1.0 - r) * loo.gross_error, 1e-12);
        EXPECT_NEAR(t.EFXSP, efx * g.SPPOST, 1e-9 * (1.0 + efx) * g.SPPOST);
        EXPECT_TRUE(t.controlled && t.tested);
        EXPECT_EQ(t.rejected, tprio > g.KTPRIO || tpost > g.KTPOST);
        sum_r += t.r;
    }
    // The line between the fixed points carries its whole residual.
    const ObservationTest fixed = test_levelling(g, ref.v[7], adj.rows[7].p, 0.0);
    EXPECT_EQ(fixed.r, 1.0);
    EXPECT_DOUBLE_EQ(fixed.GF, -ref.v[7]);
    EXPECT_EQ(fixed.EP, 0.0);
    EXPECT_EQ(fixed.EFX, 0.0);
    EXPECT_EQ(fixed.EFXSP, 0.0);
    // With the connection point's share the redundancy numbers add up to f.
    EXPECT_NEAR(sum_r + ref.r[8], ref.f, 1e-10);
}

TEST(ObservationTests, ConnectionPointAgreesWithLeaveOneOutAdjustment)
{
    const Net net = mixed_net(2);
    const NetAdjustment adj = adjust_net(net);
    const LsqResult& ref = adj.lsq;
    const TestGlobals g = globals_of(ref, false, 0);
    const int row = 8;  // the pseudo observation of S
    const std::size_t s = static_cast<std::size_t>(adj.column.at("S"));
    const double p = adj.rows[row].p;
    const ObservationTest t = test_connection_point(g, ref.x[s], p, ref.Q[s][s]);

    const double r = ref.r[row];
    const double qvv = r / p;
    const LeaveOneOut loo = leave_one_out(net, row);
    EXPECT_NEAR(t.r, r, 1e-12);
    EXPECT_DOUBLE_EQ(t.VERB, ref.v[row]);  // correction = residual of the given height
    EXPECT_NEAR(t.GENAU, g.s0post * std::sqrt(ref.Q[s][s]), 1e-15);
    EXPECT_NEAR(t.SIGBEO, g.s0post / std::sqrt(p), 1e-15);
    EXPECT_NEAR(t.TPRIO, std::fabs(ref.v[row]) / (kS0 * std::sqrt(qvv)), 1e-9);
    EXPECT_NEAR(t.TPOST, std::fabs(ref.v[row]) / (std::sqrt(loo.variance) * std::sqrt(qvv)), 1e-9);
    EXPECT_NEAR(t.GF, loo.gross_error, 1e-12);
    // The error's effect on the adjusted height itself: p Qjj GF.
    EXPECT_NEAR(t.EP, p * ref.Q[s][s] * loo.gross_error, 1e-12);
    EXPECT_NEAR(t.EFX, std::fabs(loo.gross_error) * std::sqrt(1.0 - r) / g.s0post, 1e-9);
    EXPECT_NEAR(t.EFXSP, t.EFX * g.SPPOST, 1e-15);
    EXPECT_TRUE(t.controlled);
}

TEST(ObservationTests, PlanningBoundaryValuesAndTheirEffects)
{
    const Net net = mixed_net(1);
    const NetAdjustment adj = adjust_net(net);
    const TestGlobals g = globals_of(adj.lsq, true, 0);
    for (std::size_t i = 0; i < net.lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const double p = adj.rows[i].p;
        const double r = adj.lsq.r[i];
        const ObservationTest t = test_levelling(g, adj.lsq.v[i], p, (1.0 - r) / p);
        // The error whose normalised residual has the expectation delta0.
        const double grzw = g.DELTA0 * (kS0 / std::sqrt(p)) / std::sqrt(r);
        EXPECT_NEAR(t.GRZW, grzw, 1e-12);
        EXPECT_NEAR(t.EFX, effect_on_unknowns(adj, static_cast<int>(i), grzw) / kS0, 1e-9);
        EXPECT_NEAR(t.EP, std::sqrt(1.0 - r) * grzw, 1e-12);
        EXPECT_NEAR(t.EFXSP, g.SP * t.EFX, 1e-15);
        EXPECT_EQ(t.TPRIO, 0.0);
        EXPECT_EQ(t.TPOST, 0.0);
        EXPECT_FALSE(t.rejected);
    }
    // EFX does not depend on the weight: only on r and delta0.
    const ObservationTest a = test_levelling(g, 0.0, 1.0, 0.5);
    const ObservationTest b = test_levelling(g, 0.0, 9.0, 0.5 / 9.0);
    EXPECT_DOUBLE_EQ(a.EFX, b.EFX);
    EXPECT_NEAR(a.EFX, 4.1547, 1e-12);  // delta0 sqrt((1 - 0.5)/0.5)
    EXPECT_DOUBLE_EQ(a.EFXSP, b.EFXSP);

    const std::size_t s = static_cast<std::size_t>(adj.column.at("S"));
    const double ps = adj.rows[8].p, rs = adj.lsq.r[8];
    const ObservationTest pt = test_connection_point(g, 0.0, ps, adj.lsq.Q[s][s]);
    EXPECT_NEAR(pt.GRZW, g.DELTA0 * kS0 / (std::sqrt(rs) * std::sqrt(ps)), 1e-12);
    EXPECT_NEAR(pt.EP, (1.0 - rs) * pt.GRZW, 1e-12);
    EXPECT_NEAR(pt.EFX, g.DELTA0 * std::sqrt((1.0 - rs) / rs), 1e-9);
    EXPECT_NEAR(pt.EFXSP, pt.EFX * g.SPPOST, 1e-15);
}

TEST(ObservationTests, RejectionRulesAcceptEqualityAndOtherRulesRejectNothing)
{
    struct Case {
        int rule;
        double tprio, tpost;
        bool rejected;
    };
    // Critical values 3.3 (TPRIO) and 2.5 (TPOST).
    const Case cases[] = {
        {0, 9.0, 2.5, false}, {0, 0.0, 2.51, true},  {1, 3.3, 9.0, false}, {1, 3.31, 0.0, true},
        {2, 3.31, 2.5, false}, {2, 3.3, 2.51, false}, {2, 3.31, 2.51, true}, {3, 3.3, 2.5, false},
        {3, 3.31, 0.0, true},  {3, 0.0, 2.51, true},  {4, 99.0, 99.0, false}, {-1, 99.0, 99.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rejected_by_rule(c.rule, c.tprio, c.tpost, 3.3, 2.5), c.rejected)
            << "rule " << c.rule << " " << c.tprio << " " << c.tpost;
}

// Hand-set run values for the threshold cases.
TestGlobals small_globals()
{
    TestGlobals g;
    g.s0post = 0.01;
    g.f = 2;
    g.KTPRIO = 3.3;
    g.KTPOST = 2.5;
    g.SP = 0.002;
    g.SPPOST = 0.004;
    return g;
}

TEST(ObservationTests, LevellingThresholdsAndFallbacks)
{
    TestGlobals g = small_globals();

    // A spur line: q = 1/p gives r = 0, nothing is tested.
    const ObservationTest spur = test_levelling(g, 0.004, 4.0, 0.25);
    EXPECT_FALSE(spur.controlled);
    EXPECT_EQ(spur.TPRIO, 0.0);
    EXPECT_EQ(spur.GF, 0.0);
    EXPECT_DOUBLE_EQ(spur.GENAU, 0.005);

    // p = 1, r = 0.5, v = 0.01: p v^2 / r = 0.0002 = f s0post^2, so the
    // leave-one-out variance vanishes and s0post stands in for it:
    // TPOST = 0.01 / (0.01 sqrt 0.5) = sqrt 2.
    const ObservationTest whole = test_levelling(g, 0.01, 1.0, 0.5);
    EXPECT_NEAR(whole.TPOST, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(whole.TPRIO, 0.01 / (0.005 * std::sqrt(0.5)), 1e-12);
    EXPECT_NEAR(whole.GF, -0.02, 1e-15);
    EXPECT_NEAR(whole.EFX, 0.02 * std::sqrt(0.5) / 0.01, 1e-12);
    EXPECT_NEAR(whole.EFXSP, 0.002 * whole.EFX * 0.01 / 0.005, 1e-15);
    EXPECT_FALSE(whole.rejected);  // TPOST 1.41 <= 2.5

    // f = 1: no leave-one-out estimate, TPOST with s0post.
    g.f = 1;
    const ObservationTest one = test_levelling(g, 0.006, 4.0, 0.125);  // r = 0.5
    EXPECT_NEAR(one.TPOST, 0.006 * 2.0 / (0.01 * std::sqrt(0.5)), 1e-12);

    // s0post = 0 (a perfect fit; the global test never leaves it so): the
    // t-test and EFX have nothing to divide by and stay 0.
    TestGlobals zero = small_globals();
    zero.s0post = 0.0;
    const ObservationTest fit = test_levelling(zero, 0.0, 1.0, 0.5);
    EXPECT_EQ(fit.TPOST, 0.0);
    EXPECT_EQ(fit.EFX, 0.0);
    EXPECT_EQ(fit.TPRIO, 0.0);

    // A rule outside 0..3: test values but no gross error and no decision.
    g.NIVTST = 7;
    const ObservationTest untested = test_levelling(g, 0.05, 1.0, 0.5);
    EXPECT_TRUE(untested.controlled);
    EXPECT_FALSE(untested.tested);
    EXPECT_GT(untested.TPRIO, 3.3);
    EXPECT_EQ(untested.GF, 0.0);
    EXPECT_FALSE(untested.rejected);
}

TEST(ObservationTests, ConnectionPointThresholdsAndFallbacks)
{
    TestGlobals g = small_globals();

    // 1e-10 < r <= 1e-6: test values formed, but the line is not controlled
    // and so never rejected.
    const ObservationTest tiny = test_connection_point(g, 0.01, 1.0, 1.0 - 5e-7);
    EXPECT_TRUE(tiny.tested);
    EXPECT_GT(tiny.TPRIO, 1000.0);
    EXPECT_FALSE(tiny.controlled);
    EXPECT_FALSE(tiny.rejected);

    // r = 0.5 and p V^2 / r = f s0post^2: the leave-one-out deviation is 0
    // and s0post stands in: TPOST = 0.01 / (0.01 sqrt 0.5).
    const ObservationTest whole = test_connection_point(g, 0.01, 1.0, 0.5);
    EXPECT_NEAR(whole.TPOST, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(whole.TPRIO, 0.01 / (0.005 * std::sqrt(0.5)), 1e-12);
    EXPECT_FALSE(whole.rejected);  // TPRIO 2.83 <= 3.3

    // s0post = 0: the fallback has nothing to divide by, TPOST keeps TPRIO.
    TestGlobals zero = small_globals();
    zero.s0post = 0.0;
    const ObservationTest fit = test_connection_point(zero, 0.002, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(fit.TPOST, fit.TPRIO);
    EXPECT_EQ(fit.EFX, 0.0);

    // f = 1: TPOST stays 0; rejection by TPRIO alone, whatever NIVTST says.
    g.f = 1;
    g.NIVTST = 7;
    const ObservationTest one = test_connection_point(g, 0.03, 1.0, 0.5);
    EXPECT_EQ(one.TPOST, 0.0);
    EXPECT_NEAR(one.TPRIO, 0.03 / (0.005 * std::sqrt(0.5)), 1e-12);
    EXPECT_TRUE(one.rejected);

    // Planning: not controlled up to 1e-5.
    g.planning = true;
    g.s0post = kS0;
    EXPECT_FALSE(test_connection_point(g, 0.0, 1.0, 1.0 - 5e-6).controlled);
    EXPECT_TRUE(test_connection_point(g, 0.0, 1.0, 1.0 - 2e-5).controlled);
}

TEST(ObservationTests, GroupAccuracyFallsBackToSigma0WithoutRedundancy)
{
    GroupShare g;
    add_to_group(g, 0.5, 4.0, 0.01);   // p v^2 = 0.0004
    add_to_group(g, 1.5, 1.0, -0.02);  // 0.0004
    EXPECT_DOUBLE_EQ(g.RED, 2.0);
    EXPECT_DOUBLE_EQ(g.OMEGA, 0.0008);
    EXPECT_NEAR(group_sigma(g, kS0), 0.02, 1e-15);
    EXPECT_EQ(group_sigma(GroupShare{0.0008, 1e-6}, kS0), kS0);
    EXPECT_NEAR(group_sigma(GroupShare{0.0008, 2e-6}, kS0), 20.0, 1e-9);
}

TEST(ObservationTests, LegendsInCodePage437)
{
    ScratchDir dir;
    const std::string path = dir.path("legend.aus");
    {
        Report rep;
        ASSERT_TRUE(rep.open(path));
        NIVLGP(rep);
        NIVLGA(rep);
    }
    const std::vector<std::string> lines = lines_of(read_file(path));
    // Planning: 19 lines and five empty ones; adjustment: 17 and four.
    ASSERT_EQ(lines.size(), 24u + 21u);
    EXPECT_EQ(lines[0], "NIVELLEMENT - AUSGABEN IM NETZPLANUNGSFALL");
    EXPECT_EQ(lines[2], "GENAU = Eingef\x81hrte Genauigkeit");
    EXPECT_EQ(lines[4], std::string(32, ' '));  // 33 blanks, the first as control
    EXPECT_EQ(lines[5], "BEMESSUNG DER INNEREN ZUVERL\x8E" "SSIGKEIT bei der NETZPLANUNG ");
    EXPECT_EQ(lines[12], std::string(57, '='));  // 58 signs, the first as control
    EXPECT_EQ(lines[17], "        infolge eines nichtaufgedeckten Fehlers der Gr\x94\xE1" "e GRZW");
    EXPECT_EQ(lines[18], "EFX*SP= Maximale Verf\x84lschung der Punktlage im Netz infolge GRZW");
    for (int k = 19; k < 24; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)], "");
    EXPECT_EQ(lines[24], "NIVELLEMENT - AUSGLEICHUNGSFALL");
    EXPECT_EQ(lines[24 + 7], "        Verwerfung einer Beobachtung wegen \x9A" "berschreitens");
    EXPECT_EQ(lines[24 + 9], "");
    EXPECT_EQ(lines[24 + 14], "        infolge GF, bezogen auf die Standardabweichung       ");
    EXPECT_EQ(lines[24 + 16], "EFX*SP= Maximale Verf\x84lschung der Punktlage im Netz infolge GF");
    for (int k = 24 + 17; k < 24 + 21; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)], "");
}

}  // namespace
