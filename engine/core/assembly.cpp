/*
 * Routes every observation to the sparse store when one is attached, else into the dense NMAT,
 * while NVEK is added to here in both cases; an unknown numbered above nhunb is a fixed height and
 * gets no entry.
 */
#include "core/assembly.h"

#include <algorithm>

#include "core/matrixbounds.h"

namespace kamir {

namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k); }

}  // namespace

void add_line(NormalEquations& ne, int nhunb, int i, int j, double p, double w)
{
    if (i == j) return;
    if (ne.sparse) {
        // The sparse store's line runs from its first unknown to its second.
        ne.sparse->add_line(j <= nhunb ? j : 0, i <= nhunb ? i : 0, p, w);
        if (i <= nhunb) ne.NVEK[at(i)] += p * w;
        if (j <= nhunb) ne.NVEK[at(j)] -= p * w;
        return;
    }
    if (i <= nhunb) {
        ne.NMAT(i, i) += p;
        ne.NVEK[at(i)] += p * w;
    }
    if (j <= nhunb) {
        ne.NMAT(j, j) += p;
        ne.NVEK[at(j)] -= p * w;
    }
    // The off-diagonal −p arises only between two unknowns: with nhunb 4, a line from 3 to 5 adds
    // p to NMAT(3, 3) and p·w to NVEK(3) alone.
    if (i <= nhunb && j <= nhunb) {
        ne.NMAT(i, j) -= p;
        ne.NMAT(j, i) -= p;
    }
}

void add_point_weight(NormalEquations& ne, int k, double p)
{
    if (ne.sparse)
        ne.sparse->add_line(0, k, p, 0.0);
    else
        ne.NMAT(k, k) += p;
}

void add_block(NormalEquations& ne, const std::vector<int>& cols, MatView Ns, const RVec& ns)
{
    const std::size_t c = cols.size();
    if (c == 0) return;
    if (!ne.sparse) {
        const int last = *std::max_element(cols.begin(), cols.end());
        // The largest column is checked before anything is added, so an out-of-range block throws
        // with NMAT unchanged.
        detail::require_block(ne.NMAT.view(), 1, 1, last, last, "SESSNG");
    }
    if (ne.sparse) {
        std::vector<double> nb(c * c), rb(c);
        for (std::size_t i = 0; i < c; ++i) {
            rb[i] = ns[i + 1];
            for (std::size_t j = 0; j < c; ++j)
                nb[j + i * c] = Ns(static_cast<int>(j + 1), static_cast<int>(i + 1));
        }
        ne.sparse->add_block(cols, nb, rb);
    }
    for (std::size_t i = 1; i <= c; ++i) {
        const int ci = cols[i - 1];
        ne.NVEK[at(ci)] += ns[i];
        if (ne.sparse) continue;
        for (std::size_t j = 1; j <= c; ++j) ne.NMAT(cols[j - 1], ci) += Ns(static_cast<int>(j), static_cast<int>(i));
    }
}

}  // namespace kamir
