// GPS session results after the adjustment.
//
// GPSAUS reports every session again, GPSTST one session: for each GPS
// height difference its adjusted accuracy, the part KORR taken up by the
// integration polynomial, the residual, the redundancy number, the two
// tests with the estimated gross error and its effects (adjustment) or
// the boundary value and its effects (planning); then the reference point
// test (REFTST) and the session's variance component. With A the design
// rows of the session, Qxx the cofactors of the unknowns and P its
// weight matrix:
//   Qll = A Qxx A',  W = P Qvv P = P - P Qll P,  r_k = 1 - (Qll P)_kk,
//   v = A x - l = dH_adj + poly - dH_gps,  KORR = -poly.
#pragma once

#include <vector>

#include "adjust/solutioninterface.h"
#include "gps/refpoint.h"
#include "gps/sessionlines.h"
#include "gps/variance.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// What GPSTST found for one session (its lines are written as well).
struct SessionResult {
    std::vector<GpsObservation> obs;
    RefTest ref;
    VarianceComponent var;
};

// Session results of every session; returns each session's share of
// vTPv and of the redundancy (OMSES, REDSES; index 1..ISESS) for the
// network characteristics.
std::vector<GroupShare> GPSAUS(Channels& ch, const RunState& rs, const PointTable& pts, Sessions& gps,
                               SessionWork& ses, NormalEquations& ne, const Solution& sol);

// One session: forms its figures, writes its table, reference point test
// and variance component (with OMSES(s) and REDSES(s)). Needs the
// solved system and the adjusted heights in HAUSG.
SessionResult GPSTST(Channels& ch, const RunState& rs, int s, const PointTable& pts, Sessions& gps,
                     SessionWork& ses, NormalEquations& ne, const Solution& sol);

}  // namespace kamir
