// Lines levelled forward and back: the same two benchmarks in opposite
// directions. Each pair is reported with its difference and tested
// against k·sqrt(L), L the mean length of the two runs in km.
#pragma once

#include <vector>

#include "protocol.h"
#include "reduction.h"

namespace kamir::fieldbook {

struct RunPair {
    std::size_t forward = 0, back = 0;  // positions in the list of lines
    double difference = 0.0;            // Δh forward + Δh back, metres
    double tolerance = 0.0;             // k·sqrt(L), metres
    bool passed = false;
};

// Pairs the complete lines in their order (the first run A→B with the
// first run B→A, and so on); a pair over its tolerance marks both runs as
// failed. `k` in metres per sqrt(km).
std::vector<RunPair> pair_runs(std::vector<ReducedLine>& lines, double k, Protocol& protocol);

}  // namespace kamir::fieldbook
