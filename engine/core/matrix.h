// Dense matrices stored column by column with 1-based indices.
//
// A MatView carries pointer, leading dimension and extents, so a routine
// can work on a block of a larger array without copying it. Matrix owns
// its storage (zero-filled) and hands out views.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace kamir {

struct MatView {
    double* p = nullptr;
    int ld = 0;    // leading dimension: rows as allocated
    int rows = 0;  // extent in rows
    int cols = 0;  // extent in columns

    double& operator()(int i, int j) const
    {
        assert(i >= 1 && i <= rows && j >= 1 && j <= cols);
        return p[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
    }

    // The block starting at (r0, c0) (1-based) with m rows and n columns.
    MatView block(int r0, int c0, int m, int n) const
    {
        assert(r0 >= 1 && c0 >= 1 && r0 - 1 + m <= rows && c0 - 1 + n <= cols);
        return MatView{p + (r0 - 1) + static_cast<std::ptrdiff_t>(c0 - 1) * ld, ld, m, n};
    }
};

class Matrix {
public:
    Matrix() = default;
    Matrix(int rows, int cols)
        : data_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0),
          rows_(rows),
          cols_(cols)
    {
    }

    double& operator()(int i, int j) { return view()(i, j); }
    double operator()(int i, int j) const { return const_cast<Matrix*>(this)->view()(i, j); }

    MatView view() { return MatView{data_.data(), rows_, rows_, cols_}; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    double* data() { return data_.data(); }
    const double* data() const { return data_.data(); }

private:
    std::vector<double> data_;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace kamir
