// Normal equations of a large network, assembled sparse.
//
// A levelling line couples two height unknowns, a connection to a given
// height touches one, a GPS session its points and the integration
// parameters. Only these couplings are stored (as a list of contributions
// summed when the matrix is built), so the memory grows with the number of
// observations, never with the square of the unknowns. Indices are 1-based
// like the rest of the engine: heights first, then the integration
// parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/largevector.h"

namespace kamir {

// Fill-reducing ordering of the sparse factor: approximate minimum degree
// (Eigen's AMD), or nested dissection (METIS) in builds that have it. The
// two give cofactors that differ in the last bits; minimum degree is the
// solver's choice.
enum class FillOrdering { minimum_degree, nested_dissection };

// Whether this build can order by nested dissection (otherwise that choice
// falls back to minimum degree): the tests' and benchmarks' builds with
// METIS; the engine library has none.
bool nested_dissection_available();

// Size of the sparse path, known before the factor is allocated.
struct SparseEstimate {
    std::int64_t matrix_nonzeros = 0;  // lower triangle of N, diagonal included
    std::int64_t factor_nonzeros = 0;  // strictly lower part of L after ordering
    std::int64_t bytes = 0;            // matrix, factor, selected inverse, work vectors
};

class SparseNormals {
public:
    // Order of the system: height unknowns plus integration parameters.
    explicit SparseNormals(int unknowns);

    // Levelling line from unknown i to unknown j measuring H(j) - H(i) = l
    // (reduced), weight p. Index 0 stands for a given height (connection
    // point): its end adds nothing.
    void add_line(int i, int j, double p, double l);

    // A dense block: the k x k matrix nb (stored by columns) and the vector
    // rb added at the unknowns cols[0..k-1] (a GPS session's normal
    // equations over its points and the integration parameters). A 0 in
    // cols skips that row and column.
    void add_block(const std::vector<int>& cols, const std::vector<double>& nb,
                   const std::vector<double>& rb);

    // Room for this many contributions.
    void reserve(std::size_t entries) { reserve_large(entries_, entries); }

    int order() const { return n_; }
    // Right-hand side, element i at [i - 1].
    const std::vector<double>& rhs() const { return rhs_; }

    // One stored contribution to the lower triangle, 0-based.
    struct Entry {
        int row, col;
        double value;
    };
    const std::vector<Entry>& entries() const { return entries_; }

    // Element (i, j) of N, summed on demand (for small blocks such as the
    // integration parameters; cost linear in the contributions).
    double element(int i, int j) const;

    // Which ordering the estimate and the factorisation use; a change drops
    // a kept ordering.
    void set_fill_ordering(FillOrdering ordering);
    FillOrdering fill_ordering() const { return fill_ordering_; }

    // The fill-reducing ordering (inverse permutation) that the estimate
    // found for the datum anchor `anchor` (0-based, -1: none), so that the
    // factorisation need not find it again; empty when none is kept for
    // that anchor or a contribution was added since.
    void keep_ordering(int anchor, std::vector<int> pinv) const;
    const std::vector<int>& kept_ordering(int anchor) const;

    // The assembled lower triangle (see sparse::lower_matrix), kept by the
    // estimate for the factorisation, which takes it over once.
    struct KeptMatrix;
    std::shared_ptr<KeptMatrix>& kept_matrix() const { return matrix_; }

private:
    void add(int i, int j, double v);

    int n_;
    FillOrdering fill_ordering_ = FillOrdering::minimum_degree;
    std::vector<Entry> entries_;
    std::vector<double> rhs_;
    // Found on the finished pattern; it depends on nothing else.
    mutable std::vector<int> ordering_;
    mutable int ordering_anchor_ = -1;
    mutable std::size_t ordering_entries_ = 0;
    mutable std::shared_ptr<KeptMatrix> matrix_;
};

// Nonzeros of N and of its factor under the fill-reducing ordering the
// solver uses (the datum of a free network adds no nonzero). Symbolic
// only: no factor is allocated.
SparseEstimate estimate_sparse(const SparseNormals& ne, const std::vector<int>& datum_points);

}  // namespace kamir
