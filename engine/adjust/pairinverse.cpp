#include "adjust/pairinverse.h"

#include <cstddef>
#include <stdexcept>

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The subtree of the elimination tree spanned by the wanted columns and
// their ancestors, in an order that lists every node before its
// descendants and each subtree contiguously.
struct Spanned {
    std::vector<int> depth;  // of every node, root 0
    std::vector<int> order;  // spanned nodes, depth first
};

Spanned span(const FactorView& f, const std::vector<std::pair<int, int>>& ab)
{
    const std::vector<int>& parent = *f.parent;
    Spanned s;
    s.depth.assign(at(f.n), 0);
    for (int k = f.n - 1; k >= 0; --k)
        if (parent[at(k)] >= 0) s.depth[at(k)] = s.depth[at(parent[at(k)])] + 1;
    std::vector<char> in(at(f.n), 0);
    auto mark = [&](int k) {
        for (; k >= 0 && !in[at(k)]; k = parent[at(k)]) in[at(k)] = 1;
    };
    for (const auto& [a, b] : ab) {
        mark(a);
        mark(b);
    }
    // Children of spanned nodes (compressed), then the roots on a stack.
    std::vector<int> first(at(f.n) + 1, 0), child;
    for (int k = 0; k < f.n; ++k)
        if (in[at(k)] && parent[at(k)] >= 0) ++first[at(parent[at(k)]) + 1];
    for (int k = 0; k < f.n; ++k) first[at(k) + 1] += first[at(k)];
    child.resize(at(first[at(f.n)]));
    std::vector<int> next(first.begin(), first.end() - 1);
    std::vector<int> stack;
    for (int k = 0; k < f.n; ++k) {
        if (!in[at(k)]) continue;
        if (parent[at(k)] >= 0)
            child[at(next[at(parent[at(k)])]++)] = k;
        else
            stack.push_back(k);
    }
    while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        s.order.push_back(k);
        for (int c = first[at(k)]; c < first[at(k) + 1]; ++c) stack.push_back(child[at(c)]);
    }
    return s;
}

// z -= L(r, k) L^-1 e_r over the rows r of column k, four rows a pass
// (one load and store of z for four terms). A higher row has a shorter
// column: a pass runs to the end of its shortest and the longer ones
// finish alone; each element takes its terms in the order of the rows.
void subtract_columns(double* z, const FactorView& f, int k, const std::vector<std::vector<double>>& col)
{
    int q = f.lp[k];
    for (; q + 4 <= f.lp[k + 1]; q += 4) {
        const std::vector<double>& c0 = col[at(f.li[q])];
        const std::vector<double>& c1 = col[at(f.li[q + 1])];
        const std::vector<double>& c2 = col[at(f.li[q + 2])];
        const std::vector<double>& c3 = col[at(f.li[q + 3])];
        const double l0 = f.lx[q], l1 = f.lx[q + 1], l2 = f.lx[q + 2], l3 = f.lx[q + 3];
        const double *a = c0.data(), *b = c1.data(), *c = c2.data(), *d = c3.data();
        std::size_t t = 0;
        for (; t < c3.size(); ++t) z[t] = (((z[t] - l0 * a[t]) - l1 * b[t]) - l2 * c[t]) - l3 * d[t];
        for (; t < c2.size(); ++t) z[t] = ((z[t] - l0 * a[t]) - l1 * b[t]) - l2 * c[t];
        for (; t < c1.size(); ++t) z[t] = (z[t] - l0 * a[t]) - l1 * b[t];
        for (; t < c0.size(); ++t) z[t] -= l0 * a[t];
    }
    for (; q < f.lp[k + 1]; ++q) {
        const std::vector<double>& c0 = col[at(f.li[q])];
        const double l0 = f.lx[q];
        for (std::size_t t = 0; t < c0.size(); ++t) z[t] -= l0 * c0[t];
    }
}

}  // namespace

std::vector<double> pair_inverse(const FactorView& f, const std::vector<std::pair<int, int>>& ab)
{
    const std::vector<int>& parent = *f.parent;
    for (const auto& [a, b] : ab)
        if (a < 0 || b < 0 || a >= f.n || b >= f.n) throw std::out_of_range("pair_inverse");
    const Spanned s = span(f, ab);

    // The elements each node ends, and how many still need its column.
    std::vector<int> first(at(f.n) + 1, 0), ends(2 * ab.size()), pending(at(f.n), 0);
    for (const auto& [a, b] : ab) {
        ++first[at(a) + 1];
        ++first[at(b) + 1];
    }
    for (int k = 0; k < f.n; ++k) first[at(k) + 1] += first[at(k)];
    {
        std::vector<int> next(first.begin(), first.end() - 1);
        for (std::size_t e = 0; e < ab.size(); ++e) {
            ends[at(next[at(ab[e].first)]++)] = static_cast<int>(e);
            ends[at(next[at(ab[e].second)]++)] = static_cast<int>(e);
        }
    }
    for (int k = 0; k < f.n; ++k) pending[at(k)] = first[at(k) + 1] - first[at(k)];

    std::vector<std::vector<double>> col(at(f.n));  // L^-1 e_k by depth, while needed
    std::vector<char> formed(at(f.n), 0), on_path(at(f.n), 0), done(ab.size(), 0);
    std::vector<double> out(ab.size(), 0.0);
    std::vector<int> path;  // the current node and its ancestors, root first
    auto release = [&](int k) {
        if (pending[at(k)] == 0 && !on_path[at(k)]) std::vector<double>().swap(col[at(k)]);
    };
    auto element = [&](int a, int b) {
        int p = a, q = b;
        while (s.depth[at(p)] > s.depth[at(q)]) p = parent[at(p)];
        while (s.depth[at(q)] > s.depth[at(p)]) q = parent[at(q)];
        while (p != q) {
            p = parent[at(p)];
            q = parent[at(q)];
        }
        const std::vector<double>& za = col[at(a)];
        const std::vector<double>& zb = col[at(b)];
        double sum = 0.0;
        for (int k = p; k >= 0; k = parent[at(k)]) {
            const std::size_t t = at(s.depth[at(k)]);
            sum += za[t] * zb[t] / f.d[k];
        }
        return sum;
    };

    for (const int k : s.order) {
        while (!path.empty() && path.back() != parent[at(k)]) {
            on_path[at(path.back())] = 0;
            release(path.back());
            path.pop_back();
        }
        std::vector<double>& z = col[at(k)];
        z.assign(at(s.depth[at(k)]) + 1, 0.0);
        z.back() = 1.0;
        subtract_columns(z.data(), f, k, col);
        formed[at(k)] = 1;
        on_path[at(k)] = 1;
        path.push_back(k);
        // The elements whose other column is formed already end here.
        for (int e = first[at(k)]; e < first[at(k) + 1]; ++e) {
            const std::size_t pair = at(ends[at(e)]);
            const auto [a, b] = ab[pair];
            const int other = a == k ? b : a;
            if (done[pair] || !formed[at(other)]) continue;
            done[pair] = 1;
            out[pair] = element(a, b);
            --pending[at(a)];
            --pending[at(b)];
            release(other);
        }
    }
    return out;
}

}  // namespace kamir
