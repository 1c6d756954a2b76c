// GPSAMA: the observation equations of a GPS session.
//
// Point k of a session observes its GPS height difference to the
// reference point n:
//   dHgps(k) + v(k) = H(i_k) - H(i_ref) + sum over c of p_c * a_c(k),
// the target heights H with +1 and -1 (none for a fixed hierarchical
// point), a_c the difference of polynomial term c between point k and the
// reference in the reduced coordinates RE, HO (km). The integration
// parameters follow the NHUNB height unknowns in the order of the
// approach (IANSATZ):
//   1: A B      2: C D E      3: A B C D E      4: A B C D E F G H I
//   11, 21, 31, 41: the same and M, whose entry is dHgps(k) itself,
// with A = RE, B = HO, C = RE^2, D = RE*HO, E = HO^2, F = RE^3,
// G = RE^2*HO, H = RE*HO^2, I = HO^3. The misclosure is
// dHgps(k) - (H0(i_k) - H0(i_ref)); a planned network takes the
// approximate heights as its GPS heights, so every misclosure is 0.
#pragma once

#include <vector>

#include "core/channels.h"
#include "core/matrix.h"
#include "core/runstate.h"
#include "core/session.h"
#include "core/workarrays.h"

namespace kamir {

// The design rows of a session whose points carry their table positions,
// over its own unknowns: cols the height columns its rows touch (a fixed
// point has none, a point against itself neither), ascending, then every
// integration column; A(k, b) the element of row k in column cols[b-1].
void build_design_rows(GpsSession& g, int IANSATZ, int NHUNB, const PointTable& pts);

// Looks up every point of session s in the point table (the reference
// first), lists the preliminary misclosures into WVEK and builds the
// session's design rows. An unknown name stops the run; `lines` (control-
// file line of each point) goes into the stop reason. Q of the session
// (for the sigmas) is in PL. In the planning case the session's GPS
// heights become the approximate heights.
void GPSAMA(Channels& ch, const RunState& rs, int s, int ISTOCH, const PointTable& pts, GpsSession& g,
            SessionWork& ses, const std::vector<long>& lines = {});

}  // namespace kamir
