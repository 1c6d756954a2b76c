// The adjusted heights of the point classes that are listed without
// tests, with their standard deviations and corrections.
#pragma once

#include <string>
#include <vector>

#include "adjust/solutioninterface.h"
#include "core/runstate.h"
#include "core/workarrays.h"
#include "input/networkkind.h"

namespace kamir {

struct AdjustedHeight {
    std::string name;  // as read, 11 characters
    double h = 0.0;    // adjusted height HAUSG, m
    double s = 0.0;    // standard deviation s0 sqrt(Qii), m; 0 for a fixed point
    double dx = 0.0;   // correction x to the approximate height, m; 0 for a fixed point
};

// By point class, each in the order of the point table. The stochastic
// connection points come with their tests, not here.
struct HeightResults {
    NetworkKind kind;                                      // the block above the heights
    std::vector<AdjustedHeight> nondatum, datum;           // free network
    std::vector<AdjustedHeight> new_points, hierarchical;  // connected network
};

// From the adjusted heights in pts, the solution and s0 = rs.st.SIGPOST.
[[nodiscard]] HeightResults height_results(const RunState& rs, const PointTable& pts, const Solution& sol);

}  // namespace kamir
