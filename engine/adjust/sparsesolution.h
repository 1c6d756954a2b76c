// Solution of sparse normal equations with selected cofactors.
//
// N is factored as P M P' = L D L' (Eigen's simplicial LDL', ordered by
// minimum degree or, as an option, nested dissection). The cofactors on
// the pattern of L, the diagonal included, come from Takahashi's recurrences
//     Z = D^-1 L^-1 + (I - L') Z,   Z = (P M P')^-1,
// run from the last column to the first; every element they need lies on
// the pattern of L. Any other element is taken from the solve for its
// column, run only along the elimination-tree paths of its two unknowns;
// rows from whole solves (a few columns are kept), and quadratic forms
// from one triangular solve.
//
// Free network. The specified system is the bordered one
//     B = [ N  d ]     d: 1 at the datum points, 0 elsewhere,
//         [ d' 0 ]     unknowns x (heights, parameters) and the multiplier k.
// N is singular and N + w d d' would be dense over the datum points, so we
// factor M = N + w c c' with c = e_r, r the first datum point, w its
// diagonal element of N (the network tied at one point: positive definite,
// no extra nonzero). Write R = M^-1, u = R d, a = d'u. The bordered matrix
// of M,
//     B0 = [ M  d ]    has    B0^-1 = [ R - u u'/a   u/a  ]
//          [ d' 0 ]                   [ u'/a        -1/a  ]
// (Schur complement -a of M), and B = B0 - w f f' with f = [c; 0]. By
// Sherman and Morrison, with y = B0^-1 f and g = f'y,
//     B^-1 = B0^-1 + beta y y',   beta = w / (1 - w g),
//     y = [ v - u (u'c)/a ; (u'c)/a ],   v = R c,   g = c'v - (u'c)^2/a.
// So every cofactor is an element of R plus two rank-one terms of dense
// vectors (two extra solves), and [x; k] = B^-1 [b; 0]. This is exact
// algebra whenever B is regular (1 - w g != 0), whatever the defect of N;
// a singular B shows as 1 - w g near zero and is reported like a matrix
// that is not positive definite.
//
// Numbering as in the engine, 1-based: heights 1..h, the integration
// parameters h+1..n (n = order of the assembled system), then in a free
// network the datum multiplier n+1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "adjust/solutioninterface.h"
#include "core/sparsenormals.h"
#include "core/thresholds.h"

namespace kamir {

// A pivot D(k) of the factor below `relative` times its diagonal element:
// (unknown, 1-based, original numbering; pivot value).
using SmallPivotSink = std::function<void(int unknown, double pivot)>;


class SparseSolution {
public:
    // Factors N (bordered with the datum condition when datum_points, the
    // 1-based datum unknowns, is not empty), reports every pivot below
    // `relative` times its diagonal element to warn (in the order of the
    // factorisation), forms the unknowns and the selected cofactors. When
    // the system is not positive definite, only positive_definite() is
    // meaningful and nothing is warned (the caller falls back to the dense
    // path). The readers below keep a few solved columns: one object is
    // not for concurrent use.
    SparseSolution(const SparseNormals& ne, const std::vector<int>& datum_points,
                   const SmallPivotSink& warn, double relative = kSmallRelativePivot);
    ~SparseSolution();
    SparseSolution(const SparseSolution&) = delete;
    SparseSolution& operator=(const SparseSolution&) = delete;

    bool positive_definite() const { return positive_definite_; }
    // The unknown (1-based) whose pivot came out zero or negative, 0 when
    // the factor failed otherwise or did not fail.
    int failed_unknown() const { return failed_unknown_; }
    // Order of the solved system, datum multiplier included.
    int order() const { return order_; }
    std::int64_t factor_nonzeros() const;

    // Cofactor element Q(i, j).
    double Q(int i, int j) const;
    // Q(i, j) for many pairs into out, in their order: the elements off
    // the pattern from the columns of L^-1 along the elimination tree,
    // formed once for all pairs (within rounding of Q()).
    void elements(const std::vector<std::pair<int, int>>& ij, std::vector<double>& out) const;
    // Row i of Q, elements 1..n, into out(1..n) (out[0] unused).
    void row(int i, int n, std::vector<double>& out) const;
    // x' Q x over the leading n x n block, x(1..n) (x[0] unused).
    double quad(const std::vector<double>& x, int n) const;
    // The same for a sparse x: unknowns idx (1-based), values val.
    double quad(const std::vector<int>& idx, const std::vector<double>& val) const;
    // Element i of the solution vector.
    double x(int i) const;
    // y(1..order) := Q b(1..order), the whole system (datum row included),
    // by solves with the factor.
    void apply(const std::vector<double>& b, std::vector<double>& y) const;

    // Q(i, j) for i, j = 1..heights in blocks of `block` columns, each
    // handed to sink as it is computed, exactly symmetric (each pair from
    // the earlier of its columns).
    void stream_columns(int heights, int block, const ColumnBlockSink& sink, bool upper = true) const;

    // Whether (i, j) lies in the set computed by selected inversion.
    bool selected(int i, int j) const;

private:
    struct Factor;
    // Throws unless the factorisation succeeded.
    void require() const;
    // Column j (0-based, original numbering) of R = M^-1.
    const std::vector<double>& column_of_r(int j) const;
    double r_element(int i, int j) const;  // 0-based
    // Q(i, j) from R(i - 1, j - 1), both within the heights and parameters.
    double from_r(int i, int j, double r) const;
    // Applies B^-1 = R - u u'/a (and the border) to elements from..to-1
    // of column j of R.
    void correct_column(int j, double* col, int from, int to) const;

    std::unique_ptr<Factor> f_;
    bool positive_definite_ = false;
    int failed_unknown_ = 0;
    bool free_ = false;  // bordered with the datum condition
    int n_ = 0;      // order of N
    int order_ = 0;  // n_ + datum multiplier
};

}  // namespace kamir
