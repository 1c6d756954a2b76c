// Which way the normal equations are assembled and solved. The choice is
// made once, from the scanned number of points, before the work arrays
// are allocated; assembly and solution (solve.h) follow it.
#pragma once

#include <cstdint>

namespace kamir {

// Dense Gauss-Jordan inversion, sparse factorisation, or chosen by the
// number of points.
enum class SolverPath { automatic, dense, sparse };

// Networks up to this many points take the dense path when automatic.
// Up to here the dense inversion costs no more than the factorisation
// (both a few milliseconds), and it keeps every bit of the cofactors that
// the export prints in full; above it the sparse path is faster (1,000
// points: 20 times). Printed results agree on both paths.
constexpr std::int64_t kDensePointsMax = 150;

// Up to this many points a network with more than kDenseLinesPerPoint
// levelling lines a point still takes the dense path: its normal matrix
// is nearly full, and the sparse factor of a full matrix costs more time
// and memory than the dense array.
constexpr std::int64_t kDenseNormalsPointsMax = 1000;
constexpr std::int64_t kDenseLinesPerPoint = 10;

// True when a network of `points` points and `lines` levelling lines
// takes the sparse path.
constexpr bool takes_sparse_path(SolverPath wanted, std::int64_t points, std::int64_t lines)
{
    if (wanted != SolverPath::automatic) return wanted == SolverPath::sparse;
    if (points <= kDensePointsMax) return false;
    return points > kDenseNormalsPointsMax || lines <= kDenseLinesPerPoint * points;
}

}  // namespace kamir
