// GPS session results after the adjustment: the figures of one session.
//
// For each GPS height difference its adjusted accuracy, the part KORR
// taken up by the integration polynomial, the residual, the redundancy
// number, the two tests with the estimated gross error and its effects
// (adjustment) or the boundary value and its effects (planning); then the
// reference point test and the session's variance component. With A the
// design rows of the session, Qxx the cofactors of the unknowns and P its
// weight matrix:
//   Qll = A Qxx A',  W = P Qvv P = P - P Qll P,  r_k = 1 - (Qll P)_kk,
//   v = A x - l = dH_adj + poly - dH_gps,  KORR = -poly.
// Everything is formed over the session's own unknowns, so the cost of a
// session does not grow with the network.
#pragma once

#include <string>
#include <vector>

#include "adjust/observationtests.h"
#include "adjust/solutioninterface.h"
#include "core/runstate.h"
#include "core/session.h"
#include "core/warnings.h"
#include "core/workarrays.h"
#include "gps/observationtest.h"
#include "gps/refpoint.h"
#include "gps/variance.h"

namespace kamir {

// Everything reported of one GPS height difference.
struct GpsObservation {
    std::string ref, point;  // reference point and point, 11 characters
    double dh = 0.0;         // observed GPS height difference
    double dh_adj = 0.0;     // adjusted height difference in the target system
    double sigma = 0.0;      // s0post sqrt(a' Qxx a) of the adjusted observation
    double KORR = 0.0;       // part taken up by the polynomial: dh + VERB + KORR = dh_adj
    double VERB = 0.0;       // residual
    double r = 0.0;          // redundancy number
    GpsTest t;               // BEOTST
    Influence infl;          // EINFLU
    double EFX = 0.0, EFXpost = 0.0;
    double EFXSP = 0.0, EFXpostSP = 0.0;  // times SPPOST
    long long SZ = 0;        // percent by which EFX is smaller than EF
    bool controlled = false; // r above the threshold of the case
    bool rejected = false;
};

struct SessionResult {
    int nr = 0;                       // session number
    std::string reference;            // name of its reference point (11 characters)
    std::vector<GpsObservation> obs;  // its height differences, in order
    RefTest ref;                      // test of the reference point
    VarianceComponent var;            // variance component and mean accuracies

    // The session's share of vTPv and of the redundancy, and its rejected
    // observations, for the network characteristics.
    GroupShare share() const;
};

// The results of session nr from its record and the solved system (the
// adjusted heights in HAUSG). Progress lines go to `progress`, warnings of
// the matrix products to `warn`.
SessionResult session_results(const RunState& rs, const TestGlobals& g, int nr, const PointTable& pts,
                              GpsSession& ses, const Solution& sol, const LineSink& progress,
                              const LineSink& warn);

}  // namespace kamir
