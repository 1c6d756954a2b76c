// The checks of the three fields before a run, and the names made absolute.
#pragma once

#include "runfiles.h"

#include <optional>
#include <string>

// The message (UTF-8) that stops the run: control file empty or missing,
// report empty. Nothing when the run may go on.
std::optional<std::string> checkFields(const RunFiles& typed);

// Each non-empty name made absolute against the current folder, so that the
// files judged here and the files the engine opens after the change into
// the control file's folder are the same.
RunFiles absoluteNames(const RunFiles& typed);
