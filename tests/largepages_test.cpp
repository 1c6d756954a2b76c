// Large arrays placed on large pages: the room keeps its contents and
// sizes, and on Linux with large pages on offer the kernel backs a
// buffer of a few megabytes with them (one fault per 2 MB).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/largevector.h"

namespace kamir {
namespace {

// AnonHugePages (kB) of the mapping that holds p, from /proc/self/smaps;
// -1 when there is no such file or mapping.
long huge_kb_at(const void* p)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("AnonHugePages:", 0) == 0) return std::stol(line.substr(14));
    }
    return -1;
}

bool large_pages_on_offer()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
}

TEST(LargePages, VectorsKeepTheirMeaning)
{
    std::vector<int> v{1, 2, 3};
    reserve_large(v, 1u << 20);  // grows: the old elements move along
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    EXPECT_GE(v.capacity(), 1u << 20);
    assign_large(v, 5, 7);
    EXPECT_EQ(v, std::vector<int>(5, 7));
    assign_large(v, 3u << 20, -1);  // beyond the capacity
    ASSERT_EQ(v.size(), 3u << 20);
    EXPECT_EQ(v.front(), -1);
    EXPECT_EQ(v.back(), -1);
    const std::vector<std::string> names = large_vector(4, std::string(11, ' '));
    EXPECT_EQ(names, std::vector<std::string>(4, std::string(11, ' ')));
}

TEST(LargePages, BuffersOfAMegabyteAndMoreLieOnLargePages)
{
    const LargeBuffer<char> small = large_buffer<char>(1000);
    std::fill(small.get(), small.get() + 1000, 'x');
    EXPECT_EQ(small[999], 'x');

    // Beyond the C library's largest mapping threshold (32 MB), so the room
    // is always freshly mapped: a smaller one may reuse memory that earlier
    // work in this process already backed with small pages.
    constexpr std::size_t kBytes = std::size_t{40} << 20;
    constexpr std::size_t kWritten = (std::size_t{5} << 20) / sizeof(double);
    const LargeBuffer<double> big = large_buffer<double>(kBytes / sizeof(double));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big.get()) % (std::uintptr_t{2} << 20), 0u);
    std::iota(big.get(), big.get() + kWritten, 0.0);
    EXPECT_EQ(big[kWritten - 1], static_cast<double>(kWritten - 1));
#if defined(__linux__)
    if (!large_pages_on_offer()) GTEST_SKIP() << "the kernel offers no large pages";
    // Five megabytes written from a 2 MB boundary hold two whole large pages.
    EXPECT_GE(huge_kb_at(big.get()), 4096) << "written room not on large pages";
#endif
}

}  // namespace
}  // namespace kamir
