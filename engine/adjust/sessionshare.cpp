#include "adjust/sessionshare.h"

#include <algorithm>
#include <stdexcept>

#include "adjust/assembly.h"
#include "adjust/lsqkernels.h"
#include "adjust/toolkit.h"

namespace kamir {

std::vector<int> touched_columns(const MatView& A, int m, int nhunb, int npar)
{
    std::vector<int> cols;
    for (int j = 1; j <= nhunb; ++j) {
        for (int r = 1; r <= m; ++r) {
            if (A(r, j) != 0.0) {
                cols.push_back(j);
                break;
            }
        }
    }
    for (int k = 1; k <= npar; ++k) cols.push_back(nhunb + k);
    return cols;
}

void SESSNG(int s, const Unknowns& unk, const IVec& IANZ, MatView A, MatView P, const RVec& l, MatView Ns,
            RVec& ns, Sessions& gps, NormalEquations& ne, double& LTPL)
{
    const int nhunb = unk.heights;
    const int npar = unk.params;
    const int u = nhunb + npar;
    if (s < 1 || static_cast<std::size_t>(s) >= IANZ.size())
        throw std::out_of_range("SESSNG: Sessionnummer ausserhalb");
    const int m = std::max(IANZ[static_cast<std::size_t>(s)] - 1, 0);

    detail::require_block(A, 1, 1, m, u, "SESSNG");
    detail::require_block(P, 1, 1, m, m, "SESSNG");
    detail::require_range(l, 1, m, "SESSNG");
    detail::require_range(ne.NVEK, 1, u, "SESSNG");

    const std::vector<int> cols = touched_columns(A, m, nhunb, npar);
    const int c = static_cast<int>(cols.size());
    detail::require_block(Ns, 1, 1, c, c, "SESSNG");
    detail::require_range(ns, 1, c, "SESSNG");

    const auto a = [&](int r, int k) { return A(r, cols[static_cast<std::size_t>(k - 1)]); };
    std::vector<double> t;
    detail::normal_product(a, m, c, P, Ns, t);
    detail::weighted_obs(P, l, 1, m, t);
    detail::rhs_product(a, m, c, t, ns);
    const double omega = XTAX(m, P, l);

    add_block(ne, cols, Ns, ns);
    LTPL += omega;

    if (m < 1) return;
    if (m > gps.weight_order(s)) throw std::out_of_range("SESSNG: Gewichtsspeicher zu klein");
    for (int q = 1; q <= m; ++q)
        for (int p = 1; p <= m; ++p) gps.weight(s, p, q) = P(p, q);
}

}  // namespace kamir
