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

#include <array>
#include <vector>

#include "adjust/matrix.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Entries of the integration columns 1..NPARAM(IANSATZ) for a point at
// (re, ho) against a reference at (re0, ho0); the rest stays 0.
std::array<double, 10> integration_terms(int IANSATZ, double re, double ho, double re0, double ho0,
                                         double dh_gps);

// Design row k of A for point ik against reference iref: the columns
// 1..NHUNB + NPARAM(IANSATZ) are set, the others left alone. A point
// against itself has no height entry.
void gps_design_row(MatView A, int k, int IANSATZ, int NHUNB, const PointTable& pts, int ik, int iref,
                    double dh_gps);

// Position of session point j in the point table; an unknown name stops
// the run. `lines` (control-file line of each point) goes into the stop
// reason when given.
int session_point(Channels& ch, const PointTable& pts, Sessions& gps, int s, int j,
                  const std::vector<long>& lines = {});

// Design matrix ASES and misclosures WVEK of session s, with the table of
// preliminary misclosures; Q of the session (for the sigmas) is in PL.
// In the planning case the session's GPS heights become the approximate
// heights.
void GPSAMA(Channels& ch, const RunState& rs, int s, int ISTOCH, const PointTable& pts, Sessions& gps,
            SessionWork& ses, const std::vector<long>& lines = {});

// The design rows of session s again, from the current GPS heights,
// without the table and the misclosures (the session results).
void rebuild_design_rows(Channels& ch, const RunState& rs, int s, const PointTable& pts, Sessions& gps,
                         MatView ASES);

}  // namespace kamir
