// The point pairs at the end of the control file and their lookup in the
// point table, for the relative-accuracy measures.
#pragma once

#include <string>
#include <vector>

#include "io/textfile.h"
#include "run/workarrays.h"

namespace kamir {

// One pair record: first name in columns 1-11, second in 13-23.
struct PointPair {
    std::string from, to;  // 11 characters each, blank-padded
    long line = 0;         // line of the control file
};

// Up to `wanted` pair records from the file's current position; fewer
// when the file ends first (the caller reports the shortfall).
std::vector<PointPair> read_point_pairs(io::TextFile& control, int wanted);

// Position (1..IHOEH) of the last point named `name` (11 characters,
// compared exactly), 0 when no point has that name.
int last_point_named(const std::string& name, const Names& NAMEH, int IHOEH);

}  // namespace kamir
