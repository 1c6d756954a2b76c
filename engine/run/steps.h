// The phases of a run, between the opened files and their closing: the
// input steps, the solution, the statistics and the reports. The run
// sequence calls them in this order; the tests call the same functions
// to bring a network up to the step they examine.
#pragma once

#include <cstdint>
#include <memory>

#include "adjust/globaltest.h"
#include "adjust/solutioninterface.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Parameters and heights, levelling observations, coordinate file (with
// GPS integration) and GPS sessions, each into its work arrays; the
// coordinate list is allocated within `memory_limit` bytes.
void read_network(Channels& ch, RunState& rs, WorkArrays& w, std::uint64_t memory_limit);

// The determination check of the network, then the solution: the sparse
// path when the work arrays were allocated for it (its factor within
// `memory_limit`), else the dense inversion. Stops the run when a height
// is not determined, the redundancy is negative or a result is not finite.
std::unique_ptr<Solution> solve_network(Channels& ch, RunState& rs, WorkArrays& w, std::uint64_t memory_limit);

// The statistics after the solution: the global test (kept in rs.st and
// returned), the tests of the integration parameters, the adjusted heights
// and their accuracy figures (HGENAU).
GlobalTest form_statistics(Channels& ch, RunState& rs, WorkArrays& w, const Solution& sol);

// The reports after the statistics: levelling observations, GPS sessions,
// heights, network characteristics, relative accuracy, export and picture.
void write_reports(Channels& ch, RunState& rs, WorkArrays& w, const Solution& sol);

}  // namespace kamir
