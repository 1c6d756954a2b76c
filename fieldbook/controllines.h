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
    int records = 0;                 // INIV: the number of levelling records
    int highest_nr = 0;              // of all records, struck ones too
    long records_line = 0;           // the line that holds INIV
    long last_line = 0;              // the last record's line (the point list's without records)
    std::string error;               // German message with file and line; empty when read
};

ControlLines read_control_lines(const std::string& path);

// The loop listing of the control file's lines, with a closing line for
// the struck records left out.
std::string control_loop_listing(const ControlLines& control, const LoopCheck& check, double k);

}  // namespace kamir::fieldbook
