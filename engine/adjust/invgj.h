// In-place inversion by Gauss-Jordan exchange steps with complete pivoting.
#pragma once

#include <functional>
#include <vector>

#include "core/matrix.h"
#include "core/warnings.h"

namespace kamir {

// Replaces the leading n x n block of A by its inverse; the rest of A is
// untouched. Step k takes as pivot the largest element of the rows and
// columns not yet used (the first in a row-by-row scan among equal ones).
// A pivot below 1e-10 in magnitude gives the warning record
// "     INVERSIONSSCHRITT kkk     PIVOTELEMENT ppp,qqq     <w G20.10>     MOEGL.SINGULARITAET"
// and the step is taken all the same.
//
// A pivot that is zero or too small to be inverted (subnormal), a NaN,
// or no non-zero element left is warned about likewise; its row and column are then set to zero instead
// of dividing by zero. Under complete pivoting the whole remaining block
// is zero at that point, so the result is the inverse of the regular part
// with zeros for the rest (a generalised inverse), and never inf or a trap.
//
// `work` holds at least two integer vectors of length n + 1 (1-based); the
// first two are used for the pivot bookkeeping.
// Each small pivot is handed to `note` as it is met.
struct SmallPivot {
    int step, row, col;  // exchange step, pivot position
    double value;        // the pivot as the step uses it (negated)
};
using PivotSink = std::function<void(const SmallPivot&)>;
void INVGJ(MatView A, int n, std::vector<std::vector<int>>& work, const PivotSink& note);

// The same with the warning records of small pivots going to `warn`.
void INVGJ(MatView A, int n, std::vector<std::vector<int>>& work, const LineSink& warn);

// The warning record above for step `step`, pivot (row, col), value w.
void warn_small_pivot(const LineSink& warn, int step, int row, int col, double w);
void warn_small_pivot(const LineSink& warn, const SmallPivot& p);

}  // namespace kamir
