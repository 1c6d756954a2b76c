// Where numerical routines leave their warnings.
//
// The matrix code knows no channel: it hands each warning record to a
// sink, and the step that calls it connects the sink to the report or the
// console (run/sinks.h).
#pragma once

#include <functional>
#include <string_view>

namespace kamir {

// Receives one warning record (carriage control first) at a time.
using LineSink = std::function<void(std::string_view)>;

}  // namespace kamir
