// The stochastic connection points as records: the test of every given
// height that entered as an observation, and the accuracy of their group.
// The adjusted heights report formats them.
#pragma once

#include <string>
#include <vector>

#include "adjust/observationtests.h"
#include "adjust/solutioninterface.h"
#include "core/workarrays.h"

namespace kamir {

// One stochastic connection point after the adjustment.
struct ConnectionPointResult {
    std::string name;     // 11 characters
    double height = 0.0;  // adjusted height, metres
    double p = 0.0;       // weight of its given height
    // Correction of the given height (VERB, metres), redundancy number,
    // test values, gross error or boundary value and their effects.
    ObservationTest test;
};

struct ConnectionPointResults {
    std::vector<ConnectionPointResult> points;  // positions 1..NBEW of the point table, in order
    // A planned network has no residuals to estimate from: s_g is s0 then.
    GroupAccuracy group;
};

// The records of the points 1..NBEW (the stochastic connection points
// stand first in the point table, their corrections first in x).
ConnectionPointResults connection_point_results(const TestGlobals& g, const PointTable& pts, const Solution& sol,
                                                int NBEW);

}  // namespace kamir
