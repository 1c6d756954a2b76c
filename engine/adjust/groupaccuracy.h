// Accuracy of a group of observations: its share of vTPv and of the
// redundancy, its a-posteriori standard deviation s_g and the factor
// s_g/s0. The levelling and connection point results and the network
// characteristics read the same record.
#pragma once

#include "core/runstate.h"

namespace kamir {

struct GroupAccuracy {
    GroupShare share;     // OMEGA (m**2) and RED of the group
    double sigma = 0.0;   // s_g, m
    double factor = 0.0;  // s_g/s0, no unit
};

}  // namespace kamir
