#include "adjust/invgj.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KAMIR_SSE2 1
#endif

#include "core/thresholds.h"
#include "core/widevectors.h"
#include "io/fields.h"

namespace kamir {

namespace {

// max over i = 1..n of |col[i]| * mask[i]; NaN never wins (as with
// "v > m ? v : m"), so the order of the comparisons does not matter.
KAMIR_WIDE_VECTORS double masked_max_abs(const double* col, const double* mask, int n)
{
    double m = 0.0;
    int i = 1;
#ifdef KAMIR_SSE2
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d vm = _mm_setzero_pd();
    for (; i + 1 <= n; i += 2) {
        const __m128d v = _mm_mul_pd(_mm_andnot_pd(sign, _mm_loadu_pd(col + i)), _mm_loadu_pd(mask + i));
        vm = _mm_max_pd(v, vm);  // lane-wise v > vm ? v : vm
    }
    double lanes[2];
    _mm_storeu_pd(lanes, vm);
    m = lanes[0] > lanes[1] ? lanes[0] : lanes[1];
#endif
    for (; i <= n; ++i) {
        const double v = std::fabs(col[i]) * mask[i];
        m = v > m ? v : m;
    }
    return m;
}

// y(0..m-1) += factor * x(0..m-1); y and x are different columns.
KAMIR_WIDE_VECTORS void add_multiple(double* __restrict y, const double* __restrict x, double factor, int m)
{
    for (int i = 0; i < m; ++i) y[i] += factor * x[i];
}

struct Pivot {
    int row = 0, col = 0;
};

// The search state of the complete pivoting: which rows and columns are
// still unused, as a mask over the rows (1 unused, 0 used), and for every
// unused column the largest |A(i, j)| over the unused rows. The maxima are
// refreshed column by column right after the exchange step has updated the
// column, while it is still in the cache.
class PivotSearch {
public:
    PivotSearch(int n, std::vector<int>& colOfRow, std::vector<int>& rowOfCol)
        : n_(n),
          colOfRow_(colOfRow),
          rowOfCol_(rowOfCol),
          mask_(static_cast<std::size_t>(n) + 1, 1.0),
          colMax_(static_cast<std::size_t>(n) + 1, 0.0)
    {
        mask_[0] = 0.0;
    }

    bool unused_col(int j) const { return rowOfCol_[static_cast<std::size_t>(j)] == 0; }

    void refresh(const MatView& A, int j)
    {
        colMax_[static_cast<std::size_t>(j)] = masked_max_abs(&A(1, j) - 1, mask_.data(), n_);
    }
    void refresh_all(const MatView& A)
    {
        for (int j = 1; j <= n_; ++j)
            if (unused_col(j)) refresh(A, j);
    }

    // The largest |A(i, j)| over unused rows and columns; among equal
    // values the first of a row-by-row scan (smallest row, then smallest
    // column). With no non-zero candidate the first unused row and column.
    Pivot next(const MatView& A) const
    {
        double top = 0.0;
        for (int j = 1; j <= n_; ++j)
            if (unused_col(j) && colMax_[static_cast<std::size_t>(j)] > top) top = colMax_[static_cast<std::size_t>(j)];
        Pivot best;
        for (int j = 1; j <= n_; ++j) {
            if (!unused_col(j)) continue;
            if (top == 0.0) return {first_unused_row(), j};
            if (colMax_[static_cast<std::size_t>(j)] != top) continue;
            const double* col = &A(1, j) - 1;
            int r = 1;
            while (!(mask_[static_cast<std::size_t>(r)] != 0.0 && std::fabs(col[r]) == top)) ++r;
            if (best.row == 0 || r < best.row) best = {r, j};
        }
        return best;
    }

    void take(Pivot pv)
    {
        colOfRow_[static_cast<std::size_t>(pv.row)] = pv.col;
        rowOfCol_[static_cast<std::size_t>(pv.col)] = pv.row;
        mask_[static_cast<std::size_t>(pv.row)] = 0.0;
    }

private:
    int first_unused_row() const
    {
        int i = 1;
        while (colOfRow_[static_cast<std::size_t>(i)] != 0) ++i;
        return i;
    }

    int n_;
    std::vector<int>& colOfRow_;
    std::vector<int>& rowOfCol_;
    std::vector<double> mask_;
    std::vector<double> colMax_;
};

}  // namespace

void warn_small_pivot(const LineSink& warn, int step, int row, int col, double w)
{
    using namespace io;
    warn((Rec() << X(5) << "INVERSIONSSCHRITT " << I(3, step) << X(5) << "PIVOTELEMENT "
                << I(3, row) << "," << I(3, col) << X(5) << G(20, 10, w) << X(5)
                << "MOEGL.SINGULARITAET")
             .str());
}

void warn_small_pivot(const LineSink& warn, const SmallPivot& p) { warn_small_pivot(warn, p.step, p.row, p.col, p.value); }

namespace {

// The exchange step on pivot (p, q) with w = -A(p, q):
// A(p, q) = 1/a, A(p, j) = -A(p, j)/a, A(i, q) = A(i, q)/a and
// A(i, j) -= A(p, j) A(i, q)/a, over the whole width n.
void exchange(const MatView& A, int n, Pivot pv, double w, PivotSearch& search)
{
    const int p = pv.row, q = pv.col;
    const double r = 1.0 / w;
    A(p, q) = -1.0;
    for (int j = 1; j <= n; ++j) A(p, j) *= r;
    // Column q keeps its old values until every other column is done.
    const double* cq = &A(1, q);
    const auto update = [&](double* cj, double factor) {
        add_multiple(cj, cq, factor, p - 1);
        add_multiple(cj + p, cq + p, factor, n - p);
    };
    for (int j = 1; j <= n; ++j) {
        if (j == q) continue;
        update(&A(1, j), A(p, j));
        if (search.unused_col(j)) search.refresh(A, j);
    }
    const double apq = A(p, q);
    for (int i = 1; i <= n; ++i)
        if (i != p) A(i, q) = 0.0 + apq * A(i, q);
}

// Zero pivot: the row and column leave the regular part.
void drop(const MatView& A, int n, Pivot pv)
{
    for (int j = 1; j <= n; ++j) A(pv.row, j) = 0.0;
    for (int i = 1; i <= n; ++i) A(i, pv.col) = 0.0;
}

void swap_rows(const MatView& A, int n, int r1, int r2)
{
    for (int j = 1; j <= n; ++j) std::swap(A(r1, j), A(r2, j));
}

void swap_cols(const MatView& A, int n, int c1, int c2)
{
    for (int i = 1; i <= n; ++i) std::swap(A(i, c1), A(i, c2));
}

// Moves line r to position to[r] for every r (cycles of exact swaps);
// `to` ends as the identity.
template <class Swap>
void permute(std::vector<int>& to, int n, Swap swap_lines)
{
    for (int r = 1; r <= n; ++r) {
        while (to[static_cast<std::size_t>(r)] != r) {
            const int t = to[static_cast<std::size_t>(r)];
            swap_lines(r, t);
            to[static_cast<std::size_t>(r)] = to[static_cast<std::size_t>(t)];
            to[static_cast<std::size_t>(t)] = t;
        }
    }
}

}  // namespace

void INVGJ(MatView A, int n, std::vector<std::vector<int>>& work, const LineSink& warn)
{
    INVGJ(A, n, work, [&warn](const SmallPivot& p) { warn_small_pivot(warn, p); });
}

void INVGJ(MatView A, int n, std::vector<std::vector<int>>& work, const PivotSink& note)
{
    if (n <= 0) return;
    if (n > A.rows || n > A.cols) throw std::out_of_range("INVGJ: Ordnung groesser als Matrix");
    if (work.size() < 2 || work[0].size() <= static_cast<std::size_t>(n) ||
        work[1].size() <= static_cast<std::size_t>(n))
        throw std::out_of_range("INVGJ: Indexvektoren zu kurz");
    std::vector<int>& colOfRow = work[0];
    std::vector<int>& rowOfCol = work[1];
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) colOfRow[i] = rowOfCol[i] = 0;

    PivotSearch search(n, colOfRow, rowOfCol);
    search.refresh_all(A);
    for (int k = 1; k <= n; ++k) {
        const Pivot pv = search.next(A);
        search.take(pv);
        const double a = A(pv.row, pv.col);
        const double w = 0.0 - a;
        // 1/w must be finite: zero, subnormal and NaN pivots are dropped.
        const bool regular = std::fabs(a) >= std::numeric_limits<double>::min();
        if (!regular || std::fabs(w) < kSmallPivot) note({k, pv.row, pv.col, w});
        if (regular) {
            exchange(A, n, pv, w, search);
        } else {
            drop(A, n, pv);
            search.refresh_all(A);
        }
    }

    // (r, c) now holds inverse element (colOfRow[r], rowOfCol[c]).
    permute(colOfRow, n, [&](int r1, int r2) { swap_rows(A, n, r1, r2); });
    permute(rowOfCol, n, [&](int c1, int c2) { swap_cols(A, n, c1, c2); });
}

}  // namespace kamir
