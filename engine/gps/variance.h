// Variance component of a GPS session.
//
// The session's share of vTPv and of the redundancy give its own
// a-posteriori standard deviation s_s = sqrt(|OMSES/REDSES|) and the
// accuracy factor F = s_s/s0, which tells whether the session's a-priori
// accuracy was stated too optimistically (F > 1) or too cautiously. A
// session without redundancy (REDSES <= 1e-6) and every planned session
// shows s0 and 1.
#pragma once

#include "core/report.h"

namespace kamir {

struct VarianceComponent {
    double OMSES = 0.0, REDSES = 0.0;
    double s = 0.0, F = 1.0;
    double SIGSES_post = 0.0;   // mean a-priori sigma of the session, scaled by s0post/s0
    double mean_adjusted = 0.0; // mean sigma of the adjusted height differences
};

// s and F from the shares; planning gives s0 and 1.
VarianceComponent variance_component(double OMSES, double REDSES, double s0, bool planning);

// The block "VARIANZKOMPONENTEN - SCHAETZUNG ZUR SESSION" after ZEILEN(11).
void write_variance_component(Report& rep, int s, const VarianceComponent& v);

}  // namespace kamir
