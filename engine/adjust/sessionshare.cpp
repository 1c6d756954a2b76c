/*
 * Forms one GPS session's A'PA, A'Pl and l'Pl over its own columns only, after checking the ranges
 * of P, l, Ns, ns and of each target column of the normal vector. It then adds the compressed
 * block into the normal equations and l'Pl into LTPL.
 */
#include "adjust/sessionshare.h"

#include <algorithm>
#include <stdexcept>

#include "adjust/lsqkernels.h"
#include "adjust/toolkit.h"
#include "core/assembly.h"
#include "core/matrixbounds.h"

namespace kamir {

void SESSNG(MatView A, const std::vector<int>& cols, MatView P, const RVec& l, MatView Ns, RVec& ns,
            NormalEquations& ne, double& LTPL)
{
    const int m = A.rows;
    const int c = static_cast<int>(cols.size());
    if (A.cols != c) throw std::out_of_range("SESSNG: Spalten der Designmatrix");
    // A session without rows adds nothing, not even to LTPL.
    if (m < 1) return;

    detail::require_block(P, 1, 1, m, m, "SESSNG");
    detail::require_range(l, 1, m, "SESSNG");
    for (const int j : cols) detail::require_range(ne.NVEK, j, j, "SESSNG");
    detail::require_block(Ns, 1, 1, c, c, "SESSNG");
    detail::require_range(ns, 1, c, "SESSNG");

    std::vector<double> t;
    detail::normal_product(A, m, c, P, Ns, t);
    detail::weighted_obs(P, l, 1, m, t);
    detail::rhs_product(A, m, c, t, ns);
    const double omega = XTAX(m, P, l);

    add_block(ne, cols, Ns, ns);
    LTPL += omega;
}

}  // namespace kamir
