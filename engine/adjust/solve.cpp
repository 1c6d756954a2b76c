#include "adjust/solve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "adjust/solution.h"
#include "adjust/sparsecofactors.h"
#include "adjust/toolkit.h"
#include "core/thresholds.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

void border_datum(NormalEquations& ne, const std::vector<int>& datum, int u)
{
    for (int i : datum) {
        ne.NMAT(i, u) = 1.0;
        ne.NMAT(u, i) = 1.0;
    }
    ne.NMAT(u, u) = 0.0;
    ne.NVEK[at(u)] = 0.0;
}

bool is_unreached(const std::vector<bool>& unreached, int i)
{
    return at(i) < unreached.size() && unreached[at(i)];
}

// Element (i, j) of the normal matrix, dense or sparse.
double normal_element(const NormalEquations& ne, int i, int j)
{
    return ne.sparse_path ? (ne.sparse ? ne.sparse->element(i, j) : 0.0) : ne.NMAT(i, j);
}

// Diagonal of the normal matrix over the unknowns 1..n, 1-based.
std::vector<double> normal_diagonal(const NormalEquations& ne, int n)
{
    std::vector<double> d(at(n) + 1, 0.0);
    if (!ne.sparse_path) {
        for (int i = 1; i <= n; ++i) d[at(i)] = ne.NMAT(i, i);
    } else if (ne.sparse) {
        for (const SparseNormals::Entry& e : ne.sparse->entries())
            if (e.row == e.col && e.row < n) d[at(e.row + 1)] += e.value;
    }
    return d;
}

// The heights whose diagonal is (nearly) zero or that no datum reaches.
std::vector<int> undetermined_in_normals(const NormalEquations& ne, int nhunb, const std::vector<bool>& unreached)
{
    const std::vector<double> diag = normal_diagonal(ne, nhunb);
    std::vector<int> found;
    for (int i = 1; i <= nhunb; ++i)
        if (diag[at(i)] < kUndeterminedDiagonal || is_unreached(unreached, i)) found.push_back(i);
    return found;
}

// After the inversion: a height whose variance is not finite, or negative
// beyond the rounding of the largest cofactor, is not determined either.
std::vector<int> undetermined_in_cofactors(const Solution& sol, int nhunb)
{
    double qmax = 0.0;
    for (int i = 1; i <= nhunb; ++i)
        if (std::isfinite(sol.Q(i, i))) qmax = std::max(qmax, std::fabs(sol.Q(i, i)));
    std::vector<int> found;
    for (int i = 1; i <= nhunb; ++i) {
        const double qii = sol.Q(i, i);
        if (!(std::isfinite(qii) && qii >= -kNegativeCofactor * qmax)) found.push_back(i);
    }
    return found;
}

// The scaled inverse has the diagonal N_jj Q_jj, the scaled matrix the
// diagonal 1: the largest N_jj Q_jj bounds the condition number from below.
double condition_bound(const std::vector<double>& ndiag, const Solution& sol, int n)
{
    double kappa = 0.0;
    for (int j = 1; j <= n; ++j) kappa = std::max(kappa, ndiag[at(j)] * sol.Q(j, j));
    return kappa;
}

// The integration-parameter block of the normal matrix, inverted in the
// session work array NBLOCK, which the solution then takes over (empty
// without integration parameters).
Matrix inverted_parameter_block(NormalEquations& ne, const Unknowns& unk, const PivotSink& note)
{
    if (unk.params <= 0) return {};
    const MatView blk = ne.NBLOCK.view();
    NULLM(blk, blk.rows, blk.cols);
    for (int b = 1; b <= unk.params; ++b)
        for (int a = 1; a <= unk.params; ++a) blk(a, b) = normal_element(ne, unk.heights + a, unk.heights + b);
    INVGJ(blk, unk.params, ne.INVIDX, note);
    return std::move(ne.NBLOCK);
}

// The cofactor check and the condition bound of a formed solution.
void finish(SolveOutcome& out, const Unknowns& unk, const std::vector<double>& ndiag)
{
    out.undetermined = undetermined_in_cofactors(*out.solution, unk.heights);
    out.found_in_cofactors = true;
    if (!out.undetermined.empty()) {
        out.status = SolveStatus::undetermined;
        return;
    }
    out.status = SolveStatus::solved;
    out.condition = condition_bound(ndiag, *out.solution, unk.heights + unk.params);
}

// The sparse path. Every failure ends without a solution; none falls back
// to the dense inversion, whose cost the number of points would set.
SolveOutcome solve_sparse(NormalEquations& ne, const Unknowns& unk, const std::vector<int>& datum,
                          const std::vector<bool>& unreached)
{
    SolveOutcome out;
    if (unk.heights + unk.params == 0) {
        // Every point a given height: nothing to solve.
        out.status = SolveStatus::solved;
        out.solution = std::make_unique<DenseSolution>(Matrix(1, 1), RVec(2, 0.0), Matrix());
        return out;
    }
    if (!ne.sparse || ne.sparse->order() != unk.heights + unk.params) return out;
    out.undetermined = undetermined_in_normals(ne, unk.heights, unreached);
    if (!out.undetermined.empty()) {
        out.status = SolveStatus::undetermined;
        return out;
    }
    if (unk.datum == 1 && datum.empty()) return out;
    std::vector<SmallPivot> small;
    auto solved = std::make_unique<SparseSolution>(*ne.sparse, datum,
                                                   [&](int k, double d) { small.push_back({k, k, k, -d}); });
    if (!solved->positive_definite()) {
        out.lost_unknown = solved->failed_unknown();
        if (out.lost_unknown > 0) out.status = SolveStatus::lost_pivot;
        return out;
    }
    Matrix Qpar = inverted_parameter_block(ne, unk, [&](const SmallPivot& p) { out.pivots.push_back(p); });
    out.pivots.insert(out.pivots.end(), small.begin(), small.end());
    out.solution = std::make_unique<SparseCofactors>(std::move(solved), std::move(Qpar));
    finish(out, unk, normal_diagonal(ne, unk.heights + unk.params));
    return out;
}

// The dense path: the inversion runs even with undetermined heights, as a
// generalised inverse that the report then shows.
SolveOutcome solve_dense(NormalEquations& ne, const Unknowns& unk, const std::vector<int>& datum,
                         const std::vector<bool>& unreached)
{
    SolveOutcome out;
    const int u = unk.total();
    if (unk.datum == 1 && u >= 1) border_datum(ne, datum, u);
    out.undetermined = undetermined_in_normals(ne, unk.heights, unreached);
    const PivotSink note = [&](const SmallPivot& p) { out.pivots.push_back(p); };
    Matrix Qpar = inverted_parameter_block(ne, unk, note);
    const std::vector<double> ndiag = normal_diagonal(ne, unk.heights + unk.params);
    INVGJ(ne.NMAT.view(), u, ne.INVIDX, note);
    MATVEK(ne.NMAT.view(), ne.NVEK, ne.XVEK, u);
    // From here on the inverse is the cofactor matrix of the solution.
    out.solution = std::make_unique<DenseSolution>(std::move(ne.NMAT), std::move(ne.XVEK), std::move(Qpar));
    if (!out.undetermined.empty()) {
        out.status = SolveStatus::undetermined;
        return out;
    }
    finish(out, unk, ndiag);
    return out;
}

}  // namespace

SolveOutcome solve_normals(NormalEquations& ne, const Unknowns& unk, const std::vector<int>& datum,
                           const std::vector<bool>& unreached)
{
    const int u = unk.total();
    const int room = ne.sparse_path ? static_cast<int>(ne.NVEK.size()) - 1 : ne.NMAT.rows();
    if (unk.heights < 0 || u > room)
        throw std::out_of_range("NGLOES: " + std::to_string(u) + " Unbekannte, Platz fuer " + std::to_string(room));
    return ne.sparse_path ? solve_sparse(ne, unk, datum, unreached) : solve_dense(ne, unk, datum, unreached);
}

}  // namespace kamir
