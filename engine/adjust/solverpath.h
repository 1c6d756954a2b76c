// Which way the normal equations are assembled and solved. The choice is
// made once, from the scanned number of points, before the work arrays
// are allocated; assembly and solution (solve.h) follow it.
#pragma once

#include <cstdint>

namespace kamir {

// Dense Gauss-Jordan inversion, sparse factorisation, or chosen by the
// number of points.
enum class SolverPath { automatic, dense, sparse };

// Networks up to this many points take the dense path when automatic:
// fast there, and the bits of every result stay as they were.
constexpr std::int64_t kDensePointsMax = 1000;

// True when a network of `points` points takes the sparse path.
constexpr bool takes_sparse_path(SolverPath wanted, std::int64_t points)
{
    if (wanted == SolverPath::automatic) return points > kDensePointsMax;
    return wanted == SolverPath::sparse;
}

}  // namespace kamir
