/*
 * Implements the dense helpers on 1-based, column-major views. Each routine returns early on an
 * empty size and checks its block and vector ranges before touching any element, then loops in
 * ascending index order. DIFKOV builds its difference matrix and hands the product to ATPA; ZEILQF
 * gathers a row and hands it to XTAX.
 */
#include "adjust/toolkit.h"

#include <stdexcept>

#include "adjust/lsqkernels.h"
#include "core/approach.h"
#include "core/matrixbounds.h"

namespace kamir {

using detail::require_block;
using detail::require_range;

void NULLV(std::vector<double>& V, int N)
{
    // An empty or negative length returns before the range check, so a vector of any size is
    // accepted then.
    if (N <= 0) return;
    require_range(V, 1, N, "NULLV");
    for (int i = 1; i <= N; ++i) V[static_cast<std::size_t>(i)] = 0.0;
}

void NULLM(MatView A, int M, int N)
{
    if (M <= 0 || N <= 0) return;
    require_block(A, 1, 1, M, N, "NULLM");
    for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= M; ++i) A(i, j) = 0.0;
}

double XTAX(int N, MatView A, const std::vector<double>& x)
{
    if (N <= 0) return 0.0;
    require_block(A, 1, 1, N, N, "XTAX");
    require_range(x, 1, N, "XTAX");
    double q = 0.0;
    // Each s is row j of A times x, so q is exactly x' A x even for a non-symmetric A: for A = [1
    // 2; 3 4] and x = (1, 1), s is 3 then 7 and q is 10.
    for (int j = 1; j <= N; ++j) {
        double s = 0.0;
        for (int i = 1; i <= N; ++i) s += A(j, i) * x[static_cast<std::size_t>(i)];
        q += x[static_cast<std::size_t>(j)] * s;
    }
    return q;
}

void MATVEK(MatView A, const std::vector<double>& x, std::vector<double>& y, int N)
{
    if (N <= 0) return;
    // y is zeroed before any product is added, which would wipe x if both were the same vector.
    if (&x == &y) throw std::invalid_argument("MATVEK: y und x sind derselbe Vektor");
    require_block(A, 1, 1, N, N, "MATVEK");
    require_range(x, 1, N, "MATVEK");
    require_range(y, 1, N, "MATVEK");
    // Column by column: every y(j) still sums over i in ascending order.
    for (int j = 1; j <= N; ++j) y[static_cast<std::size_t>(j)] = 0.0;
    for (int i = 1; i <= N; ++i) {
        const double xi = x[static_cast<std::size_t>(i)];
        for (int j = 1; j <= N; ++j) y[static_cast<std::size_t>(j)] += A(j, i) * xi;
    }
}

void DIFKOV(int n, MatView C, MatView D, MatView E)
{
    require_block(D, 1, 1, C.rows, C.cols, "DIFKOV");
    require_block(E, 1, 1, C.rows, C.cols, "DIFKOV");
    // E keeps a copy of C because ATPA writes its product into C; row n of D stays zero, so row
    // and column n of the result come out zero.
    NULLM(D, D.rows, D.cols);
    for (int j = 1; j <= C.cols; ++j)
        for (int i = 1; i <= C.rows; ++i) E(i, j) = C(i, j);
    for (int k = 1; k <= n - 1; ++k) {
        D(k, k) = 1.0;
        D(k, n) = -1.0;
    }
    ATPA(D, E, C, 1, n, 1, n, 1, n, 1);
}

double ZEILQF(MatView Q, MatView R, std::vector<double>& r, int c, int IANSATZ, int m, int nh)
{
    if (c > 0) {
        require_block(R, m, 1, 1, c, "ZEILQF");
        require_range(r, 1, c, "ZEILQF");
    }
    for (int t = 1; t <= c; ++t) r[static_cast<std::size_t>(t)] = R(m, t);
    return XTAX(nh + NPARAM(IANSATZ), Q, r);
}

}  // namespace kamir
