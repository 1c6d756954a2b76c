// One GPS session's share of the normal equations.
#pragma once

#include <vector>

#include "adjust/matrix.h"
#include "adjust/unknowns.h"
#include "run/workarrays.h"

namespace kamir {

// The unknowns session rows 1..m of A touch: height columns with a
// non-zero element, then every integration column, in ascending order.
std::vector<int> touched_columns(const MatView& A, int m, int nhunb, int npar);

// Adds A'PA, A'Pl and l'Pl of session s into the normal equations and LTPL and
// keeps P in the session store. A is the session design matrix (one row
// per observation, one column per unknown), P its weight matrix, l its
// misclosures; the session has IANZ(s) - 1 observations.
//
// The products are formed only over the columns the session touches: the
// height columns with a non-zero design element and all integration
// columns. Ns (order at least the session's points + 10) and ns hold the
// compressed products, which are then added to the normal equations. The
// result equals the product over all NHUNB + NPARAM(IANSATZ) columns, at a
// cost that grows with the session, not with the network. `unk` numbers
// the unknowns of the network with sessions.
void SESSNG(int s, const Unknowns& unk, const IVec& IANZ, MatView A, MatView P, const RVec& l, MatView Ns,
            RVec& ns, Sessions& gps, NormalEquations& ne, double& LTPL);

}  // namespace kamir
