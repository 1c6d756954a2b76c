// One GPS session's share of the normal equations.
#pragma once

#include <vector>

#include "core/matrix.h"
#include "core/workarrays.h"

namespace kamir {

// Adds A'PA, A'Pl and l'Pl of one session into the normal equations and
// LTPL. A holds the session's design rows (one row per observation) over
// its own unknowns `cols` (ascending; column b of A is unknown cols[b-1]),
// P its m x m weight matrix, l its misclosures (1..m), m the rows of A.
//
// The products are formed only over these columns: the result equals the
// product over all NHUNB + NPARAM(IANSATZ) columns, since the others are
// zero in the session's rows, at a cost that grows with the session, not
// with the network. Ns (order at least cols) and ns hold the compressed
// products, which are then added to the normal equations.
void SESSNG(MatView A, const std::vector<int>& cols, MatView P, const RVec& l, MatView Ns, RVec& ns,
            NormalEquations& ne, double& LTPL);

}  // namespace kamir
