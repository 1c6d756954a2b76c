// Reduction of a recorded line to one levelling record, with the checks
// on the way: the method's order of sights, the difference of double
// readings, the turning points, and every value the instrument computed
// itself against ours.
#pragma once

#include <string>
#include <vector>

#include "protocol.h"
#include "recording.h"

namespace kamir::fieldbook {

struct ReductionOptions {
    // Largest difference between the two height differences of a set-up
    // (double readings), metres.
    double station_tolerance = 0.0005;
};

struct IntermediateSight {
    std::string point;
    double staff = 0.0;
    double unit = 1e-5;  // last recorded digit of the reading
    long line = 0;
};

struct ReducedLine {
    std::string file, name;
    long start_line = 0;
    std::string from, to;     // start and end benchmark
    double dh = 0.0;          // metres, to minus from
    double length_km = 0.0;   // sum of the sight distances
    int setups = 0;
    std::vector<IntermediateSight> intermediates;
    bool complete = false;    // no records missing: its Δh measures the line
    bool passed = false;      // every check passed
};

ReducedLine reduce_line(const RecordedLine& line, const ReductionOptions& opt, Protocol& protocol);

}  // namespace kamir::fieldbook
