// DATEIN and KOODAT: opening the run's files, with the console questions.
#pragma once

#include <string>
#include <vector>

#include "core/channels.h"
#include "core/runstate.h"

namespace kamir {

// Opens the control file and settles the report name. Console mode asks
// for the names and checks them; library mode takes what it was given.
// Stops the run when the keyboard has no more input.
void DATEIN(Channels& ch, RunState& rs);

// Opens the report and, with the results-file switch on, the results file,
// after every output name of the report (report, results, exports,
// picture) has been checked against every input (control, coordinate and
// covariance files, the latter taken from the dimension scan) and the
// outputs of an earlier run under that name have been removed. Stops the
// run with the file-error status when a name is refused or a file cannot
// be created or removed.
void open_outputs(Channels& ch, RunState& rs);

// Every output name of a report name: the report, results, export and
// picture files.
std::vector<std::string> report_outputs(const std::string& report);

// Once the network is read: stops the run with the file-error status when
// an export or picture file that this run will write has a name longer
// than a name field.
void check_later_outputs(Channels& ch, const RunState& rs);

// True when writing `output` would overwrite a file that the run reads:
// the control, the coordinate or a covariance-matrix file (same file by
// identity, links resolved).
bool overwrites_input(const std::string& output, const RunState& rs);

// Stops the run with the file-error status and `reason` on the screen.
[[noreturn]] void file_error(Console& con, const std::string& reason);

// Name of the results file: report name without trailing blanks + ".HTB",
// cut to 256 characters.
std::string results_file_name(const std::string& report_field);

// Opens the coordinate file (asking in console mode), counts its lines
// and rewinds it. Returns the count; stops the run with the file-error
// status when the file is missing, no regular file, unreadable or empty.
long KOODAT(Channels& ch, RunState& rs);

}  // namespace kamir
