// The report and results-file lines of the GPS session results: the
// legend, the table heading and the line of one height difference in its
// four forms (adjusted or planned, controlled or not).
#pragma once

#include "core/report.h"
#include "gps/sessionresults.h"
#include "io/fields.h"

namespace kamir {

// The explanations after the first banner (not counted).
void write_gps_legend(Report& rep);

// Table heading of a session (LINECT += 7).
void write_gps_table_head(Report& rep, bool planning);

// Column heads of the planning results (written after the reference test).
extern const char* const kGpsPlanningResultsHead;

// The report line and results-file line of an observation, by its case.
io::Rec gps_report_line(const GpsObservation& o, bool planning);
io::Rec gps_results_line(const GpsObservation& o, bool planning);

}  // namespace kamir
