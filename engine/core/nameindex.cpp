#include "core/nameindex.h"

#include <algorithm>

#include "io/fields.h"

namespace kamir {

NameIndex::NameIndex(const std::vector<std::string>& NAMEH, int IHOEH)
{
    const std::size_t last = std::min(static_cast<std::size_t>(std::max(IHOEH, 0)),
                                      NAMEH.empty() ? 0 : NAMEH.size() - 1);
    first_.reserve(last);
    for (std::size_t k = 1; k <= last; ++k)
        if (!first_.try_emplace(NAMEH[k], static_cast<int>(k)).second) later_[NAMEH[k]] = static_cast<int>(k);
}

int NameIndex::find(std::string_view name) const
{
    const auto hit = first_.find(io::fit(name, 11));
    return hit == first_.end() ? 0 : hit->second;
}

int NameIndex::find_last(std::string_view name) const
{
    if (!later_.empty())
        if (const auto hit = later_.find(io::fit(name, 11)); hit != later_.end()) return hit->second;
    return find(name);
}

}  // namespace kamir
