// One levelling record of the control file as it stands in its fixed
// columns, without point lookup or accuracy model: shared by the
// levelling step and by the programs that read the levelling lines
// without running an adjustment (the loop check).
#pragma once

#include <string>

#include "io/textfile.h"

namespace kamir {

struct LevellingRecord {
    int nr = 0;
    std::string from, to;  // 11 characters each, as they stand
    double dh = 0.0;       // metres, to-point minus from-point
    double fifth = 0.0;    // standard deviation (m) or line length (km)
    bool struck = false;   // anything in the mark columns
    long line = 0;         // line number in the file
};

// Reads the next record of `control`; throws io::InputError for a record
// that cannot be read as its layout demands.
LevellingRecord read_levelling_record(io::TextFile& control);

}  // namespace kamir
