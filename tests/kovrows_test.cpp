// The .KOV rows from the kept lower triangle against the plain row writer
// over full symmetric columns: the same text, for numbers that pack and
// for those that do not (zero, whole numbers, the tiniest values), with a
// negative diagonal and fixed heights after the unknown ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reports/kovrows.h"

namespace kamir {
namespace {

TEST(KovRows, KeptTriangleWritesThePlainRows)
{
    const int nhunb = 70, ihoeh = 73;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> value(-0.05, 0.05);
    const double unpacked[] = {0.0, -0.0, 300.0, -1e22, 1e-70, 5e-324, 2.5e15};
    std::vector<double> q(static_cast<std::size_t>(nhunb) * nhunb);
    const auto at = [&](int i, int j) -> double& { return q[static_cast<std::size_t>(j - 1) * nhunb + (i - 1)]; };
    for (int j = 1; j <= nhunb; ++j)
        for (int i = j; i <= nhunb; ++i) {
            const double v = rng() % 5 == 0 ? unpacked[rng() % std::size(unpacked)] : value(rng);
            at(i, j) = v;
            at(j, i) = v;
        }
    at(3, 3) = -1e-18;  // a negative diagonal is written as 0

    LowerTriangle lower(nhunb);
    std::vector<char> plain(ihoeh * kNumberChars + 1), kept(ihoeh * kNumberChars + 1);
    for (int row = 1; row <= nhunb; ++row) {
        std::vector<double> column(&at(1, row), &at(1, row) + nhunb);
        const std::string want(plain.data(), put_cofactor_row(plain.data(), column.data(), row, nhunb, ihoeh));
        // Above the diagonal the column may hold anything.
        for (int i = 1; i < row; ++i) column[static_cast<std::size_t>(i - 1)] = 1234.5;
        const std::string got(kept.data(), lower.put_row(kept.data(), column.data(), row, nhunb, ihoeh));
        ASSERT_EQ(got, want) << "row " << row;
    }
    EXPECT_NE(std::string(plain.data(), put_cofactor_row(plain.data(), &at(1, 3), 3, nhunb, ihoeh)).find(" 0 "),
              std::string::npos);
}

}  // namespace
}  // namespace kamir
