// The coordinate file and the integration area.
//
// KOOLES reads planimetric (or geographic, projected by Mercator on the
// ellipsoid) coordinates; SORTLA gives every point of the point table its
// coordinates by name, reduces them to the centroid of the points found
// and scales them to kilometres, the unit of the integration polynomial.
#pragma once

#include <vector>

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Ellipsoid of the geographic conversion.
struct Ellipsoid {
    static constexpr double a = 6378137.0;
    static constexpr double b = 6356752.3142;
    static constexpr double e2 = 0.006694380004260925;
};

// Isometric latitude of phi (radians) for eccentricity e.
double ISOLAT(double phi, double e);

// Reads the coordinate records into `koo` (from position 1); returns NKOO.
int KOOLES(Channels& ch, CoordinateList& koo);

// For each point 1 .. ihoeh the last entry of its name in the list, 0 for
// none (position 0 unused).
std::vector<int> coordinate_entries(const Names& NAMEH, int ihoeh, const CoordinateList& koo, int nkoo);

// Fills IKOO of the points, their RE and HO in kilometres from the
// centroid (the metres stay in the list), and NLAGE, RESCHW, HOSCHW; lists
// the coordinates. Stops the run when fewer than three points have
// coordinates.
void SORTLA(Channels& ch, RunState& rs, PointTable& pts, const CoordinateList& koo);

}  // namespace kamir
