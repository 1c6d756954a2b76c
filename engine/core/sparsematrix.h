// The Eigen side of the sparse path: building N (plus the datum coupling
// of a free network) and the ordering, shared by the estimate and the
// solver. Internal to the engine; nothing outside adjust/ includes it.
#pragma once

#include <Eigen/SparseCore>
#include <vector>

#include "core/sparsenormals.h"

namespace kamir::sparse {

using SpMat = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Perm = Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int>;

// Lower triangle of N + w e_r e_r' (r the anchor, 0-based; -1: N alone).
// A matrix kept by an earlier step is taken over instead when it is the
// same one.
SpMat lower_matrix(const SparseNormals& ne, int anchor, double w);

// Keeps m, the lower matrix for (anchor, w), for the next lower_matrix;
// m is left empty.
void keep_lower_matrix(const SparseNormals& ne, int anchor, double w, SpMat& m);

// The diagonal element of N at the anchor (1 when it is not positive):
// the weight that ties the anchor, so that it neither swamps nor vanishes
// beside the observations.
double anchor_weight(const SparseNormals& ne, int anchor);

// The fill-reducing ordering of the factor of the matrix whose lower
// triangle is `lower`, as the inverse permutation (Eigen's convention).
Perm fill_ordering(const SpMat& lower, FillOrdering ordering);

// The ordering by nested dissection into pinv; false where the build has
// none (ordering/none.cpp, the engine library's) or it failed.
bool nested_dissection(const SpMat& lower, Perm& pinv);

}  // namespace kamir::sparse
