// The one place that solves the normal equations on the path they were
// assembled for (dense Gauss-Jordan inversion or sparse factor) and says
// how it went. It writes nothing: the caller turns the outcome into report
// lines and decides whether the run goes on.
#pragma once

#include <memory>
#include <vector>

#include "adjust/invgj.h"
#include "adjust/solutioninterface.h"
#include "adjust/solverpath.h"
#include "core/unknowns.h"
#include "core/workarrays.h"

namespace kamir {

enum class SolveStatus {
    solved,        // every height determined
    undetermined,  // the heights in `undetermined` are not determined
    lost_pivot,    // the sparse factor lost `lost_unknown` although a datum ties it
    failed,        // no solution and no unknown to blame
};

struct SolveOutcome {
    SolveStatus status = SolveStatus::failed;
    // The solution the later steps read; on the dense path also formed
    // when heights are undetermined, on the sparse path only when solved.
    std::unique_ptr<Solution> solution;
    // Undetermined heights (1-based), ascending.
    std::vector<int> undetermined;
    // True when they were found in the cofactors of the inverse, false when
    // in the normal matrix or the network check (before any inversion).
    bool found_in_cofactors = false;
    // Small pivots of the inversions and the factor, in the order they are
    // to be reported.
    std::vector<SmallPivot> pivots;
    // The unknown (1-based) whose pivot the factor lost (lost_pivot).
    int lost_unknown = 0;
    // A lower bound of the condition number of the normal matrix scaled to
    // a unit diagonal (dimensionless; 0 unless solved).
    double condition = 0.0;
};

// Borders the normal matrix with the datum condition at `datum` (the datum
// heights of a free network, 1-based; empty for a connected one), checks
// that every height is determined (its diagonal, `unreached` from the
// network check, then its cofactor), inverts or factors, and forms the
// unknowns. The dense path hands NMAT, XVEK and NBLOCK over to the
// solution.
SolveOutcome solve_normals(NormalEquations& ne, const Unknowns& unk, const std::vector<int>& datum,
                           const std::vector<bool>& unreached = {});

}  // namespace kamir
