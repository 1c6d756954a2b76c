// The Eigen side of the sparse path: building N (plus the datum coupling
// of a free network) and the ordering, shared by the estimate and the
// solver. Internal to the engine; nothing outside adjust/ includes it.
#pragma once

#include <Eigen/SparseCore>
#include <vector>

#include "adjust/sparsenormals.h"

namespace kamir::sparse {

using SpMat = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Perm = Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int>;

// Lower triangle of N + w d d' (d the indicator of datum_points, 1-based;
// empty: N alone).
SpMat lower_matrix(const SparseNormals& ne, const std::vector<int>& datum_points, double w);

// Mean diagonal element of N over the datum points (1 when there is
// none): the scale of the datum coupling, so that it neither swamps nor
// vanishes beside the observations.
double datum_scale(const SparseNormals& ne, const std::vector<int>& datum_points);

}  // namespace kamir::sparse
