// Rows of the .KOV cofactor matrix as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/largevector.h"
#include "io/shortest.h"

namespace kamir {

// Characters of a number in free format at most: the blank and the
// shortest form of a double.
constexpr std::size_t kNumberChars = 1 + io::kShortestChars;

// Writes a number in free format at p; returns the end.
char* put_number(char* p, double v);

// Row `row` of the cofactor matrix over all `ihoeh` points from `nhunb`
// values q (the rest are fixed heights, which have none) with its line end
// at p; returns the end. The solution gives the symmetric cofactors, so
// column i is row i. A negative diagonal is a rounding residue (larger ones
// stopped the run as undetermined) and is written as 0, as the printed
// standard deviation shows it. p must have room for ihoeh * kNumberChars + 1
// characters.
char* put_cofactor_row(char* p, const double* q, int row, int nhunb, int ihoeh);

// The strictly lower triangle of the heights cofactors as the rows give
// it: the numbers of row i after its diagonal are those of the later rows
// before theirs (the matrix is exactly symmetric), each kept as its packed
// shortest decimal (io::pack_shortest) or, where it has none, as itself.
// So each number is formed once, and the solution keeps no copy of the
// upper parts: the triangle takes the room that copy took.
class LowerTriangle {
public:
    explicit LowerTriangle(int nhunb);

    // Row `row` (1 .. nhunb, each once, in order) as put_cofactor_row
    // writes it, reading only the column's elements from its diagonal down.
    char* put_row(char* p, const double* q, int row, int nhunb, int ihoeh);

private:
    bool is_unpacked(std::size_t k) const { return (unpacked_[k / 64] >> (k % 64) & 1) != 0; }

    std::size_t pairs_;
    LargeBuffer<std::uint64_t> codes_;
    std::vector<std::uint64_t> unpacked_;  // a bit a pair: kept as the number itself
};

}  // namespace kamir
