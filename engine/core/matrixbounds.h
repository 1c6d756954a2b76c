// Bounds checks of the matrix routines: a block or vector range outside
// the allocated extents is a fault of the caller and throws
// std::out_of_range naming the routine, never a stray read or write.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/matrix.h"

namespace kamir::detail {

// Throws std::out_of_range when the block (r0, c0, m, n) leaves v.
inline void require_block(const MatView& v, int r0, int c0, int m, int n, const char* who)
{
    const bool ok = m >= 0 && n >= 0 && r0 >= 1 && c0 >= 1 && r0 - 1 <= v.rows - m &&
                    c0 - 1 <= v.cols - n;
    if (!ok)
        throw std::out_of_range(std::string(who) + ": Block ausserhalb der Matrix");
}

// Throws std::out_of_range when elements first..last of v do not exist.
inline void require_range(const std::vector<double>& v, int first, int last, const char* who)
{
    if (last < first) return;
    if (first < 1 || static_cast<std::size_t>(last) >= v.size())
        throw std::out_of_range(std::string(who) + ": Vektor zu kurz");
}

}  // namespace kamir::detail
