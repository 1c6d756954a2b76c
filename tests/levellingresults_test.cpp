// The records of the levelling results and of the stochastic connection
// points: one line's figures against a hand computation, every line
// against an independent adjustment, the rejection rules, the group share.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adjust/connectionresults.h"
#include "adjust/levellingresults.h"
#include "io/fields.h"
#include "loop_network.h"
#include "reports_fixture.h"

using namespace kamir;
using namespace kamir::test;

namespace {

constexpr double kW = 0.05;
// sqrt(lambda0) of alpha0 0.001, beta0 0.80 (one and 500 degrees of freedom).
const double kDelta0 = std::sqrt(17.2611);

LevellingResults results_of(const SolvedRun& run)
{
    return LevellingResults(run.rs, run.w.pts, run.w.niv, *run.sol);
}

std::vector<LevellingLineResult> visited(const LevellingResults& res, GroupAccuracy& group)
{
    std::vector<LevellingLineResult> lines;
    group = res.visit([&](const LevellingLineResult& l) { lines.push_back(l); });
    return lines;
}

TEST(LevellingRecords, LoopLineAgreesWithHandComputation)
{
    SolvedRun run(loop_with_spur(2, 1));
    const LevellingResults res = results_of(run);
    ASSERT_EQ(res.count(), 4);
    const double s0post = kW / std::sqrt(3.0);
    const double r = 1.0 / 3.0;

    const LevellingLineResult l = res.line(1);
    EXPECT_EQ(l.nr, 1);
    EXPECT_EQ(io::fit(l.from_name, 11), io::fit("A", 11));
    EXPECT_EQ(io::fit(l.to_name, 11), io::fit("B", 11));
    EXPECT_EQ(l.from, run.w.pts.index.find("A"));
    EXPECT_EQ(l.to, run.w.pts.index.find("B"));
    EXPECT_EQ(l.dh, 1.05);
    EXPECT_NEAR(l.p, 1.0, 1e-12);
    EXPECT_NEAR(l.sigma, 0.005, 1e-15);

    const ObservationTest& t = l.test;
    EXPECT_NEAR(t.VERB, -kW / 3.0, 1e-12);
    EXPECT_NEAR(t.r, r, 1e-12);
    EXPECT_NEAR(t.GENAU, s0post, 1e-12);
    // |v| sqrt p / (s0 sqrt r) = 5.77; with f = 1 there is no leave-one-out
    // estimate, so the t-test divides by s0post: (w/3)/(w/sqrt 3 sqrt(1/3)) = 1.
    EXPECT_NEAR(t.TPRIO, (kW / 3.0) / (kS0 * std::sqrt(r)), 1e-9);
    EXPECT_NEAR(t.TPOST, 1.0, 1e-9);
    // GF = -v/r = w; EP = sqrt(1 - r) GF; EFX = |GF| sqrt(1 - r) / s0post
    // = sqrt 2; EFX*SP with SP = s0 sqrt(Qmax) = s0 sqrt(5/3), scaled by s0post/s0.
    EXPECT_NEAR(t.GF, kW, 1e-12);
    EXPECT_NEAR(t.EP, std::sqrt(2.0 / 3.0) * kW, 1e-12);
    EXPECT_NEAR(t.EFX, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(t.EFXSP, std::sqrt(2.0) * s0post * std::sqrt(5.0 / 3.0), 1e-9);
    EXPECT_TRUE(t.controlled);
    EXPECT_TRUE(t.tested);
    EXPECT_GT(t.TPRIO, res.tests().KTPRIO);
    EXPECT_TRUE(t.rejected);  // rule 1: TPRIO alone

    // The spur: no redundancy, no test, no figure formed.
    const LevellingLineResult spur = res.line(4);
    EXPECT_EQ(spur.to, run.w.pts.index.find("D"));
    EXPECT_NEAR(spur.test.r, 0.0, 1e-12);
    EXPECT_NEAR(spur.test.VERB, 0.0, 1e-12);
    EXPECT_FALSE(spur.test.controlled);
    EXPECT_FALSE(spur.test.tested);
    EXPECT_FALSE(spur.test.rejected);
    EXPECT_EQ(spur.test.GF, 0.0);
}

TEST(LevellingRecords, VisitGivesEveryLineInOrderAndTheGroupShare)
{
    // TPRIO = 5.77 exceeds its critical value, TPOST = 1 does not.
    struct Case {
        int rule;
        bool rejected;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{7, false}}) {
        SCOPED_TRACE(c.rule);
        SolvedRun run(loop_with_spur(2, c.rule));
        const LevellingResults res = results_of(run);
        GroupAccuracy group;
        const std::vector<LevellingLineResult> lines = visited(res, group);
        ASSERT_EQ(lines.size(), 4u);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].nr, static_cast<int>(k) + 1);
            EXPECT_EQ(lines[k].test.rejected, c.rejected && k < 3);
        }
        // Sum r = 3 (1/3) + 0 = f, Omega = w^2/3, s_g = sqrt(Omega / 1).
        EXPECT_NEAR(group.share.RED, 1.0, 1e-12);
        EXPECT_NEAR(group.share.OMEGA, kW * kW / 3.0, 1e-15);
        EXPECT_NEAR(group.sigma, kW / std::sqrt(3.0), 1e-12);
        EXPECT_NEAR(group.factor, kW / std::sqrt(3.0) / kS0, 1e-9);
        EXPECT_EQ(group.share.rejected, c.rejected ? 3 : 0);
    }
}

TEST(LevellingRecords, PlanningLineGivesTheBoundaryValue)
{
    SolvedRun run(loop_with_spur(1, 1));
    const LevellingResults res = results_of(run);
    const double delta0 = kDelta0;
    const ObservationTest t = res.line(2).test;
    // The planned difference is the given one: v = 0, r = 1/3 as before.
    EXPECT_EQ(res.line(2).dh, 1.0);
    EXPECT_NEAR(t.VERB, 0.0, 1e-12);
    EXPECT_NEAR(t.r, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(t.GENAU, kS0, 1e-15);
    // GRZW = delta0 s0 / sqrt(p r), EP = sqrt(1 - r) GRZW,
    // EFX = delta0 sqrt((1 - r)/r) = delta0 sqrt 2, EFX*SP = EFX s0 sqrt(5/3).
    EXPECT_NEAR(t.GRZW, delta0 * kS0 * std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(t.EP, std::sqrt(2.0 / 3.0) * delta0 * kS0 * std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(t.EFX, delta0 * std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(t.EFXSP, delta0 * std::sqrt(2.0) * kS0 * std::sqrt(5.0 / 3.0), 1e-6);
    EXPECT_EQ(t.TPRIO, 0.0);
    EXPECT_EQ(t.GF, 0.0);
    EXPECT_FALSE(t.rejected);
    EXPECT_FALSE(res.line(4).test.controlled);
}

TEST(LevellingRecords, FreeNetworkAgreesWithIndependentAdjustment)
{
    for (int ifall : {2, 1}) {
        SCOPED_TRACE(ifall == 2 ? "adjustment" : "planning");
        const Net net = free_net(ifall);
        const NetAdjustment adj = adjust_net(net);
        const LsqResult& ref = adj.lsq;
        ASSERT_EQ(ref.f, 4);
        SolvedRun run(net);
        const LevellingResults res = results_of(run);
        GroupAccuracy group;
        const std::vector<LevellingLineResult> lines = visited(res, group);
        ASSERT_EQ(lines.size(), net.lines.size());
        const double delta0 = kDelta0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const ObservationTest& t = lines[i].test;
            const double p = adj.rows[i].p, r = ref.r[i];
            EXPECT_NEAR(lines[i].sigma, net.lines[i].sigma, 1e-12);
            EXPECT_NEAR(t.r, r, 1e-9);
            if (ifall == 2) {
                const double qvv = r / p;
                const LeaveOneOut loo = leave_one_out(net, static_cast<int>(i));
                EXPECT_NEAR(t.GENAU, ref.s0post() / std::sqrt(p), 1e-9);
                EXPECT_NEAR(t.VERB, ref.v[i], 1e-9);
                EXPECT_NEAR(t.TPRIO, std::fabs(ref.v[i]) / (kS0 * std::sqrt(qvv)), 1e-6);
                EXPECT_NEAR(t.TPOST, std::fabs(ref.v[i]) / std::sqrt(loo.variance * qvv), 1e-6);
                EXPECT_NEAR(t.GF, loo.gross_error, 1e-9);
            } else {
                const NetLine& ln = net.lines[i];
                EXPECT_NEAR(lines[i].dh, net.points[net.index(ln.to)].h - net.points[net.index(ln.from)].h, 1e-9);
                EXPECT_NEAR(t.GENAU, kS0 / std::sqrt(p), 1e-12);
                EXPECT_NEAR(t.VERB, 0.0, 1e-9);
                EXPECT_EQ(t.TPRIO, 0.0);
                EXPECT_EQ(t.TPOST, 0.0);
                EXPECT_NEAR(t.GRZW, delta0 * kS0 / std::sqrt(p * r), 1e-6);
                EXPECT_NEAR(t.EFX, delta0 * std::sqrt((1.0 - r) / r), 1e-4);
            }
        }
        // The redundancy numbers of the only group add up to f.
        EXPECT_NEAR(group.share.RED, 4.0, 1e-9);
        EXPECT_NEAR(group.share.OMEGA, ifall == 2 ? ref.omega : 0.0, 1e-12);
    }
}

// Hierarchical H, stochastic S1 and S2 (their given heights observed with
// 3 and 6 mm), new N: the independent adjustment carries the given heights
// as pseudo-observations of their own unknowns.
TEST(ConnectionPointRecords, AgreeWithIndependentAdjustment)
{
    Net net;
    net.points = {{"S1", 100.0, 2, 0.003}, {"S2", 102.0, 2, 0.006}, {"N", 101.0, 0}, {"H", 99.0, 4}};
    net.lines = {{"H", "S1", 1.004, 0.002}, {"S1", "N", 0.996, 0.002}, {"N", "S2", 1.007, 0.003},
                 {"S2", "H", -3.002, 0.004}, {"S1", "S2", 2.001, 0.003}};
    const NetAdjustment adj = adjust_net(net);
    const LsqResult& ref = adj.lsq;
    SolvedRun run(net);
    const TestGlobals g = test_globals(run.rs);
    ASSERT_FALSE(g.planning);
    const ConnectionPointResults res = connection_point_results(g, run.w.pts, *run.sol, run.rs.net.cls.NBEW);
    ASSERT_EQ(res.points.size(), 2u);

    GroupShare expected;
    for (const ConnectionPointResult& pt : res.points) {
        const std::string name = pt.name.substr(0, pt.name.find(' '));
        SCOPED_TRACE(name);
        ASSERT_EQ(pt.name.size(), 11u);
        const std::size_t row = net.lines.size() + (name == "S1" ? 0 : 1);
        const auto col = static_cast<std::size_t>(adj.column.at(name));
        const double sigma = net.points[net.index(name)].sigma;
        EXPECT_NEAR(pt.p, (kS0 / sigma) * (kS0 / sigma), 1e-9);
        EXPECT_NEAR(pt.height, net.points[net.index(name)].h + ref.x[col], 1e-9);
        EXPECT_NEAR(pt.test.VERB, ref.v[row], 1e-9);
        EXPECT_NEAR(pt.test.r, ref.r[row], 1e-9);
        EXPECT_NEAR(pt.test.GENAU, ref.s0post() * std::sqrt(ref.Q[col][col]), 1e-9);
        EXPECT_NEAR(pt.test.SIGBEO, ref.s0post() * sigma / kS0, 1e-9);
        EXPECT_NEAR(pt.test.TPRIO, std::fabs(ref.v[row]) / (kS0 * std::sqrt(ref.r[row] / pt.p)), 1e-6);
        EXPECT_NEAR(pt.test.GF, leave_one_out(net, static_cast<int>(row)).gross_error, 1e-9);
        expected.RED += ref.r[row];
        expected.OMEGA += pt.p * ref.v[row] * ref.v[row];
    }
    EXPECT_NEAR(res.group.share.RED, expected.RED, 1e-9);
    EXPECT_NEAR(res.group.share.OMEGA, expected.OMEGA, 1e-12);
    EXPECT_NEAR(res.group.sigma, std::sqrt(expected.OMEGA / expected.RED), 1e-9);
}

}  // namespace
