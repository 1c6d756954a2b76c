// EINNIV: the levelling observations and their accuracy model.
//
// Each record gives a height difference DH = H(to) - H(from) with its
// standard deviation, or with the length S of the levelling line from
// which the model sigma = A0 + A1*sqrt(S) + A2*S + A3*S^2 gives it. The
// weight is p = (SIGMA0 / sigma)^2. Used observations are stored in file
// order and added to the normal equations at once (coefficient +1 for the
// to-point, -1 for the from-point, reduced observation = misclosure);
// struck records are listed and kept apart for the GIS file only.
#pragma once

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Standard deviation of one record from its fifth value. With the model
// (IMODNIV 1) a value above -1e-16 is the length in km; otherwise, and for
// a negative value with the model, the value itself is sigma. A sigma
// below -1e-16 counts by its magnitude.
double levelling_sigma(const ParameterCard& card, double fifth);

// Length of the levelling line in km where the model reads the fifth
// value as one; -1 where the record gives sigma itself.
double levelling_length(const ParameterCard& card, double fifth);

// Reads the INIV records; leaves the number of used observations in NNIV.
void EINNIV(Channels& ch, RunState& rs, const PointTable& pts, Levelling& niv, NormalEquations& ne);

}  // namespace kamir
