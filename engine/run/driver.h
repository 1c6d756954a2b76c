// The run sequence: one complete computation from the argument text to
// the closed files.
#pragma once

#include <cstdint>
#include <string>

#include "adjust/solverpath.h"
#include "core/console.h"

namespace kamir {

struct RunOutcome {
    int status = 0;        // KAMIR_* code
    std::string message;   // reason of a stop, empty when finished
    std::string summary;   // what the run came to, a few German lines (run/summary.h)
};

struct RunOptions {
    std::uint64_t memory_limit = 0;  // bytes the arrays may take; 0: what the machine has
    SolverPath solver = SolverPath::automatic;
};

// Runs one computation. Never throws; every ending closes the files. In
// library mode nothing reaches the screen: the caller learns how the run
// ended from the outcome.
RunOutcome run_computation(const char* argtext, Console& con, const RunOptions& opt = {});

}  // namespace kamir
