// The German stop message of a record that cannot be read.
#pragma once

#include <string>
#include <vector>

#include "io/records.h"

namespace kamir {

// The report records (the screen gets the same lines): file, line, field,
// what was found, why, and the stop.
std::vector<std::string> input_error_lines(const io::InputError& e);

// One line for the caller (KAMIR_MESSAGE, the console program's stderr).
std::string input_error_summary(const io::InputError& e);

}  // namespace kamir
