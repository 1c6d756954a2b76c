// Many elements of the inverse of a factored matrix L D L' at once.
//
// Column k of L^-1 is nonzero only on k and its ancestors in the
// elimination tree, and
//     L^-1 e_k = e_k - sum over rows r of column k of L(r, k) L^-1 e_r,
// every such r an ancestor of k. So the columns are formed from the root
// down, each held as a vector over its path indexed by depth (an ancestor
// lies at the same depth on every path through it), and
//     (L D L')^-1 (a, b) = sum over common ancestors k of
//                          (L^-1)(k, a) (L^-1)(k, b) / D(k).
// The tree is walked depth first over the ancestors of the wanted
// elements only; a column is kept while its descendants are formed or
// while an element still needs it.
#pragma once

#include <utility>
#include <vector>

namespace kamir {

// Strictly lower triangle of a unit lower triangular L by columns
// (compressed, rows ascending), D, and the elimination tree (parent of
// column k: its first row; -1 for a root). All 0-based.
struct FactorView {
    int n = 0;
    const int* lp = nullptr;
    const int* li = nullptr;
    const double* lx = nullptr;
    const double* d = nullptr;
    const std::vector<int>* parent = nullptr;
};

// Elements (a, b) of (L D L')^-1, in the order of ab.
std::vector<double> pair_inverse(const FactorView& f, const std::vector<std::pair<int, int>>& ab);

}  // namespace kamir
