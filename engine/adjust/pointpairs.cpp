/*
 * Reads up to `wanted` pair records from the control file, stopping early at its end, and keeps
 * both name fields and each record's line number.
 */
#include "adjust/pointpairs.h"

#include "io/fields.h"
#include "io/records.h"

namespace kamir {

std::vector<PointPair> read_point_pairs(io::TextFile& control, int wanted)
{
    std::vector<PointPair> pairs;
    std::string line;
    while (static_cast<int>(pairs.size()) < wanted && control.next(line)) {
        const io::FixedRecord rec(control, line);
        pairs.push_back({rec.text(1, 11), rec.text(13, 11), rec.line_number()});
    }
    return pairs;
}

}  // namespace kamir
