// GPSAUS: the GPS session results in the report and the results file.
//
// Every session again on a page of its own: the table of its height
// differences with their tests, the gross-error block of each rejected
// one, the reference point test and the variance component. The figures
// come from session_results; this step only writes them.
#pragma once

#include <vector>

#include "adjust/solutioninterface.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"
#include "gps/sessionresults.h"

namespace kamir {

// Writes one session's results.
void write_session_results(Channels& ch, const RunState& rs, const SessionResult& r, bool planning);

// Session results of every session; returns each session's share of
// vTPv and of the redundancy (OMSES, REDSES; index 1..ISESS) for the
// network characteristics. Needs the solved system and the adjusted
// heights in HAUSG.
std::vector<GroupShare> GPSAUS(Channels& ch, const RunState& rs, const PointTable& pts, Sessions& gps,
                               const Solution& sol);

}  // namespace kamir
