// The two least-squares products as kernels over an element accessor.
//
// `a(r, c)` returns element (r, c) of the design block A' (1-based). ATPA
// and ATPL pass a plain block; SESSNG passes the columns one session
// touches. A design matrix with one column per observation is handed in
// through a transposing accessor. Every result element is summed in
// ascending index order, and each inner sum is formed once and reused,
// which gives the same bits as forming it anew for every element.
#pragma once

#include <vector>

#include "core/matrix.h"

namespace kamir::detail {

// N(k, i) := sum_l a(l, k) sum_p P(p, l) a(p, i), k, i = 1..c; l, p = 1..m.
template <class Access>
void normal_product(const Access& a, int m, int c, const MatView& P, const MatView& N,
                        std::vector<double>& t)
{
    t.assign(static_cast<std::size_t>(m) + 1, 0.0);
    for (int i = 1; i <= c; ++i) {
        for (int l = 1; l <= m; ++l) {
            double s = 0.0;
            for (int p = 1; p <= m; ++p) s += P(p, l) * a(p, i);
            t[static_cast<std::size_t>(l)] = s;
        }
        for (int k = 1; k <= c; ++k) {
            double s = 0.0;
            for (int l = 1; l <= m; ++l) s += a(l, k) * t[static_cast<std::size_t>(l)];
            N(k, i) = s;
        }
    }
}

// t(l) := sum_p P(l, p) lv(p), l, p = 1..m, with lv(p) = l[l0 + p - 1].
inline void weighted_obs(const MatView& P, const std::vector<double>& l, int l0, int m,
                         std::vector<double>& t)
{
    t.assign(static_cast<std::size_t>(m) + 1, 0.0);
    for (int r = 1; r <= m; ++r) {
        double s = 0.0;
        for (int p = 1; p <= m; ++p) s += P(r, p) * l[static_cast<std::size_t>(l0 + p - 1)];
        t[static_cast<std::size_t>(r)] = s;
    }
}

// n(i) := sum_l a(l, i) t(l), i = 1..c; l = 1..m.
template <class Access>
void rhs_product(const Access& a, int m, int c, const std::vector<double>& t,
                     std::vector<double>& n)
{
    for (int i = 1; i <= c; ++i) {
        double s = 0.0;
        for (int l = 1; l <= m; ++l) s += a(l, i) * t[static_cast<std::size_t>(l)];
        n[static_cast<std::size_t>(i)] = s;
    }
}

}  // namespace kamir::detail
