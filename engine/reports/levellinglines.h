// The lines of one levelled height difference in the levelling results:
// report line, gross-error block and results-file record of each case.
#pragma once

#include <string>

#include "io/fields.h"
#include "reports/observationtests.h"

namespace kamir {

// What a line shows of the observation itself.
struct LevellingObs {
    int nr = 0;
    std::string from, to;  // 11 characters
    double dh = 0.0;
};

io::Rec adjustment_line(const LevellingObs& o, const ObservationTest& t);
io::Rec adjustment_line_uncontrolled(const LevellingObs& o, const ObservationTest& t);
io::Rec planning_line(const LevellingObs& o, const ObservationTest& t);
io::Rec planning_line_uncontrolled(const LevellingObs& o, const ObservationTest& t);

// The four lines of a rejected observation: GF, EP, EFX, EFX*SP.
void write_gross_error_block(Report& rep, const ObservationTest& t);

// Results-file records: a controlled observation (GF or GRZW in the
// seventh value) and the not-controlled ones of both cases.
io::Rec results_record(const LevellingObs& o, const ObservationTest& t, bool planning);
io::Rec results_record_uncontrolled(const LevellingObs& o, const ObservationTest& t, bool planning);

}  // namespace kamir
