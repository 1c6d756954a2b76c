#include "adjust/sessionshare.h"

#include <algorithm>
#include <stdexcept>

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

namespace {

// The compressed products Ns, ns over `cols` into the sparse normals.
void add_to_sparse(SparseNormals& sparse, const std::vector<int>& cols, MatView Ns, const RVec& ns)
{
    const std::size_t c = cols.size();
    std::vector<double> nb(c * c), rb(c);
    for (std::size_t i = 0; i < c; ++i) {
        rb[i] = ns[i + 1];
        for (std::size_t j = 0; j < c; ++j) nb[j + i * c] = Ns(static_cast<int>(j + 1), static_cast<int>(i + 1));
    }
    sparse.add_block(cols, nb, rb);
}

}  // namespace

void SESSNG(int s, const Unknowns& unk, const IVec& IANZ, MatView A, MatView P, const RVec& l, MatView Ns,
            RVec& ns, Sessions& gps, MatView NMAT, RVec& NVEK, double& LTPL, SparseNormals* sparse)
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
    if (!sparse) detail::require_block(NMAT, 1, 1, u, u, "SESSNG");
    detail::require_range(NVEK, 1, u, "SESSNG");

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

    if (sparse) add_to_sparse(*sparse, cols, Ns, ns);
    for (int i = 1; i <= c; ++i) {
        const int ci = cols[static_cast<std::size_t>(i - 1)];
        NVEK[static_cast<std::size_t>(ci)] += ns[static_cast<std::size_t>(i)];
        if (sparse) continue;
        for (int j = 1; j <= c; ++j) NMAT(cols[static_cast<std::size_t>(j - 1)], ci) += Ns(j, i);
    }
    LTPL += omega;

    if (m < 1) return;
    if (m > gps.weight_order(s)) throw std::out_of_range("SESSNG: Gewichtsspeicher zu klein");
    for (int q = 1; q <= m; ++q)
        for (int p = 1; p <= m; ++p) gps.weight(s, p, q) = P(p, q);
}

}  // namespace kamir
