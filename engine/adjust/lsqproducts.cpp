// ATPA and ATPL: the least-squares products on sub-blocks.
#include "adjust/lsqkernels.h"
#include "adjust/toolkit.h"
#include "core/matrixbounds.h"
#include "core/stop.h"

namespace kamir {

using detail::require_block;
using detail::require_range;

// kind 2 forms N = A'PA from the DZA x DSA block of A at (row0, col0), so DZA must equal DP. kind
// 1 reads the block transposed and forms A P A', so DSA must equal DP; both hold for symmetric P.
// P is the DP x DP block at (p0, p0), and N is written from (1, 1) with order DSA or DZA.
void ATPA(MatView A, MatView P, MatView N, int row0, int DZA, int col0, int DSA, int p0,
          int DP, int kind)
{
    if (kind == 1 && DSA != DP) stop_run("ABRUCH IN ATPA: DSA.NE.DP");
    if (kind == 2 && DZA != DP) stop_run("ABRUCH IN ATPA: DZA.NE.DP");
    // Any other kind returns with N untouched.
    if (kind != 1 && kind != 2) return;
    require_block(A, row0, col0, DZA, DSA, "ATPA");
    require_block(P, p0, p0, DP, DP, "ATPA");
    const int order = kind == 1 ? DZA : DSA;
    require_block(N, 1, 1, order, order, "ATPA");
    // A zero order passes the bounds checks and leaves N as it is.
    if (order == 0) return;

    const MatView a = A.block(row0, col0, DZA, DSA);
    const MatView p = P.block(p0, p0, DP, DP);
    std::vector<double> t;
    // Both kinds share one kernel; kind 1 only swaps the accessor's indices and the roles of DZA
    // and DSA.
    if (kind == 2)
        detail::normal_product([&](int r, int c) { return a(r, c); }, DZA, DSA, p, N, t);
    else
        detail::normal_product([&](int r, int c) { return a(c, r); }, DSA, DZA, p, N, t);
}

// n = A'Pl for kind 2 or A P l for kind 1, of length DSA or DZA. l is read from index l0 through
// l0 + DP - 1, and n is written from index 1.
void ATPL(MatView A, MatView P, const std::vector<double>& l, std::vector<double>& n, int row0,
          int DZA, int col0, int DSA, int p0, int DP, int l0, int kind)
{
    if (kind == 1 && DSA != DP) stop_run("ABBRUCH IN ATPL: DSA.NE.DP");
    if (kind == 2 && DZA != DP) stop_run("ABBRUCH IN ATPL: DZA.NE.DP");
    if (kind != 1 && kind != 2) return;
    require_block(A, row0, col0, DZA, DSA, "ATPL");
    require_block(P, p0, p0, DP, DP, "ATPL");
    require_range(l, l0, l0 + DP - 1, "ATPL");
    const int length = kind == 1 ? DZA : DSA;
    require_range(n, 1, length, "ATPL");
    if (length == 0) return;

    const MatView a = A.block(row0, col0, DZA, DSA);
    const MatView p = P.block(p0, p0, DP, DP);
    std::vector<double> t;
    // t = P l is formed once, and each element of n is then one sum over t.
    detail::weighted_obs(p, l, l0, DP, t);
    if (kind == 2)
        detail::rhs_product([&](int r, int c) { return a(r, c); }, DZA, DSA, t, n);
    else
        detail::rhs_product([&](int r, int c) { return a(c, r); }, DSA, DZA, t, n);
}

}  // namespace kamir
