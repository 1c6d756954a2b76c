// "Berechnen": checks the file names, refuses outputs on inputs, runs the
// engine once and tells whether the computation succeeded and why not.
// Nothing of the user's files is deleted or written here: the engine
// replaces the outputs of the report name itself.
#pragma once

#include "runfiles.h"

#include <string>
#include <vector>

enum class RunVerdict {
    Refused,   // the run did not start: a field, a name or the library
    Failed,    // the engine ran and did not finish its computation
    Finished,  // the computation ran to its end and wrote its report
};

struct RunOutcome {
    RunVerdict verdict = RunVerdict::Refused;
    std::string text;     // the message for the user (UTF-8)
    std::string summary;  // after a finished run: lines separated by '\n'
    std::vector<std::string> written;  // the outputs this run wrote
};

// Runs one computation with the names as typed and the coordinate system
// of the coordinate file (empty for none); the engine library is loaded
// from engineFolder. Afterwards the current directory is the control
// file's folder. Blocks until the engine returns.
RunOutcome runComputation(const RunFiles& typed, const std::string& engineFolder, const std::string& crs = {});

// The first line of the message of a finished computation.
extern const char* const finishedMessage;
