// Relative accuracy, confidence and sensitivity of point pairs.
//
// For the height difference between points a and b the cofactor is
// q = Q(b,b) + Q(a,a) - 2 Q(a,b), a fixed (hierarchical) point taking no
// part. Its standard deviation is s0*sqrt(q), the half-width of its
// confidence interval sqrt(q)*K*s0 with K = sqrt(F(1-alpha; 1, f)), and
// its sensitivity (the smallest change a test of error probability alpha
// detects with probability beta) sqrt(q)*delta*s0 with delta = sqrt(lambda)
// of the non-central F distribution. A priori s0 = SIGMA0 and f = 700
// (for infinity); a posteriori s0 = SIGPOST and f = min(NRED, 500).
#pragma once

#include <vector>

#include "adjust/pointpairs.h"
#include "adjust/solutioninterface.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

struct RelativeParameters {
    double KKONPRI = 0.0, DSENPRI = 0.0;  // a priori: critical value, sqrt(lambda)
    double KKONPOS = 0.0, DSENPOS = 0.0;  // a posteriori
};

// The four parameters. Where the a-posteriori degrees of freedom admit no
// test (f <= 2) they equal the a-priori ones; invalid probabilities give 0.
RelativeParameters relative_parameters(double ALPHA, double BETA, int NRED);

// Standard deviation, confidence half-width and sensitivity, in metres.
struct PairFigures {
    double sig_prio = 0.0, konf_prio = 0.0, sens_prio = 0.0;
    double sig_post = 0.0, konf_post = 0.0, sens_post = 0.0;
};
PairFigures pair_figures(double q, const RelativeParameters& p, double SIGPOST);

// One point pair as read, with its figures; a pair with a name that is
// not in the point table has none.
struct PairAccuracy {
    PointPair pair;
    bool from_known = false, to_known = false;  // names found in the point table
    double q = 0.0;                             // cofactor of the height difference
    PairFigures figures;                        // metres; 0 unless both names are known
    bool known() const { return from_known && to_known; }
};

// The relative-accuracy section: its parameters and the pairs in the
// order of the control file (numbered from 1).
struct RelativeAccuracy {
    RelativeParameters params;
    std::vector<PairAccuracy> pairs;
};

// The figures of the pairs. The a-posteriori figures use SIGPOST as the
// global test settled it (SIGMA0 in planning). When a name occurs more
// than once in the point table, the last point of that name counts.
RelativeAccuracy relative_accuracy(const RunState& rs, const PointTable& pts, const Solution& sol,
                                   std::vector<PointPair> pairs);

}  // namespace kamir
