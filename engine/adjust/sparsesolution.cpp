#include "adjust/sparsesolution.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>

#include "adjust/pairinverse.h"
#include "core/largevector.h"
#include "core/platform.h"
#include "core/sparsematrix.h"
#include "core/thresholds.h"
#include "core/widevectors.h"

namespace kamir {

namespace {
// Columns of R kept for rows of Q.
constexpr std::size_t kCachedColumns = 8;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// xr -= xi * v for the right-hand sides whose xi is not zero; the others
// keep their bits, as xr - 0.0 is xr (-0.0 included).
void subtract_nonzero(double* __restrict xr, const double* __restrict xi, double v, int count)
{
    for (int c = 0; c < count; ++c) xr[c] -= xi[c] != 0.0 ? xi[c] * v : 0.0;
}

// Solves L X = B in place, L unit lower triangular with its strict lower
// triangle in `l`, for `count` right-hand sides stored by rows (row i of X
// at x + i * count). Each column undergoes the operations of Eigen's solve
// of one vector, in its order: column i of L updates the later rows of a
// right-hand side whose element i is not zero. Columns that update none
// are passed over whole.
KAMIR_WIDE_VECTORS void solve_unit_lower(const sparse::SpMat& l, double* x, int count)
{
    for (int i = 0; i < static_cast<int>(l.cols()); ++i) {
        const double* xi = x + at(i) * at(count);
        if (std::all_of(xi, xi + count, [](double t) { return t == 0.0; })) continue;
        for (sparse::SpMat::InnerIterator it(l, i); it; ++it)
            if (it.index() > i) subtract_nonzero(x + at(it.index()) * at(count), xi, it.value(), count);
    }
}

// Row i of X divided by D(i), as the product with D's inverse.
KAMIR_WIDE_VECTORS void scale_rows(const double* d_inverse, int n, double* x, int count)
{
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < count; ++c) x[at(i) * at(count) + at(c)] *= d_inverse[i];
}

// f(0), f(1), .. f(kRows - 1), unrolled: the rows' accumulators stay in
// registers.
template <int kRows, typename F>
void for_rows(F&& f)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) { (f(I), ...); }(std::make_index_sequence<kRows>{});
}

// xi -= v * xk, element by element.
void subtract(double* __restrict xi, const double* __restrict xk, double v, int count)
{
    for (int c = 0; c < count; ++c) xi[c] -= v * xk[c];
}

// Solves L' X = B in place, L unit lower triangular with its strict
// lower triangle in `l`, for `count` right-hand sides stored by rows (row i
// of X at x + i * count). Each column undergoes the same operations in the
// same order as in Eigen's solve of one vector; only the columns run side
// by side, a row's stretch at a time.
KAMIR_WIDE_VECTORS void solve_unit_upper(const sparse::SpMat& l, double* x, int count)
{
    for (int i = static_cast<int>(l.cols()) - 1; i >= 0; --i) {
        double* xi = x + at(i) * at(count);
        for (sparse::SpMat::InnerIterator it(l, i); it; ++it)
            if (it.index() > i) subtract(xi, x + at(it.index()) * at(count), it.value(), count);
    }
}

// Eigen's simplicial LDL', factored under a given ordering.
class OrderedLDLT : public Eigen::SimplicialLDLT<sparse::SpMat, Eigen::Lower, Eigen::AMDOrdering<int>> {
public:
    // Factors the matrix (its lower triangle) under the inverse permutation
    // pinv, as compute() does once it has ordered.
    void compute_ordered(const sparse::SpMat& lower, const int* pinv)
    {
        const Eigen::Index n = lower.cols();
        m_Pinv.resize(n);
        std::copy(pinv, pinv + n, m_Pinv.indices().data());
        m_P = m_Pinv.inverse();
        sparse::SpMat ap(n, n);
        ap.selfadjointView<Eigen::Upper>() = lower.selfadjointView<Eigen::Lower>().twistedBy(m_P);
        analyzePattern_preordered(ap, true);
        // L is sized but not yet written: advise its arrays before the
        // factorisation touches them.
        const auto nnz = static_cast<std::size_t>(m_matrix.nonZeros());
        platform::advise_large_pages(m_matrix.valuePtr(), nnz * sizeof(double));
        platform::advise_large_pages(m_matrix.innerIndexPtr(), nnz * sizeof(int));
        factorize(ap);
    }

private:
    // Eigen's up-looking factorisation (factorize_preordered), operation
    // for operation, so every bit of L and D is the same. Only the update
    // by a column whose rows are consecutive numbers (the dense part near
    // the root of the elimination tree) runs as a contiguous loop, which
    // vectorises, instead of through the row indices; and consecutive
    // columns of a supernode update their common rows together (see
    // update_run).
    void factorize(const sparse::SpMat& ap)
    {
        const int size = static_cast<int>(ap.rows());
        const int* lp = m_matrix.outerIndexPtr();
        int* li = m_matrix.innerIndexPtr();
        double* lx = m_matrix.valuePtr();
        int* count = m_nonZerosPerCol.data();
        std::vector<double> y = large_vector(at(size), 0.0);
        std::vector<int> pattern = large_vector(at(size), 0), tags = large_vector(at(size), 0);
        // joined[j]: column j + 1 is j's parent and holds all of j's rows
        // but j + 1 itself (one count less: a parent holds them all).
        std::vector<unsigned char> joined(at(size), 0);
        for (int j = 0; j + 1 < size; ++j)
            joined[at(j)] = m_parent[j] == j + 1 && lp[j + 1] - lp[j] == lp[j + 2] - lp[j + 1] + 1;
        m_diag.resize(size);
        bool ok = true;
        for (int k = 0; k < size; ++k) {
            // The pattern of row k of L, in topological order.
            y[at(k)] = 0.0;
            int top = size;
            tags[at(k)] = k;
            count[k] = 0;
            for (sparse::SpMat::InnerIterator it(ap, k); it; ++it) {
                int i = static_cast<int>(it.index());
                if (i > k) continue;
                y[at(i)] += it.value();
                int len = 0;
                for (; tags[at(i)] != k; i = m_parent[i]) {
                    pattern[at(len++)] = i;
                    tags[at(i)] = k;
                }
                while (len > 0) pattern[at(--top)] = pattern[at(--len)];
            }
            // Row k of L by a sparse triangular solve.
            double d = y[at(k)] * m_shiftScale + m_shiftOffset;
            y[at(k)] = 0.0;
            while (top < size) {
                const int i = pattern[at(top)];
                int run = 1;
                while (run < kRun && top + run < size && pattern[at(top + run)] == i + run && joined[at(i + run - 1)])
                    ++run;
                if (run > 1) {
                    update_run(k, i, run, y.data(), d);
                    top += run;
                    continue;
                }
                const double yi = y[at(i)];
                y[at(i)] = 0.0;
                const double l_ki = yi / m_diag[i];
                const int p1 = lp[i], p2 = lp[i] + count[i];
                if (p2 > p1 && li[p2 - 1] - li[p1] == p2 - 1 - p1) {
                    double* yr = y.data() + li[p1];
                    const double* l = lx + p1;
                    for (int t = 0; t < p2 - p1; ++t) yr[t] -= l[t] * yi;
                } else {
                    for (int p = p1; p < p2; ++p) y[at(li[p])] -= lx[p] * yi;
                }
                d -= l_ki * yi;
                li[p2] = k;
                lx[p2] = l_ki;
                ++count[i];
                ++top;
            }
            m_diag[k] = d;
            if (d == 0.0) {
                ok = false;
                break;
            }
        }
        m_info = ok ? Eigen::Success : Eigen::NumericalIssue;
        m_factorizationIsOk = true;
    }

    static constexpr int kRun = 8;  // columns of a supernode taken together

    // Columns i .. i+run-1 of row k's pattern, one after the other there and
    // each the next one's child with its rows: column i+m holds the rows
    // i+m+1 .. i+run-1 first, then the rows so far of column i+run-1. The
    // columns run in order over their leading rows (each column's y is
    // complete only after the earlier ones), then every common row takes
    // the columns' terms in the same order, loaded and stored once.
    void update_run(int k, int i, int run, double* y, double& d)
    {
        static constexpr auto by_run = []<std::size_t... R>(std::index_sequence<R...>) {
            return std::array{&OrderedLDLT::update_columns<static_cast<int>(R) + 1>...};
        }(std::make_index_sequence<kRun>{});
        (this->*by_run[at(run - 1)])(k, i, y, d);
    }

    template <int kCols>
    void update_columns(int k, int i, double* y, double& d)
    {
        const int* lp = m_matrix.outerIndexPtr();
        int* li = m_matrix.innerIndexPtr();
        double* lx = m_matrix.valuePtr();
        int* count = m_nonZerosPerCol.data();
        std::array<double, kCols> yc{}, lc{};
        std::array<const double*, kCols> common{};  // column i+m from its common rows
        std::copy_n(y + i, kCols, yc.begin());
        std::fill_n(y + i, kCols, 0.0);
        for_rows<kCols>([&](std::size_t m) {
            const int c = i + static_cast<int>(m);
            const double yi = yc[m];
            lc[m] = yi / m_diag[c];
            const double* l = lx + lp[c];
            for (std::size_t t = m + 1; t < kCols; ++t) yc[t] -= l[t - m - 1] * yi;
            common[m] = l + (kCols - 1 - m);
            d -= lc[m] * yi;
        });
        const int last = i + kCols - 1;
        const int* rows = li + lp[last];
        for (int t = 0; t < count[last]; ++t) {
            double v = y[rows[t]];
            for_rows<kCols>([&](std::size_t m) { v -= common[m][t] * yc[m]; });
            y[rows[t]] = v;
        }
        for_rows<kCols>([&](std::size_t m) {
            const int c = i + static_cast<int>(m);
            const int p = lp[c] + count[c]++;
            li[p] = k;
            lx[p] = lc[m];
        });
    }
};
}  // namespace

struct SparseSolution::Factor {
    OrderedLDLT ldlt;
    const int* lp = nullptr;  // L by columns (strictly lower, unit diagonal implied)
    const int* li = nullptr;
    const double* lx = nullptr;
    Eigen::VectorXd d;          // D of the factor
    std::vector<int> perm;      // original index -> position in the factor
    std::vector<double> zx;     // selected inverse on the pattern of L
    std::vector<double> zd;     // its diagonal, factor order
    // Free network: u = R d, a = d'u, y (heights and parameters) and yb
    // (multiplier) the Sherman-Morrison vector, beta its factor.
    Eigen::VectorXd u, y;
    double a = 1.0, yb = 0.0, beta = 0.0;
    std::vector<double> x;      // unknowns, multiplier last
    std::vector<int> parent;    // elimination tree of L, factor order (-1: a root)
    mutable std::deque<std::pair<int, std::vector<double>>> cache;
    // Work space of path_element: zero outside a call.
    mutable std::vector<double> rhs, back;
    mutable std::vector<int> path_b, path_a;

    // Position of row r in column c of L (r > c), or -1.
    std::ptrdiff_t find(int r, int c) const
    {
        const int* b = li + lp[c];
        const int* e = li + lp[c + 1];
        const int* it = std::lower_bound(b, e, r);
        return it != e && *it == r ? it - li : -1;
    }

    // Z(r, c) in factor order, both on the pattern.
    double z(int r, int c) const
    {
        if (r == c) return zd[at(r)];
        const std::ptrdiff_t k = find(std::max(r, c), std::min(r, c));
        if (k < 0) throw std::logic_error("selected inverse: element off the pattern");
        return zx[static_cast<std::size_t>(k)];
    }

    // Z(r_t, r_q) for the rows t = q+1 .. e-1 of column j, when they stand
    // side by side in column r_q of L (as in the dense blocks of the
    // factor): where the first of them is; null otherwise.
    const double* dense_tail(int q, int e) const
    {
        const int* end = li + lp[li[q] + 1];
        const int* p = std::lower_bound(li + lp[li[q]], end, li[q + 1]);
        const int len = e - q - 1;
        if (end - p < len) return nullptr;
        // Rows ascend without repeats: when those of column j are
        // consecutive numbers, matching the last one matches them all.
        const bool consecutive = li[e - 1] - li[q + 1] == len - 1;
        if (consecutive ? p[len - 1] != li[e - 1] : !std::equal(li + q + 1, li + e, p)) return nullptr;
        return zx.data() + (p - li);
    }

    // Rows q .. q+R-1 of a column at once, every one with its tail z[i]
    // (Z(r_t, r_q+i) for the later rows t, side by side): l = L(r_q.., j),
    // s their sums, count the rows from q to the column's end (more than R,
    // or R = 1 for the last row). Each sum takes its terms in the order of
    // the column's rows: past the triangle among the rows themselves, one
    // pass over the later rows adds each loaded Z to the own sum of its row
    // (R independent chains) and, in row order, to the later row's sum.
    template <int kRows>
    void rows_sums(const double* const* z, const double* l, const int* rows, int count, double* s) const
    {
        for (int i = 0; i < kRows; ++i) {
            s[i] += zd[at(rows[i])] * l[i];
            for (int m = i + 1; m < kRows; ++m) {
                s[i] += z[i][m - i - 1] * l[m];
                s[m] += z[i][m - i - 1] * l[i];
            }
        }
        std::array<double, kRows> own{}, lr{};
        std::array<const double*, kRows> tail{};  // of row i, from row R on
        for (int i = 0; i < kRows; ++i) {
            own[at(i)] = s[i];
            lr[at(i)] = l[i];
            tail[at(i)] = z[i] + (kRows - i - 1);
        }
        for (int k = 0; k < count - kRows; ++k) {
            const double lm = l[kRows + k];
            double sm = s[kRows + k];
            for_rows<kRows>([&](std::size_t i) {
                const double v = tail[i][k];
                own[i] += v * lm;
                sm += v * lr[i];
            });
            s[kRows + k] = sm;
        }
        std::copy(own.begin(), own.end(), s);
    }

    // Where the rows t = q+1 .. e-1 of column j stand in column r_q of L,
    // from its start, by one scan of it (its rows ascend like those of
    // column j).
    void scan_partners(int q, int e, int* at_row) const
    {
        const int* begin = li + lp[li[q]];
        const int* end = li + lp[li[q] + 1];
        const int* p = std::lower_bound(begin, end, li[q + 1]);
        for (int t = q + 1; t < e; ++t) {
            while (p != end && *p < li[t]) ++p;
            if (p == end || *p != li[t]) throw std::logic_error("selected inverse: element off the pattern");
            *at_row++ = static_cast<int>(p - begin);
        }
    }

    // Column j's rows are j + 1 followed by the rows of column j + 1 (the
    // columns are a supernode): the later rows find their partners as
    // they did in column j + 1, and row j + 1's tail is column j + 1.
    bool extends_next(int j) const
    {
        const int b = lp[j], e = lp[j + 1];
        return b < e && li[b] == j + 1 && lp[j + 2] - lp[j + 1] == e - b - 1 &&
               std::equal(li + b + 1, li + e, li + lp[j + 1]);
    }

    // Work space of find_tails.
    struct TailWork {
        std::vector<double> gathered;       // the tails that are not dense
        std::vector<int> partners, later;   // scan_partners of a row and of the row after it
        std::vector<unsigned char> joined;  // extends_next of every column
    };

    // The tails of the rows of column j (all but its last row): where each
    // dense tail stands in zx, the others copied to w.gathered (which holds
    // them until the next call). The rows are taken from the last: when
    // row q's column extends row q+1's, row q's partners are row q+1's
    // one further down, after row q+1 itself, and need no scan.
    void find_tails(int j, const double** tails, TailWork& w) const
    {
        const int b = lp[j], e = lp[j + 1];
        std::size_t size = 0;
        for (int q = b; q + 1 < e; ++q) {
            tails[q - b] = dense_tail(q, e);
            if (!tails[q - b]) size += at(e - q - 1);
        }
        w.gathered.resize(size);
        double* out = w.gathered.data() + size;
        for (int q = e - 2; q >= b; --q) {
            const int count = e - q - 1, rq = li[q];
            int* partners = w.partners.data();
            if (tails[q - b]) {
                const int first = static_cast<int>(tails[q - b] - zx.data()) - lp[rq];
                for (int t = 0; t < count; ++t) partners[t] = first + t;
            } else if (li[q + 1] == rq + 1 && w.joined[at(rq)]) {
                partners[0] = 0;
                for (int t = 1; t < count; ++t) partners[t] = w.later[at(t - 1)] + 1;
            } else {
                scan_partners(q, e, partners);
            }
            if (!tails[q - b]) {
                out -= count;
                for (int t = 0; t < count; ++t) out[t] = zx[at(lp[rq] + partners[t])];
                tails[q - b] = out;
            }
            std::swap(w.partners, w.later);
        }
    }

    // Takahashi's recurrences from the last column to the first:
    // Z(r_q, j) = -sum over t of Z(r_q, r_t) L(r_t, j), r_q and r_t the rows
    // of column j. Each pair q < t is looked up once per supernode (rows r_t
    // lie in column r_q of L, in ascending order, so one scan finds them
    // all) and serves both sums; every sum still adds its terms in the
    // order of t.
    void select(int n)
    {
        constexpr int kBlock = 8;  // rows taken together
        assign_large(zx, static_cast<std::size_t>(lp[n]), 0.0);
        assign_large(zd, at(n), 0.0);
        int longest = 0;
        for (int j = 0; j < n; ++j) longest = std::max(longest, lp[j + 1] - lp[j]);
        std::vector<double> sum;
        TailWork work;
        work.partners.resize(at(longest));
        work.later.resize(at(longest));
        work.joined.resize(at(n));
        for (int j = 0; j + 1 < n; ++j) work.joined[at(j)] = extends_next(j);
        // The tails of the current column's rows, at its end: a supernode's
        // columns, taken from the last, each put one in front.
        std::vector<const double*> tails(at(longest), nullptr);
        for (int j = n - 1; j >= 0; --j) {
            const int b = lp[j], e = lp[j + 1];
            const double** z = tails.data() + (longest - (e - b));
            if (work.joined[at(j)]) {
                z[0] = zx.data() + lp[j + 1];
            } else {
                find_tails(j, z, work);
            }
            sum.assign(at(e - b), 0.0);
            for (int q = b; q < e;) {
                if (q + kBlock < e) {
                    rows_sums<kBlock>(z + (q - b), lx + q, li + q, e - q, sum.data() + (q - b));
                    q += kBlock;
                } else {
                    rows_sums<1>(z + (q - b), lx + q, li + q, e - q, sum.data() + (q - b));
                    ++q;
                }
            }
            for (int q = b; q < e; ++q) zx[at(q)] = -sum[at(q - b)];
            double diag = 1.0 / d(j);
            for (int q = b; q < e; ++q) diag -= lx[q] * zx[at(q)];
            zd[at(j)] = diag;
        }
    }

    // The parent of column j of L is its first row: every row of the
    // column is an ancestor of j.
    void tree(int n)
    {
        parent.assign(at(n), -1);
        for (int j = 0; j < n; ++j)
            if (lp[j] < lp[j + 1]) parent[at(j)] = li[lp[j]];
        rhs.assign(at(n), 0.0);
        back.assign(at(n), 0.0);
    }

    // k and its ancestors, ascending.
    void path(int k, std::vector<int>& out) const
    {
        out.clear();
        for (; k >= 0; k = parent[at(k)]) out.push_back(k);
    }

    // Element pa of the solve (P M P')^-1 e_pb, factor order. The forward
    // substitution from e_pb touches only the ancestors of pb, and element
    // pa of the back substitution reads only the ancestors of pa; both run
    // the full solve's operations in its order (a zero skipped as it skips
    // it), so the element has the bits of the full solve at a fraction of
    // its cost.
    double path_element(int pa, int pb) const
    {
        path(pb, path_b);
        rhs[at(pb)] = 1.0;
        for (const int k : path_b) {
            const double t = rhs[at(k)];
            if (t == 0.0) continue;
            for (int q = lp[k]; q < lp[k + 1]; ++q) rhs[at(li[q])] -= t * lx[q];
        }
        for (const int k : path_b) rhs[at(k)] = (1.0 / d(k)) * rhs[at(k)];
        path(pa, path_a);
        for (auto it = path_a.rbegin(); it != path_a.rend(); ++it) {
            const int k = *it;
            double t = rhs[at(k)];
            for (int q = lp[k]; q < lp[k + 1]; ++q) t -= lx[q] * back[at(li[q])];
            back[at(k)] = t;
        }
        for (const int k : path_b) rhs[at(k)] = 0.0;
        return back[at(pa)];
    }

    // y' D^-1 y with y = L^-1 P v: v' M^-1 v by one triangular solve.
    double form(const Eigen::VectorXd& v) const
    {
        Eigen::VectorXd t = ldlt.permutationP() * v;
        ldlt.matrixL().solveInPlace(t);
        double s = 0.0;
        for (Eigen::Index k = 0; k < t.size(); ++k) s += t(k) * t(k) / d(k);
        return s;
    }
};

SparseSolution::SparseSolution(const SparseNormals& ne, const std::vector<int>& datum_points,
                               const SmallPivotSink& warn, double relative)
    : f_(std::make_unique<Factor>()), free_(!datum_points.empty()), n_(ne.order()),
      order_(ne.order() + (datum_points.empty() ? 0 : 1))
{
    Factor& f = *f_;
    for (int i : datum_points)
        if (i < 1 || i > n_) throw std::invalid_argument("SparseSolution: datum point out of range");
    const int anchor = free_ ? datum_points.front() - 1 : -1;
    const double w = sparse::anchor_weight(ne, anchor);
    sparse::SpMat m = sparse::lower_matrix(ne, anchor, w);
    if (const std::vector<int>& pinv = ne.kept_ordering(anchor); !pinv.empty()) {
        f.ldlt.compute_ordered(m, pinv.data());
    } else {
        f.ldlt.compute_ordered(m, sparse::fill_ordering(m, ne.fill_ordering()).indices().data());
    }
    // A zero pivot ends the factorisation there (NumericalIssue): D holds
    // the pivots up to it, and the scan below stops at it.
    if (f.ldlt.info() != Eigen::Success && f.ldlt.info() != Eigen::NumericalIssue) return;
    f.d = f.ldlt.vectorD();
    f.perm.assign(f.ldlt.permutationP().indices().data(),
                  f.ldlt.permutationP().indices().data() + n_);
    std::vector<int> original(at(n_));
    for (int i = 0; i < n_; ++i) original[at(f.perm[at(i)])] = i;
    // Positive definite: every pivot positive. Small ones are reported in
    // the order of the factorisation, relative to their diagonal element.
    for (int k = 0; k < n_; ++k) {
        if (f.d(k) > 0.0) continue;
        failed_unknown_ = original[at(k)] + 1;
        return;
    }
    if (f.ldlt.info() != Eigen::Success) return;
    for (int k = 0; k < n_; ++k) {
        const int i = original[at(k)];
        if (f.d(k) < relative * m.coeff(i, i) && warn) warn(i + 1, f.d(k));
    }
    m = sparse::SpMat();  // what follows reads the factor alone

    const sparse::SpMat& l = f.ldlt.matrixL().nestedExpression();
    f.lp = l.outerIndexPtr();
    f.li = l.innerIndexPtr();
    f.lx = l.valuePtr();
    f.tree(n_);
    f.select(n_);

    Eigen::VectorXd b(n_);
    for (int i = 0; i < n_; ++i) b(i) = ne.rhs()[at(i)];
    Eigen::VectorXd rb = f.ldlt.solve(b);
    double k = 0.0;
    if (free_) {
        Eigen::VectorXd dv = Eigen::VectorXd::Zero(n_), c = Eigen::VectorXd::Zero(n_);
        for (int i : datum_points) dv(i - 1) = 1.0;
        c(anchor) = 1.0;
        f.u = f.ldlt.solve(dv);
        f.a = dv.dot(f.u);
        const Eigen::VectorXd v = f.ldlt.solve(c);
        f.yb = f.u(anchor) / f.a;
        f.y = v - f.u * f.yb;
        const double det = 1.0 - w * f.y(anchor);  // 1 - w g, g = c'y
        if (!(f.a > 0.0) || !(std::abs(det) > kSingularBorder)) return;
        f.beta = w / det;
        k = f.u.dot(b) / f.a;
        rb -= f.u * k;
        const double yx = f.y.dot(b) * f.beta;  // beta y'[b; 0]
        rb += f.y * yx;
        k += f.yb * yx;
    }
    f.x.assign(rb.data(), rb.data() + n_);
    if (free_) f.x.push_back(k);
    positive_definite_ = true;
}

SparseSolution::~SparseSolution() = default;

void SparseSolution::require() const
{
    if (!positive_definite_) throw std::logic_error("SparseSolution: system not positive definite");
}

std::int64_t SparseSolution::factor_nonzeros() const { return positive_definite_ ? f_->lp[n_] : 0; }

const std::vector<double>& SparseSolution::column_of_r(int j) const
{
    auto& cache = f_->cache;
    for (const auto& c : cache)
        if (c.first == j) return c.second;
    Eigen::VectorXd e = Eigen::VectorXd::Zero(n_);
    e(j) = 1.0;
    const Eigen::VectorXd col = f_->ldlt.solve(e);
    if (cache.size() == kCachedColumns) cache.pop_front();
    cache.emplace_back(j, std::vector<double>(col.data(), col.data() + n_));
    return cache.back().second;
}

double SparseSolution::r_element(int i, int j) const
{
    const int pi = f_->perm[at(i)], pj = f_->perm[at(j)];
    if (pi == pj || f_->find(std::max(pi, pj), std::min(pi, pj)) >= 0) return f_->z(pi, pj);
    return f_->path_element(pi, pj);
}

bool SparseSolution::selected(int i, int j) const
{
    if (!positive_definite_) return false;
    if (i > n_ || j > n_) return true;  // the border, in closed form
    const int pi = f_->perm[at(i - 1)], pj = f_->perm[at(j - 1)];
    return pi == pj || f_->find(std::max(pi, pj), std::min(pi, pj)) >= 0;
}

double SparseSolution::Q(int i, int j) const
{
    require();
    if (i < 1 || j < 1 || i > order_ || j > order_) throw std::out_of_range("SparseSolution::Q");
    const Factor& f = *f_;
    if (i > n_ && j > n_) return -1.0 / f.a + f.beta * f.yb * f.yb;
    if (i > n_) return f.u(j - 1) / f.a + f.beta * f.y(j - 1) * f.yb;
    if (j > n_) return f.u(i - 1) / f.a + f.beta * f.y(i - 1) * f.yb;
    return from_r(i, j, r_element(i - 1, j - 1));
}

double SparseSolution::from_r(int i, int j, double r) const
{
    const Factor& f = *f_;
    return free_ ? r - f.u(i - 1) * f.u(j - 1) / f.a + f.beta * f.y(i - 1) * f.y(j - 1) : r;
}

void SparseSolution::elements(const std::vector<std::pair<int, int>>& ij, std::vector<double>& out) const
{
    require();
    out.resize(ij.size());
    std::vector<std::pair<int, int>> off;  // factor order
    std::vector<std::size_t> where;
    for (std::size_t k = 0; k < ij.size(); ++k) {
        const auto [i, j] = ij[k];
        if (i <= n_ && j <= n_ && i >= 1 && j >= 1 && !selected(i, j)) {
            off.emplace_back(f_->perm[at(i - 1)], f_->perm[at(j - 1)]);
            where.push_back(k);
        } else {
            out[k] = Q(i, j);
        }
    }
    if (off.empty()) return;
    const FactorView view{n_, f_->lp, f_->li, f_->lx, f_->d.data(), &f_->parent};
    const std::vector<double> r = pair_inverse(view, off);
    for (std::size_t k = 0; k < off.size(); ++k)
        out[where[k]] = from_r(ij[where[k]].first, ij[where[k]].second, r[k]);
}

void SparseSolution::row(int i, int n, std::vector<double>& out) const
{
    require();
    if (i < 1 || i > order_ || n < 0 || n > order_) throw std::out_of_range("SparseSolution::row");
    out.assign(at(n) + 1, 0.0);
    if (i > n_) {
        for (int j = 1; j <= n; ++j) out[at(j)] = Q(i, j);
        return;
    }
    std::vector<double> col = column_of_r(i - 1);
    correct_column(i - 1, col.data(), 0, n_);
    for (int j = 1; j <= std::min(n, n_); ++j) out[at(j)] = col[at(j - 1)];
    if (n > n_) out[at(n_ + 1)] = Q(i, n_ + 1);
}

void SparseSolution::correct_column(int j, double* col, int from, int to) const
{
    if (!free_) return;
    const double uj = f_->u(j) / f_->a, yj = f_->beta * f_->y(j);
    const double* u = f_->u.data();
    const double* y = f_->y.data();
    for (int i = from; i < to; ++i) col[i] += y[i] * yj - u[i] * uj;
}

double SparseSolution::quad(const std::vector<double>& x, int n) const
{
    require();
    if (n < 0 || n > order_ || x.size() < at(n) + 1) throw std::out_of_range("SparseSolution::quad");
    const Factor& f = *f_;
    Eigen::VectorXd v = Eigen::VectorXd::Zero(n_);
    for (int i = 1; i <= std::min(n, n_); ++i) v(i - 1) = x[at(i)];
    double s = f.form(v);
    if (!free_) return s;
    const double uv = f.u.dot(v);
    const double k = n > n_ ? x[at(n_ + 1)] : 0.0;
    const double yx = f.y.dot(v) + f.yb * k;
    return s - uv * uv / f.a + 2.0 * k * uv / f.a - k * k / f.a + f.beta * yx * yx;
}

double SparseSolution::quad(const std::vector<int>& idx, const std::vector<double>& val) const
{
    if (idx.size() != val.size()) throw std::invalid_argument("SparseSolution::quad: extents");
    std::vector<double> x(at(order_) + 1, 0.0);
    for (std::size_t k = 0; k < idx.size(); ++k) {
        if (idx[k] < 1 || idx[k] > order_) throw std::out_of_range("SparseSolution::quad");
        x[at(idx[k])] += val[k];
    }
    return quad(x, order_);
}

double SparseSolution::x(int i) const
{
    require();
    if (i < 1 || i > order_) throw std::out_of_range("SparseSolution::x");
    return f_->x[at(i - 1)];
}

void SparseSolution::apply(const std::vector<double>& b, std::vector<double>& y) const
{
    require();
    if (b.size() < at(order_) + 1 || y.size() < at(order_) + 1) throw std::out_of_range("SparseSolution::apply");
    const Factor& f = *f_;
    Eigen::VectorXd v(n_);
    for (int i = 0; i < n_; ++i) v(i) = b[at(i + 1)];
    Eigen::VectorXd r = f.ldlt.solve(v);
    if (free_) {
        // B0^-1 [b; c] = [Rb - u k; k] with k = (u'b - c)/a, then the
        // rank-one term beta y (y'b + yb c).
        const double c = b[at(order_)];
        double k = (f.u.dot(v) - c) / f.a;
        r -= f.u * k;
        const double yx = f.beta * (f.y.dot(v) + f.yb * c);
        r += f.y * yx;
        k += f.yb * yx;
        y[at(order_)] = k;
    }
    for (int i = 0; i < n_; ++i) y[at(i + 1)] = r(i);
}

void SparseSolution::stream_columns(int heights, int block, const ColumnBlockSink& sink, bool upper) const
{
    require();
    if (heights < 0 || heights > n_ || block < 1) throw std::out_of_range("SparseSolution::stream_columns");
    // Two solves give Q(i, j) and Q(j, i) with different rounding. Each
    // pair is taken from the earlier of its two columns, so the streamed
    // matrix is exactly symmetric: `lower` holds the strictly lower
    // triangle by rows, row r from r * (r - 1) / 2, each block of columns
    // copied into the rows below it once the block is out (one allocation,
    // written a row's stretch at a time).
    const Factor& f = *f_;
    const auto row_start = [](int r) { return at(r) * at(r - 1) / 2; };
    const LargeBuffer<double> lower = large_buffer<double>(upper && heights > 1 ? row_start(heights) : 0);
    // Work arrays kept over the blocks (the block's solves by rows and its
    // columns as handed on, half a megabyte each at 1,000 points) on large
    // pages: each fresh small page costs a fault.
    const std::size_t widest = at(std::min(block, std::max(heights, 1)));
    const LargeBuffer<double> by_rows = large_buffer<double>(at(n_) * widest);
    const LargeBuffer<double> values = large_buffer<double>(at(heights) * widest);
    const Eigen::VectorXd d_inverse = f.d.cwiseInverse();
    const sparse::SpMat& l = f.ldlt.matrixL().nestedExpression();
    for (int first = 0; first < heights; first += block) {
        const int count = std::min(block, heights - first);
        // The steps of the factor's solve for the block's unit vectors, by
        // rows (the columns side by side), its two permutations done by
        // placing the unit vectors and reading the columns in factor order.
        double* const x = by_rows.get();
        std::fill_n(x, at(n_) * at(count), 0.0);
        for (int c = 0; c < count; ++c) x[at(f.perm[at(first + c)]) * at(count) + at(c)] = 1.0;
        solve_unit_lower(l, x, count);
        scale_rows(d_inverse.data(), n_, x, count);
        solve_unit_upper(l, x, count);
        const auto column = [&](int c) { return values.get() + at(c) * at(heights); };
        // Each column from its diagonal down: element (i, j) is row perm(i)
        // of the block's solves, read a row at a time.
        for (int i = first; i < heights; ++i) {
            const double* solved = x + at(f.perm[at(i)]) * at(count);
            const int through = std::min(count, i - first + 1);  // the columns first + c <= i
            for (int c = 0; c < through; ++c) column(c)[i] = solved[c];
        }
        for (int c = 0; c < count; ++c) {
            const int j = first + c;
            correct_column(j, column(c), j, heights);
            // Q(j, i), i < j: earlier blocks from `lower`, this one from its columns.
            if (upper) {
                std::copy_n(lower.get() + row_start(j), first, column(c));
                for (int i = first; i < j; ++i) column(c)[i] = column(i - first)[j];
            }
        }
        for (int r = first + count; upper && r < heights; ++r) {
            double* row = lower.get() + row_start(r) + first;
            for (int c = 0; c < count; ++c) row[c] = column(c)[r];
        }
        sink(first + 1, count, heights, values.get());
    }
}

}  // namespace kamir
