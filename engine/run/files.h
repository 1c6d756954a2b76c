// DATEIN and KOODAT: opening the run's files, with the console questions.
#pragma once

#include <string>

#include "run/channels.h"
#include "run/runstate.h"

namespace kamir {

// Opens the control file and the report file. Console mode asks for the
// names and checks them; library mode opens what it was given. Stops the
// run when the report cannot be opened or the keyboard has no more input.
void DATEIN(Channels& ch, RunState& rs);

// True when writing `output` would overwrite the control or the
// coordinate file.
bool overwrites_input(const std::string& output, const RunState& rs);

// Name of the results file: report name without trailing blanks + ".HTB",
// cut to 256 characters.
std::string results_file_name(const std::string& report_field);

// Opens the coordinate file (asking in console mode), counts its lines
// and rewinds it. Returns the count; 0 when the file cannot be read.
long KOODAT(Channels& ch, RunState& rs);

}  // namespace kamir
