// Nested dissection by METIS, for the tests and benchmarks that compare it
// with the solver's minimum degree ordering. The engine library itself is
// built with ordering/none.cpp and does not load METIS.
#include <iostream>  // Eigen/MetisSupport uses std::cerr without including it
#include <Eigen/MetisSupport>

#include "core/sparsematrix.h"

namespace kamir {

bool nested_dissection_available() { return true; }

namespace sparse {

bool nested_dissection(const SpMat& lower, Perm& pinv)
{
    const SpMat full = lower.selfadjointView<Eigen::Lower>();
    Eigen::MetisOrdering<int>()(full, pinv);
    return pinv.size() == full.cols();
}

}  // namespace sparse
}  // namespace kamir
