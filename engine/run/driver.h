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
    std::string summary;   // what the run came to, a few German lines (run/summary.h)
};

// How the normal equations are solved: dense Gauss-Jordan inversion,
// sparse factorisation, or chosen by the number of points.
enum class SolverPath { automatic, dense, sparse };

// Networks up to this many points take the dense path when automatic:
// fast there, and the bits of every result stay as they were.
constexpr std::int64_t kDensePointsMax = 1000;

struct RunOptions {
    std::uint64_t memory_limit = 0;  // bytes the arrays may take; 0: what the machine has
    SolverPath solver = SolverPath::automatic;
};

// Runs one computation. Never throws; every ending closes the files. In
// library mode nothing reaches the screen: the caller learns how the run
// ended from the outcome.
RunOutcome run_computation(const char* argtext, Console& con, const RunOptions& opt = {});

}  // namespace kamir
