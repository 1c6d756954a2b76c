/*
 * Serves the Solution interface from a factored sparse solution and a separately held parameter
 * block; the constructor refuses a missing or non-positive-definite solution, so later calls can
 * read the factor directly.
 */
#include "adjust/sparsecofactors.h"

#include <stdexcept>

#include "adjust/toolkit.h"

namespace kamir {

SparseCofactors::SparseCofactors(std::unique_ptr<SparseSolution> solved, Matrix Qpar)
    : s_(std::move(solved)), par_(std::move(Qpar))
{
    if (!s_ || !s_->positive_definite()) throw std::logic_error("SparseCofactors: keine Loesung");
}

MatView SparseCofactors::block(int n) const
{
    if (n < 0 || n > s_->order()) throw std::out_of_range("Solution::block: Index ausserhalb");
    // Rebuilt only when a larger block is asked for; a smaller request reuses the cached matrix's
    // leading corner.
    if (block_.rows() < n) {
        block_ = Matrix(n, n);
        std::vector<double> r;
        for (int i = 1; i <= n; ++i) {
            s_->row(i, n, r);
            // Rows come back 1-based, so r[0] is unused.
            for (int j = 1; j <= n; ++j) block_(i, j) = r[static_cast<std::size_t>(j)];
        }
    }
    return block_.view().block(1, 1, n, n);
}

void SparseCofactors::times(const std::vector<double>& x, std::vector<double>& y, int n) const
{
    if (n < 0 || x.size() <= static_cast<std::size_t>(n) || y.size() <= static_cast<std::size_t>(n))
        throw std::out_of_range("Solution::times: Vektor zu kurz");
    // The whole system goes through the factor's solve; a leading block multiplies its rows one at
    // a time.
    if (n == s_->order()) {
        s_->apply(x, y);
        return;
    }
    std::vector<double> r;
    for (int i = 1; i <= n; ++i) {
        s_->row(i, n, r);
        double s = 0.0;
        for (int j = 1; j <= n; ++j) s += r[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(j)];
        // y[0] is left untouched.
        y[static_cast<std::size_t>(i)] = s;
    }
}

}  // namespace kamir
