// The point pairs at the end of the control file, for the relative-accuracy
// measures (looked up by the point table's name index).
#pragma once

#include <string>
#include <vector>

#include "core/workarrays.h"
#include "io/textfile.h"

namespace kamir {

// One pair record: first name in columns 1-11, second in 13-23.
struct PointPair {
    std::string from, to;  // 11 characters each, blank-padded
    long line = 0;         // line of the control file
};

// Up to `wanted` pair records from the file's current position; fewer
// when the file ends first (the caller reports the shortfall).
std::vector<PointPair> read_point_pairs(io::TextFile& control, int wanted);

}  // namespace kamir
