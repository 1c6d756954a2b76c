/*
 * SessionColumns copies the cofactors of the session's columns out of the whole solution into the
 * c x c matrix q_ at construction. Q, block and times then work on this copy with local 1-based
 * indices, while x maps back through cols_. all_ is held by reference and must outlive the object.
 */
#include "gps/sessioncolumns.h"

#include <stdexcept>

#include "adjust/toolkit.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

SessionColumns::SessionColumns(const Solution& all, std::vector<int> cols)
    : all_(all), cols_(std::move(cols)), q_(columns(), columns())
{
    const int c = columns();
    // Example: cols {4, 7} gives q_(2,1) = all.Q(7, 4).
    for (int b = 1; b <= c; ++b)
        for (int a = 1; a <= c; ++a) q_(a, b) = all_.Q(cols_[at(a - 1)], cols_[at(b - 1)]);
}

double SessionColumns::Q(int i, int j) const
{
    if (i < 1 || j < 1 || i > columns() || j > columns()) throw std::out_of_range("Solution::Q: Index ausserhalb");
    return q_(i, j);
}

MatView SessionColumns::block(int n) const
{
    if (n < 0 || n > columns()) throw std::out_of_range("Solution::block: Index ausserhalb");
    // Returns the leading n x n part; n = 0 is accepted.
    return const_cast<Matrix&>(q_).view().block(1, 1, n, n);
}

void SessionColumns::times(const std::vector<double>& x, std::vector<double>& y, int n) const
{
    MATVEK(block(n), x, y, n);
}

double SessionColumns::x(int i) const
{
    if (i < 1 || i > columns()) throw std::out_of_range("Solution::x: Index ausserhalb");
    return all_.x(cols_[at(i - 1)]);
}

}  // namespace kamir
