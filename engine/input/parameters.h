// EINPAR: header lines, parameter card and points.
//
// Reads control-file lines 1 to 7 and the point records, writes the first
// report page (banner, case, essential parameters) and the heights page,
// the first sections of the results file, brings the point table into the
// order of the unknowns and enters the stochastic connection points into
// the normal equations.
#pragma once

#include <string_view>

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"
#include "kamir/version.h"

namespace kamir {

// Program identification of the results file's first line (36 characters
// with a version of three, so that the line is 52 characters long).
inline constexpr std::string_view kResultsProgramId = "KAMIR, HOEHENNETZ + GPS, VERSION " KAMIR_VERSION;

void EINPAR(Channels& ch, RunState& rs, PointTable& pts, NormalEquations& ne);

}  // namespace kamir
