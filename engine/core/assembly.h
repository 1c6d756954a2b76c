// Adding observations to the normal equations before the solution.
//
// The input steps and the GPS sessions add their shares through these
// functions only: whether the matrix is held dense (NMAT) or sparse is the
// solver's business. The right-hand side NVEK is kept in both cases.
#pragma once

#include <vector>

#include "core/matrix.h"
#include "core/workarrays.h"

namespace kamir {

// A levelling line: design row +1 at unknown i and -1 at unknown j, weight
// p, reduced observation w. An end beyond nhunb is a given height and has
// no column; a point levelled to itself (i == j) adds nothing.
void add_line(NormalEquations& ne, int nhunb, int i, int j, double p, double w);

// A direct observation of unknown k with weight p and reduced
// observation 0 (a stochastic connection point).
void add_point_weight(NormalEquations& ne, int k, double p);

// A GPS session's products over the unknowns it touches: Ns (c x c) and ns
// (1 .. c) belong to the unknowns cols[0 .. c-1].
void add_block(NormalEquations& ne, const std::vector<int>& cols, MatView Ns, const RVec& ns);

}  // namespace kamir
