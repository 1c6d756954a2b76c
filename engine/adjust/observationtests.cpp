/*
 * Tests single levelled height differences and stochastic connection points. test_globals gathers
 * the run's figures once. test_levelling and test_connection_point then form the redundancy number
 * and pass the observation to a planning or an adjustment routine, which fills ObservationTest.
 * Levelling lines are rejected by the NIVTST rule through rejected_by_rule, while connection
 * points are rejected on TPRIO alone. add_to_group accumulates group shares, and group_sigma and
 * group_accuracy turn them into accuracies.
 */
#include "adjust/observationtests.h"

#include <algorithm>
#include <cmath>

#include "core/thresholds.h"

namespace kamir {

namespace {

// Square root of a share such as 1 - r that is never negative in exact
// arithmetic; rounding below zero gives 0 instead of NaN.
double root_of_share(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }

void adjust_levelling(const TestGlobals& g, double v, double p, ObservationTest& t)
{
    const double sr = std::sqrt(t.r);
    const double sp = std::sqrt(p);
    const double av = std::fabs(v);
    t.TPRIO = av * sp / (g.s0 * sr);
    // s0post = 0 cannot leave the global test (it falls back to s0); the
    // t-test then has nothing to divide by and stays 0.
    t.TPOST = g.s0post > kNoSigmaPost ? av * sp / (g.s0post * sr) : 0.0;
    t.SIGI = g.s0post / sp;
    if (g.f > 1) {
        // For example f 10, s0post 1, p 1, v 0.5 and r 0.5 give (10 - 0.5)/9 = 1.056, slightly
        // above s0post.
        const double s2 = (g.f * g.s0post * g.s0post - p * v * v / t.r) / (g.f - 1);
        const double si = s2 < kNoLooVariance ? g.s0post : std::sqrt(s2);
        t.SIGI = si / sp;
        if (g.s0post > kNoSigmaPost) t.TPOST = av / (t.SIGI * sr);
    }
    // A rule outside 0..3 leaves the line untested and unrejected, although TPRIO, TPOST and SIGI
    // are already set.
    if (!is_test_rule(g.NIVTST)) return;

    t.tested = true;
    t.GF = -v / t.r;
    const double c = root_of_share(1.0 - t.r);
    t.EFX = g.s0post > kNoSigmaPost ? std::fabs(t.GF) * c / t.SIGI : 0.0;
    t.EP = c * t.GF;
    t.EFXSP = g.SP * t.EFX * g.s0post / g.s0;
    t.rejected = rejected_by_rule(g.NIVTST, t.TPRIO, t.TPOST, g.KTPRIO, g.KTPOST);
}

void plan_levelling(const TestGlobals& g, double p, ObservationTest& t)
{
    t.tested = true;
    // Taking s0 as 1, DELTA0 4, p 1 and r 0.25 give GRZW 8, EFX 4*sqrt(3) = 6.93 and EP
    // sqrt(0.75)*8 = 6.93.
    t.GRZW = g.DELTA0 * g.s0 / (std::sqrt(p) * std::sqrt(t.r));
    t.EFX = g.DELTA0 * root_of_share((1.0 - t.r) / t.r);
    t.EP = root_of_share(1.0 - t.r) * t.GRZW;
    t.EFXSP = g.SP * t.EFX;
}

void adjust_point(const TestGlobals& g, double V, double p, ObservationTest& t)
{
    const double r = t.r;
    // An r that vanishes to within kNoRedundancy leaves every test value 0, but controlled and
    // rejected are still set below.
    if (std::fabs(r) > kNoRedundancy) {
        const double sv = std::sqrt(std::fabs(r) / p);  // cofactor root of V
        const double av = std::fabs(V);
        const bool has_post = std::fabs(g.s0post) > kNoPointSigmaPost;
        t.tested = true;
        t.TPRIO = av / (g.s0 * sv);
        t.GF = -V / r;
        t.EP = (1.0 - r) * t.GF;
        t.EFX = has_post ? std::fabs(t.GF) * root_of_share(1.0 - r) / g.s0post : 0.0;
        t.EFXSP = t.EFX * g.SPPOST;
        if (g.f > 1) {
            t.TPOST = t.TPRIO;
            // A variance below zero can only come from rounding: it counts
            // as too small, like one below the threshold.
            const double s2 = (g.f * g.s0post * g.s0post - p * V * V / r) / (g.f - 1);
            const double sj = s2 > 0.0 ? std::sqrt(s2) : 0.0;
            if (has_post) t.TPOST = av / ((sj <= kNoPointLooSigma ? g.s0post : sj) * sv);
        }
    }
    t.controlled = std::fabs(r) > kPointControlAdjustment;
    // Rejection needs the point to be controlled and compares only TPRIO with KTPRIO; TPOST plays
    // no part.
    t.rejected = t.controlled && t.TPRIO > g.KTPRIO;
}

void plan_point(const TestGlobals& g, double p, ObservationTest& t)
{
    const double r = t.r;
    t.controlled = std::fabs(r) > kPointControlPlanning;
    if (!t.controlled) return;
    t.tested = true;
    t.GRZW = g.DELTA0 * g.s0 / (std::sqrt(r) * std::sqrt(p));
    t.EP = (1.0 - r) * t.GRZW;
    t.EFX = g.DELTA0 * root_of_share((1.0 - r) / r);
    t.EFXSP = t.EFX * g.SPPOST;
}

}  // namespace

TestGlobals test_globals(const RunState& rs)
{
    const Statistics& st = rs.st;
    TestGlobals g;
    // Every IFALL other than 2 counts as planning here.
    g.planning = rs.net.card.IFALL != 2;
    g.s0post = st.SIGPOST;
    g.f = st.NRED;
    g.DELTA0 = st.tests.DELTA0;
    g.KTPRIO = st.tests.KTPRIO;
    g.KTPOST = st.tests.KTPOST;
    g.SP = st.SP;
    g.SPPOST = st.SPPOST;
    g.NIVTST = rs.net.card.NIVTST;
    return g;
}

LineCofactor levelling_cofactor(const Solution& sol, int a, int b, int NHUNB)
{
    // Indices above NHUNB are fixed points whose Q entries are never read; with a fixed, q is Qbb
    // and size is |Qbb|.
    const bool a_free = a <= NHUNB;
    const bool b_free = b <= NHUNB;
    const double qaa = a_free ? sol.Q(a, a) : 0.0;
    const double qbb = b_free ? sol.Q(b, b) : 0.0;
    const double qab = a_free && b_free ? sol.Q(a, b) : 0.0;
    return {qaa - 2.0 * qab + qbb, std::fabs(qaa) + 2.0 * std::fabs(qab) + std::fabs(qbb)};
}

ObservationTest test_levelling(const TestGlobals& g, double v, double p, double q, double q_size)
{
    ObservationTest t;
    t.VERB = v;
    // This equals 1 - p q; for example p 4 and q 0.125 give r 0.5.
    t.r = p * (1.0 / p - q);
    t.GENAU = g.s0post / std::sqrt(p);
    // The threshold grows with p q_size, so a line whose large cofactors cancel is not counted as
    // controlled on rounding alone.
    t.controlled = t.r > std::max(kNoRedundancy, kCofactorRounding * p * q_size);
    // An uncontrolled line keeps only VERB, r and GENAU, with every test value 0.
    if (!t.controlled) return t;
    if (g.planning)
        plan_levelling(g, p, t);
    else
        adjust_levelling(g, v, p, t);
    return t;
}

ObservationTest test_connection_point(const TestGlobals& g, double V, double p, double qjj)
{
    ObservationTest t;
    // GENAU is the standard deviation of the adjusted height; a qjj below zero gives 0.
    t.r = 1.0 - p * qjj;
    t.VERB = V;
    t.GENAU = g.s0post * root_of_share(qjj);
    t.SIGBEO = g.s0post / std::sqrt(p);
    if (g.planning)
        plan_point(g, p, t);
    else
        adjust_point(g, V, p, t);
    return t;
}

bool is_test_rule(int rule) { return rule >= 0 && rule <= 3; }

bool rejected_by_rule(int rule, double TPRIO, double TPOST, double KTPRIO, double KTPOST)
{
    const bool prio = TPRIO > KTPRIO;
    const bool post = TPOST > KTPOST;
    switch (rule) {
    case 0: return post;
    case 1: return prio;
    case 2: return prio && post;
    case 3: return prio || post;
    default: return false;
    }
}

double group_sigma(const GroupShare& g, double s0)
{
    // A group whose RED is at most the threshold gets s0 instead of a division by a near-zero
    // redundancy.
    return g.RED > kNoGroupRedundancy ? std::sqrt(g.OMEGA / g.RED) : s0;
}

void add_to_group(GroupShare& g, double r, double p, double v)
{
    g.RED += r;
    // For example p 4 and v 0.01 add 0.0004 to OMEGA.
    g.OMEGA += p * v * v;
}

// The factor is sg/s0, so an sg equal to s0 gives 1.
GroupAccuracy group_accuracy(const GroupShare& share, double sg, double s0) { return {share, sg, sg / s0}; }

}  // namespace kamir
