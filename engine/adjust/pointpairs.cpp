#include "adjust/pointpairs.h"

#include <algorithm>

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

int last_point_named(const std::string& name, const Names& NAMEH, int IHOEH)
{
    const std::string wanted = io::fit(name, 11);
    const int last = std::min(IHOEH, static_cast<int>(NAMEH.size()) - 1);
    for (int k = last; k >= 1; --k)
        if (io::fit(NAMEH[static_cast<std::size_t>(k)], 11) == wanted) return k;
    return 0;
}

}  // namespace kamir
