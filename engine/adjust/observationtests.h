// Tests and reliability measures of single observations.
//
// Every levelled height difference and every stochastic connection point
// (a point whose given height enters as an observation with weight p) is
// judged on its own. With Q the cofactor matrix of the unknowns:
//
//   levelling a -> b    q = Qaa - 2 Qab + Qbb (fixed points contribute 0)
//                       r = p (1/p - q)
//   connection point j  r = 1 - p Qjj
//
// Adjustment case: the normalised residual TPRIO = |v| sqrt(p)/(s0 sqrt r),
// the t-test TPOST with the standard deviation estimated without the
// observation, s_i^2 = (f s0post^2 - p v^2/r)/(f - 1), the gross error
// GF = -v/r and its effects EP (on the observation itself), EFX (on any
// function of the heights, in units of its standard deviation) and EFX*SP
// (largest effect on a height, metres).
// Planning case: the boundary value GRZW = delta0 s0/(sqrt p sqrt r), the
// smallest error the normalised residual test detects, and its effects.
//
// GPS observations carry the same quantities; ObservationTest, the
// rejection rule and the group accuracy serve them as well.
#pragma once

#include "adjust/groupaccuracy.h"
#include "adjust/solution.h"
#include "core/runstate.h"

namespace kamir {

// The values of one run that every observation test reads.
struct TestGlobals {
    double s0 = Statistics::SIGMA0;      // a-priori standard deviation of unit weight
    double s0post = Statistics::SIGMA0;  // a-posteriori value as the global test settled it
    int f = 0;                           // redundancy NRED
    double DELTA0 = 0.0, KTPRIO = 0.0, KTPOST = 0.0;
    double SP = 0.0, SPPOST = 0.0;       // largest standard deviation of a height
    bool planning = false;
    int NIVTST = 0;                      // rejection rule of levelling observations
};

TestGlobals test_globals(const RunState& rs);

// The figures of one observation, overwritten observation by observation.
struct ObservationTest {
    double r = 0.0;       // redundancy number; EV = 100 r
    double VERB = 0.0;    // residual, computed minus observed
    double GENAU = 0.0;   // standard deviation (observation, or adjusted height)
    double SIGBEO = 0.0;  // connection point: s0post/sqrt(p) of its given height
    double TPRIO = 0.0, TPOST = 0.0;
    double SIGI = 0.0;    // levelling: standard deviation estimated without it
    double GF = 0.0;      // estimated gross error (adjustment)
    double GRZW = 0.0;    // boundary value (planning)
    double EP = 0.0;      // effect on the adjusted observation
    double EFX = 0.0;     // effect on functions of the heights (connection points: EF)
    double EFXSP = 0.0;   // EFX times the largest standard deviation of a height
    bool controlled = false;  // r above the threshold of its case
    bool tested = false;      // GF (or GRZW) and its effects were formed
    bool rejected = false;
};

// Cofactor q of the adjusted height difference from point a to point b
// (points beyond NHUNB are fixed and contribute nothing), and the size of
// the terms it is formed from, |qaa| + 2|qab| + |qbb|: its rounding.
struct LineCofactor {
    double q = 0.0;
    double size = 0.0;
};
LineCofactor levelling_cofactor(const Solution& sol, int a, int b, int NHUNB);

// Levelled height difference with residual v, weight p and cofactor q of
// the adjusted observation (q_size as in LineCofactor). The line is not
// controlled when r = 1 - p q is zero to within rounding: at most 1e-10,
// or 1e-13 of p q_size where the cofactors are large.
ObservationTest test_levelling(const TestGlobals& g, double v, double p, double q, double q_size = 0.0);

// Stochastic connection point with correction V (the residual of its given
// height), weight p and diagonal cofactor qjj. `controlled` is the marker
// of the report line: below 1e-6 (adjustment) or 1e-5 (planning) the line
// carries no test values, although some of them may have been formed.
ObservationTest test_connection_point(const TestGlobals& g, double V, double p, double qjj);

// Rejection rule of levelling (NIVTST) and GPS (ITEST) observations:
// 0 TPOST, 1 TPRIO, 2 both, 3 either exceeds its critical value (strictly);
// any other rule rejects nothing.
bool rejected_by_rule(int rule, double TPRIO, double TPOST, double KTPRIO, double KTPOST);
bool is_test_rule(int rule);

// A-posteriori standard deviation of a group: sqrt(OMEGA/RED) when the
// group has redundancy (RED > 1e-6), otherwise s0.
double group_sigma(const GroupShare& g, double s0);

// Adds one observation to its group: r and p v^2.
void add_to_group(GroupShare& g, double r, double p, double v);

// Accuracy of a group of observations with a-posteriori standard
// deviation sg.
GroupAccuracy group_accuracy(const GroupShare& share, double sg, double s0);

}  // namespace kamir
