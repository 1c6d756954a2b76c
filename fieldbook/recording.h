// A levelling line as the instrument recorded it, whatever the file
// format: the staff readings in their order and the values the instrument
// computed itself (heights, running sums, end values), each with the line
// of the file it came from.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kamir::fieldbook {

constexpr double kFoot = 0.3048;  // international foot in metres

// Levelling methods: the order of the sights at a set-up, alternating
// methods reverse it at every second set-up.
enum class Method { BF, BFFB, BBFF, aBF, aBFFB };

// nullptr-free lookup: false when the text names no method.
bool method_from_text(const std::string& text, Method& out);
const char* method_name(Method m);
// Readings per sight and set-up: 1 for BF and aBF, 2 for the others.
int readings_per_sight(Method m);
// Order of the sights at set-up number `setup` (1-based), e.g. "BFFB".
std::string sight_order(Method m, int setup);

// "Linie NAME" for the protocol, "Linie (ohne Namen)" for a line without one.
std::string line_title(const std::string& name);

enum class Sight { Back, Fore, Intermediate };

struct Reading {
    Sight sight = Sight::Back;
    std::string point;
    double staff = 0.0;     // staff reading, metres
    double distance = 0.0;  // sight distance, metres
    bool has_distance = false;
    bool struck = false;    // struck by the operator: listed, not used
    double unit = 1e-5;     // last recorded digit of the reading, metres
    double distance_unit = 1e-3;  // last recorded digit of the distance, metres
    long line = 0;
};

// Values the instrument computed and recorded.
enum class Given {
    Height,             // height of a point (the first one of a line is its start height)
    LineLength,         // running sum of all sight distances
    DistanceBalance,    // running sum of back minus fore distances
    BackDistances,      // sum of the back sight distances
    ForeDistances,      // sum of the fore sight distances
    StationDifference,  // difference of the two height differences of the last set-up
    StationDifferenceSum,  // running sum of those differences
    HeightDifference,   // running height difference from the start benchmark
    SetupCount          // number of set-ups of the line
};

struct GivenValue {
    Given kind = Given::Height;
    std::string point;
    double value = 0.0;
    double unit = 1e-5;  // last recorded digit, in the value's unit
    long line = 0;
};

// The line is continued after an interruption at this place.
struct Continuation {
    std::string file;  // the continuation may stand in another file
    long line = 0;
};

using Item = std::variant<Reading, GivenValue, Continuation>;

struct RecordedLine {
    std::string file;
    std::string name;    // line name or number as recorded ("" when none)
    Method method = Method::BF;
    long start_line = 0, end_line = 0;  // file lines of the start and end records
    bool ended = false;      // an end-of-line record closed it
    bool continues = false;  // begins with a continuation record (merged on import)
    std::vector<Item> items;
};

}  // namespace kamir::fieldbook
