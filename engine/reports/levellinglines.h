// The lines of one levelled height difference in the levelling results:
// report line, gross-error block and results-file record of each case.
#pragma once

#include "adjust/levellingresults.h"
#include "core/report.h"
#include "io/fields.h"

namespace kamir {

io::Rec adjustment_line(const LevellingLineResult& l);
io::Rec adjustment_line_uncontrolled(const LevellingLineResult& l);
io::Rec planning_line(const LevellingLineResult& l);
io::Rec planning_line_uncontrolled(const LevellingLineResult& l);

// The four lines of a rejected observation: GF, EP, EFX, EFX*SP.
void write_gross_error_block(Report& rep, const ObservationTest& t);

// Results-file records: a controlled observation (GF or GRZW in the
// seventh value) and the not-controlled ones of both cases.
io::Rec results_record(const LevellingLineResult& l, bool planning);
io::Rec results_record_uncontrolled(const LevellingLineResult& l, bool planning);

}  // namespace kamir
