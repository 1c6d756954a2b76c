/*
 * Maps each point name to its first position in NAMEH, so points can be found by name. Position 0
 * means the name is not there.
 */
#include "run/nameindex.h"

#include <algorithm>

#include "io/fields.h"

namespace kamir {

NameIndex::NameIndex(const std::vector<std::string>& NAMEH, int IHOEH)
{
    // Only positions 1..IHOEH are indexed, capped at the last index of NAMEH. A negative IHOEH or
    // an empty NAMEH gives an empty index.
    const std::size_t last = std::min(static_cast<std::size_t>(std::max(IHOEH, 0)),
                                      NAMEH.empty() ? 0 : NAMEH.size() - 1);
    first_.reserve(last);
    // try_emplace keeps the first position when a name occurs twice.
    for (std::size_t k = 1; k <= last; ++k) first_.try_emplace(NAMEH[k], static_cast<int>(k));
}

int NameIndex::find(std::string_view name) const
{
    const auto hit = first_.find(io::fit(name, 11));
    return hit == first_.end() ? 0 : hit->second;
}

}  // namespace kamir
