// Fixed texts beside the observation tests: the legends at the head of the
// levelling report and the value lines of a group accuracy block.
#pragma once

#include "adjust/observationtests.h"
#include "core/report.h"

namespace kamir {

// Legends at the head of the levelling report: planning and adjustment case.
void NIVLGP(Report& rep);
void NIVLGA(Report& rep);

// The four value lines of a group accuracy block, each after `indent`
// blanks: redundancy share, share of vTPv, s_g and s_g/s0.
void write_group_values(Report& rep, int indent, const GroupAccuracy& g);

}  // namespace kamir
