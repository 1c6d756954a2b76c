// The block "KENNGROESSEN DER STATISTISCHEN TESTS" and the results-file
// section "/STATISTIK PARAMETER ALLGEMEIN".
#pragma once

#include "adjust/testvalues.h"
#include "core/report.h"
#include "core/results.h"

namespace kamir {

// Writes the characteristics t: the report block and (IHTB = 1) the
// results-file section.
void STATKG(Report& rep, Results& res, int IHTB, const TestCharacteristics& t);

}  // namespace kamir
