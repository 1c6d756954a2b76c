// The integration parameters and their significance tests in the report
// and the results file.
#pragma once

#include "adjust/paramtests.h"
#include "core/channels.h"

namespace kamir {

// Writes the head with the critical values and a row per parameter: its
// value with the tests PAPRIO and PAPOST (adjustment) or its standard
// deviation (planning); IHTB = 1 also into the results file. Nothing
// for a run without sessions or approach.
void PARTST(Channels& ch, int IHTB, const ParameterTests& t);

}  // namespace kamir
