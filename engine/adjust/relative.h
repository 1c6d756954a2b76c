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

#include "adjust/solution.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

struct RelativeParameters {
    double KKONPRI = 0.0, DSENPRI = 0.0;  // a priori: critical value, sqrt(lambda)
    double KKONPOS = 0.0, DSENPOS = 0.0;  // a posteriori
};

// The four parameters. Where the a-posteriori degrees of freedom admit no
// test (f <= 2) they equal the a-priori ones; invalid probabilities give 0.
RelativeParameters relative_parameters(double ALPHA, double BETA, int NRED);

// Cofactor of the height difference of points a and b (positions in the
// point table); positions beyond NHUNB are fixed heights.
double pair_cofactor(const Solution& sol, int a, int b, int NHUNB);

// Standard deviation, confidence half-width and sensitivity, in metres.
struct PairFigures {
    double sig_prio = 0.0, konf_prio = 0.0, sens_prio = 0.0;
    double sig_post = 0.0, konf_post = 0.0, sens_post = 0.0;
};
PairFigures pair_figures(double q, const RelativeParameters& p, double SIGPOST);

// Reads IRELGEN point pairs from the control file's current position and
// writes the report section and "/RELATIVE FEHLER-, KONFIDENZ- UND
// SENSITIVITAETSANGABEN". The a-posteriori figures use SIGPOST as the
// global test settled it (SIGMA0 in planning).
void RELGEN(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol);

}  // namespace kamir
