/*
 * Formats rows of the .KOV cofactor matrix as text into a caller's buffer, each number as a blank
 * and its shortest decimal form. put_cofactor_row writes one whole row from the column it is
 * given. LowerTriangle writes rows 1 to nhunb in order: while writing row r it stores the numbers
 * after the diagonal, and the later rows read them back for their part before the diagonal. This
 * way each off-diagonal number is formatted only once.
 */
#include "reports/kovrows.h"

#include <bit>

namespace kamir {

namespace {

// Pair (i, j), i > j, both from 1.
std::size_t slot(int i, int j)
{
    // Pairs are numbered row by row: (2,1) gives 0, (3,1) gives 1, (3,2) gives 2, and (4,1) gives
    // (3·2)/2 + 0 = 3.
    return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(i - 2) / 2 + static_cast<std::size_t>(j - 1);
}

}  // namespace

char* put_number(char* p, double v)
{
    *p = ' ';
    return io::put_shortest(p + 1, v);
}

char* put_cofactor_row(char* p, const double* q, int row, int nhunb, int ihoeh)
{
    for (int j = 1; j <= ihoeh; ++j) {
        const double v = j <= nhunb ? q[j - 1] : 0.0;
        // Columns past nhunb belong to fixed heights and are written as 0.
        p = put_number(p, j == row && v < 0.0 ? 0.0 : v);
    }
    *p = '\n';
    return p + 1;
}

// One slot per pair below the diagonal: n(n−1)/2, for example 6 for nhunb 4, and 0 when nhunb is 1
// or less. The bit vector has one bit per pair and at least one word.
LowerTriangle::LowerTriangle(int nhunb)
    : pairs_(nhunb > 1 ? static_cast<std::size_t>(nhunb) * static_cast<std::size_t>(nhunb - 1) / 2 : 0),
      codes_(large_buffer<std::uint64_t>(pairs_)), unpacked_(pairs_ / 64 + 1, 0)
{
}

char* LowerTriangle::put_row(char* p, const double* q, int row, int nhunb, int ihoeh)
{
    // These numbers were stored when row j was written. The bit tells whether the slot holds a
    // packed decimal or the raw bits of the double.
    for (int j = 1; j < row; ++j) {
        const std::size_t k = slot(row, j);
        *p++ = ' ';
        p = is_unpacked(k) ? io::put_shortest(p, std::bit_cast<double>(codes_[k])) : io::put_packed(p, codes_[k]);
    }
    const double d = q[row - 1];
    p = put_number(p, d < 0.0 ? 0.0 : d);
    for (int j = row + 1; j <= nhunb; ++j) {
        const std::size_t k = slot(j, row);
        const double v = q[j - 1];
        *p++ = ' ';
        // The number is stored for row j to read later. If it has no packed form, its bits are
        // kept and its bit is set, so that row j prints it with put_shortest.
        if (io::pack_shortest(v, codes_[k])) {
            p = io::put_packed(p, codes_[k]);
        } else {
            codes_[k] = std::bit_cast<std::uint64_t>(v);
            unpacked_[k / 64] |= std::uint64_t{1} << (k % 64);
            p = io::put_shortest(p, v);
        }
    }
    for (int j = nhunb + 1; j <= ihoeh; ++j) p = put_number(p, 0.0);
    *p = '\n';
    return p + 1;
}

}  // namespace kamir
