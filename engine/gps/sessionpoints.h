// The point records of a GPS session: observation list and struck points.
//
// Record: name A11, 1X, GPS height F15.4, sigma F10.6 (model 2), flag A5
// (blank = used). The last record is the reference point. Struck points
// leave the session; in model 0 their row and column leave Q (STRZEI).
#pragma once

#include <vector>

#include "core/channels.h"
#include "core/matrix.h"
#include "core/session.h"
#include "gps/sessionblock.h"

namespace kamir {

struct RetainedPoints {
    int struck = 0;             // struck records, the reference included
    bool refstruck = false;     // the reference record was struck
    double S = 0.0;             // sum of squared sigmas of the used records
    std::vector<long> lines;    // control-file line of retained point j at [j - 1]
    std::vector<int> records;   // its record number K at [j - 1]
};

// The heading of the observation list (and the console lines of the model).
void points_heading(Channels& ch, const SessionBlock& b);

// Reads and lists the b.IANZ records, keeps the retained ones (name and
// height) as the session's points, sets the diagonal cofactors of models
// 1 and 2 and removes struck points from Q.
RetainedPoints read_session_points(Channels& ch, const SessionBlock& b, GpsSession& g, MatView Q);

}  // namespace kamir
