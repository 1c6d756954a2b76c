// The run sequence: one complete computation from the argument text to
// the closed files.
#pragma once

#include <cstdint>
#include <string>

#include "run/console.h"

namespace kamir {

struct RunOutcome {
    int status = 0;        // KAMIR_* code
    std::string message;   // reason of a stop, empty when finished
};

struct RunOptions {
    std::uint64_t memory_limit = 0;  // bytes the arrays may take; 0: what the machine has
};

// Runs one computation. Never throws; every ending closes the files.
RunOutcome run_computation(const char* argtext, Console& con, const RunOptions& opt = {});

}  // namespace kamir
