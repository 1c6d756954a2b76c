// The run's inputs are never written: no output of the report name may be
// the control file or the coordinate file, judged as the file system sees
// them (links and different spellings of one file resolved).
#pragma once

#include "runfiles.h"

#include <optional>
#include <string>
#include <vector>

// True when both names lead to one file (links and spellings resolved);
// false when either is empty or missing.
bool sameFile(const std::string& a, const std::string& b);

// Every file the engine writes for a report name: the report, the results
// file and the export and picture files beside it.
std::vector<std::string> reportOutputs(const std::string& report);

// The refusal (UTF-8) that names the output and the input it would
// overwrite; nothing when no output is an input.
std::optional<std::string> outputOnInput(const RunFiles& files);
