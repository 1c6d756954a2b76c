#include "adjust/invgj.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "io/fields.h"

namespace kamir {

namespace {

constexpr double kSmallPivot = 1e-10;

struct Pivot {
    int row = 0, col = 0;
};

// Largest |A(i, j)| over unused rows and columns; among equal values the
// first of a row-by-row scan. Scanned by columns for the memory order; a
// later equal value wins only with a smaller row. Starts from the value 0,
// so with no non-zero candidate the first unused row and column stand.
Pivot find_pivot(const MatView& A, int n, const std::vector<int>& colOfRow,
                 const std::vector<int>& rowOfCol)
{
    Pivot best;
    double bestAbs = 0.0;
    for (int j = 1; j <= n; ++j) {
        if (rowOfCol[static_cast<std::size_t>(j)] != 0) continue;
        for (int i = 1; i <= n; ++i) {
            if (colOfRow[static_cast<std::size_t>(i)] != 0) continue;
            if (best.row == 0) best = {i, j};
            const double v = std::fabs(A(i, j));
            if (v > bestAbs || (v == bestAbs && v > 0.0 && i < best.row)) {
                bestAbs = v;
                best = {i, j};
            }
        }
    }
    return best;
}

void warn_small_pivot(const LineSink& warn, int step, Pivot pv, double w)
{
    using namespace io;
    warn((Rec() << X(5) << "INVERSIONSSCHRITT " << I(3, step) << X(5) << "PIVOTELEMENT "
                << I(3, pv.row) << "," << I(3, pv.col) << X(5) << G(20, 10, w) << X(5)
                << "MOEGL.SINGULARITAET")
             .str());
}

// The exchange step on pivot (p, q) with w = -A(p, q):
// A(p, q) = 1/a, A(p, j) = -A(p, j)/a, A(i, q) = A(i, q)/a and
// A(i, j) -= A(p, j) A(i, q)/a, over the whole width n.
void exchange(const MatView& A, int n, Pivot pv, double w)
{
    const int p = pv.row, q = pv.col;
    const double r = 1.0 / w;
    A(p, q) = -1.0;
    for (int j = 1; j <= n; ++j) A(p, j) *= r;
    // Column q keeps its old values until every other column is done.
    const double* cq = &A(1, q);
    const auto update = [&](double* cj, double factor) {
        for (int i = 0; i < p - 1; ++i) cj[i] += factor * cq[i];
        for (int i = p; i < n; ++i) cj[i] += factor * cq[i];
    };
    for (int j = 1; j <= n; ++j)
        if (j != q) update(&A(1, j), A(p, j));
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
    if (n <= 0) return;
    if (n > A.rows || n > A.cols) throw std::out_of_range("INVGJ: Ordnung groesser als Matrix");
    if (work.size() < 2 || work[0].size() <= static_cast<std::size_t>(n) ||
        work[1].size() <= static_cast<std::size_t>(n))
        throw std::out_of_range("INVGJ: Indexvektoren zu kurz");
    std::vector<int>& colOfRow = work[0];
    std::vector<int>& rowOfCol = work[1];
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) colOfRow[i] = rowOfCol[i] = 0;

    for (int k = 1; k <= n; ++k) {
        const Pivot pv = find_pivot(A, n, colOfRow, rowOfCol);
        colOfRow[static_cast<std::size_t>(pv.row)] = pv.col;
        rowOfCol[static_cast<std::size_t>(pv.col)] = pv.row;
        const double a = A(pv.row, pv.col);
        const double w = 0.0 - a;
        // 1/w must be finite: zero, subnormal and NaN pivots are dropped.
        const bool regular = std::fabs(a) >= std::numeric_limits<double>::min();
        if (!regular || std::fabs(w) < kSmallPivot) warn_small_pivot(warn, k, pv, w);
        if (regular)
            exchange(A, n, pv, w);
        else
            drop(A, n, pv);
    }

    // (r, c) now holds inverse element (colOfRow[r], rowOfCol[c]).
    permute(colOfRow, n, [&](int r1, int r2) { swap_rows(A, n, r1, r2); });
    permute(rowOfCol, n, [&](int c1, int c2) { swap_cols(A, n, c1, c2); });
}

void INVGJ(MatView A, int n, std::vector<std::vector<int>>& work, Report& rep)
{
    INVGJ(A, n, work, [&rep](std::string_view record) { rep.put(record); });
}

}  // namespace kamir
