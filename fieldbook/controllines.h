// The levelling lines of a control file, read with the engine's own
// record reading, for checks before the adjustment. Nothing is written.
#pragma once

#include <string>
#include <vector>

#include "loops.h"

namespace kamir::fieldbook {

struct ControlLines {
    std::vector<NetworkLine> lines;  // used records, in file order
    int struck = 0;                  // struck records, left out
    bool with_lengths = false;       // the accuracy model is on: the fifth value is a length
    std::string error;               // German message with file and line; empty when read
};

ControlLines read_control_lines(const std::string& path);

}  // namespace kamir::fieldbook
