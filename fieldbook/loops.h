// Loop misclosures of a levelling network before the adjustment.
//
// The levelling lines form a graph (points as vertices, lines as edges).
// A breadth-first spanning forest gives one fundamental loop per line
// outside the forest: that line and the forest path between its ends.
// These loops are independent and together span every loop of the
// network (a cycle basis); the breadth-first forest keeps them short.
// A line in no fundamental loop lies in no loop at all (a bridge): its
// height difference is not controlled. Cost: linear in the number of
// lines and points plus the total length of the loops.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kamir::fieldbook {

struct NetworkLine {
    int nr = 0;
    std::string from, to;
    double dh = 0.0;          // metres, to minus from
    double length_km = -1.0;  // below 0: not known
    double sigma = 0.0;       // metres, used when the length is not known
    long line = 0;            // line of the control file
};

struct LoopStep {
    std::size_t line = 0;  // position in the list of lines
    bool along = true;     // traversed from its from-point to its to-point
};

struct Loop {
    std::size_t closing = 0;   // the line outside the spanning forest that closes it
    std::size_t lines = 0;     // number of lines around
    double misclosure = 0.0;   // metres: sum of the height differences around
    double length_km = 0.0;    // of the lines with a known length
    double tolerance = 0.0;    // metres
    bool passed = true;
};

struct LoopCheck {
    std::size_t points = 0, components = 0;
    std::vector<Loop> loops;                // worst first (misclosure over tolerance)
    std::vector<std::size_t> uncontrolled;  // lines in no loop, in input order
    // The spanning forest, from which loop_steps() walks a loop's lines:
    // per line its end points, per point the forest line above it and its depth.
    std::vector<std::size_t> from, to, parent_line, depth;
};

// The lines of a loop in the order of traversal: its closing line from
// its from-point to its to-point, then along the forest back to the start.
std::vector<LoopStep> loop_steps(const LoopCheck& check, const Loop& loop);

// `k` in metres per sqrt(km). A loop's tolerance is
// sqrt(k²·ΣL + Σ(3σ)²): k·sqrt(L) when every length is known, three
// standard deviations of the misclosure for lines given with sigma.
LoopCheck check_loops(const std::vector<NetworkLine>& lines, double k);

// The German listing of the check.
std::string loop_listing(const LoopCheck& check, const std::vector<NetworkLine>& lines, double k);

}  // namespace kamir::fieldbook
