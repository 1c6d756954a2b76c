// The inversion against a literal transcription of the exchange algorithm:
// a row-by-row pivot scan, the exchange step element by element, and the
// final reordering. The engine's version searches by cached column maxima
// and updates column by column; pivots, warnings and every bit of the
// result must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "adjust/invgj.h"

using namespace kamir;

namespace {

using Dense = std::vector<std::vector<double>>;  // [row][col], 0-based

// Result of the literal algorithm: the inverse, each step's pivot as a (row, column) pair in
// order, and the 1-based numbers of the steps that warned.
struct Literal {
    Dense inverse;
    std::vector<std::pair<int, int>> pivots;   // 1-based
    std::vector<int> warned_steps;
};

// Works on its own copy of a. Each step scans the rows and columns not yet used for the entry of
// largest magnitude; the strict > keeps the first one found in row-major order, so ties go to the
// lowest row and then the lowest column. colOfRow and rowOfCol pair each pivot row with its
// column, and -1 marks an unused one.
Literal literal_invgj(Dense a)
{
    const int n = static_cast<int>(a.size());
    std::vector<int> colOfRow(static_cast<std::size_t>(n), -1), rowOfCol(static_cast<std::size_t>(n), -1);
    Literal out;
    for (int k = 0; k < n; ++k) {
        int p = -1, q = -1;
        double best = 0.0;
        for (int i = 0; i < n; ++i) {
            if (colOfRow[static_cast<std::size_t>(i)] >= 0) continue;
            for (int j = 0; j < n; ++j) {
                if (rowOfCol[static_cast<std::size_t>(j)] >= 0) continue;
                if (std::fabs(a[i][j]) > best) {
                    best = std::fabs(a[i][j]);
                    p = i;
                    q = j;
                }
            }
        }
        if (p < 0) {  // nothing above 0: the first unused row and column
            for (p = 0; colOfRow[static_cast<std::size_t>(p)] >= 0;) ++p;
            for (q = 0; rowOfCol[static_cast<std::size_t>(q)] >= 0;) ++q;
        }
        colOfRow[static_cast<std::size_t>(p)] = q;
        rowOfCol[static_cast<std::size_t>(q)] = p;
        out.pivots.emplace_back(p + 1, q + 1);
        const double piv = a[p][q];
        // A step warns when the pivot is below the smallest normal double or |w| < 1e-10. For
        // example, piv = 1e-12 is still regular and is exchanged, but it warns.
        const double w = 0.0 - piv;
        const bool regular = std::fabs(piv) >= std::numeric_limits<double>::min();
        if (!regular || std::fabs(w) < 1e-10) out.warned_steps.push_back(k + 1);
        // With an irregular pivot, its row and column are zeroed and no exchange is made, yet the
        // pair stays used.
        if (!regular) {
            for (int j = 0; j < n; ++j) a[p][j] = 0.0;
            for (int i = 0; i < n; ++i) a[i][q] = 0.0;
            continue;
        }
        // Exchange step: with r = -1/piv, the pivot becomes 1/piv and each pivot-row entry becomes
        // -a[p][j]/piv. Every other row first zeroes its column-q entry t and then adds t times
        // the scaled pivot row, so its column-q entry ends as t/piv.
        a[p][q] = -1.0;
        const double r = 1.0 / w;
        for (int j = 0; j < n; ++j) a[p][j] *= r;
        for (int i = 0; i < n; ++i) {
            if (i == p) continue;
            const double t = a[i][q];
            a[i][q] = 0.0;
            for (int j = 0; j < n; ++j) a[i][j] = a[i][j] + a[p][j] * t;
        }
    }
    // Entry (r, c) moves to (colOfRow[r], rowOfCol[c]), which undoes the row and column order the
    // pivot choice produced.
    out.inverse.assign(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            out.inverse[static_cast<std::size_t>(colOfRow[static_cast<std::size_t>(r)])]
                       [static_cast<std::size_t>(rowOfCol[static_cast<std::size_t>(c)])] = a[r][c];
    return out;
}

void expect_same_as_literal(const Dense& a, const std::string& what)
{
    const int n = static_cast<int>(a.size());
    // 42.0 goes in the far corner, outside the n×n block; it must still be there afterwards.
    Matrix m(n + 2, n + 1);  // a larger array: only the leading block changes
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = a[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    m(n + 2, n + 1) = 42.0;
    std::vector<std::vector<int>> work(6, std::vector<int>(static_cast<std::size_t>(n) + 1));
    std::vector<int> warned;
    // The step number of each warning record is read from characters 23 to 25.
    INVGJ(m.view(), n, work, [&](std::string_view rec) {
        warned.push_back(std::stoi(std::string(rec.substr(23, 3))));
    });
    const Literal ref = literal_invgj(a);
    EXPECT_EQ(warned, ref.warned_steps) << what;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double got = m(i, j), want = ref.inverse[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
            // Values must match exactly; NaN matches only NaN.
            ASSERT_TRUE(got == want || (std::isnan(got) && std::isnan(want)))
                << what << " at (" << i << "," << j << "): " << got << " vs " << want;
        }
    EXPECT_EQ(m(n + 2, n + 1), 42.0) << what;
}

// The fixed seed makes the 300 trials repeatable. Sizes cycle from 1 to 17, and the matrix kinds
// cycle through uniform reals, integers from -2 to 2, and symmetric integer matrices with
// diagonals 3 to 6.
TEST(InvgjReference, BitIdenticalOnRandomTiedAndSingularMatrices)
{
    std::mt19937 gen(99);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + trial % 17;
        Dense a(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
        const int kind = trial % 3;
        std::uniform_int_distribution<int> small(-2, 2);
        std::uniform_real_distribution<double> real(-1.0, 1.0);
        for (auto& row : a)
            for (double& v : row) v = kind == 0 ? real(gen) : small(gen);  // small integers tie and go singular
        if (kind == 2)  // symmetric with a dominant diagonal, like a normal matrix
            for (int i = 0; i < n; ++i) {
                // This copies the lower triangle into the upper one.
                for (int j = 0; j < i; ++j) a[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                a[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 3.0 + (i % 4);
            }
        expect_same_as_literal(a, "trial " + std::to_string(trial));
    }
}

TEST(InvgjReference, ZeroMatrixAndAZeroColumn)
{
    // Every step of a zero matrix takes the fallback pair with a zero pivot, so all four steps
    // warn.
    expect_same_as_literal(Dense(4, std::vector<double>(4, 0.0)), "zero matrix");
    // Exchanges add multiples of a pivot row whose middle entry is zero, so the middle column
    // stays zero. Its step falls back and warns.
    Dense a = {{2, 0, 1}, {1, 0, 3}, {4, 0, 5}};
    expect_same_as_literal(a, "zero column");
}

}  // namespace
