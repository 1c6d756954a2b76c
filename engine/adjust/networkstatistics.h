// Network characteristics: the expected and achieved mean point error
// and the accuracy of every observation group.
//
// Each group (every GPS session, all sessions together, the levelling,
// the stochastic connection points, the sum of all) has its share Omega
// of vTPv, its share Sr of the redundancy, its a-posteriori standard
// deviation s = sqrt(Omega/Sr) and the accuracy factor s/SIGMA0. A group
// without control (Sr <= 1e-6) and every group of a planning run has
// SIGMA0 and the factor 1.
#pragma once

#include <optional>
#include <vector>

#include "adjust/groupaccuracy.h"
#include "core/runstate.h"

namespace kamir {

struct NetworkStatistics {
    double MPFPRIO = 0.0, MPFPOST = 0.0;       // expected and achieved mean point error, m
    std::vector<GroupAccuracy> sessions;       // sessions 1..ISESS, from index 0
    std::optional<GroupAccuracy> gps;          // all sessions together (more than one)
    std::optional<GroupAccuracy> levelling;    // with levelling observations
    std::optional<GroupAccuracy> connection;   // with stochastic connection points
    GroupAccuracy sum;                         // every group
};

// From the group shares of sessions 1..ISESS (SESGRP), NIVGRP and BEWGRP
// and the mean point errors in rs.st.
[[nodiscard]] NetworkStatistics network_statistics(const RunState& rs);

}  // namespace kamir
