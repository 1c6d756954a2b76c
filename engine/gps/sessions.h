// GPSSES: the GPS session blocks of the control file.
//
// Each session gives GPS heights of points determined together; its last
// retained point is the reference, and every other point contributes its
// height difference to it. Per session: read the block, build the
// cofactor matrix of its stochastic model, drop struck points (a struck
// reference makes the last retained point the new one, Q transformed to
// it by DIFKOV), list it, form the observation equations (GPSAMA) and add
// its share to the normal equations (SESSNG).
#pragma once

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Reads every GPS session into its record (points with their table
// positions, design rows, weight matrix) and adds its share to the normal
// equations.
void GPSSES(Channels& ch, RunState& rs, const PointTable& pts, const CoordinateList& koo, Sessions& gps,
            SessionWork& ses, NormalEquations& ne);

}  // namespace kamir
