// Sparse normal equations and selected cofactors against a dense reference
// built here: the normal matrix (bordered in a free network) assembled
// densely from the same observations and inverted by LU decomposition.
#include <gtest/gtest.h>

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "adjust/sparsesolution.h"
#include "core/sparsematrix.h"
#include "core/sparsenormals.h"

namespace kamir {
namespace {

using Dense = std::vector<std::vector<double>>;

struct Line {
    int from, to;  // 0: given height
    double p, l;
};
struct Block {
    std::vector<int> cols;
    std::vector<double> nb, rb;  // nb by columns
};

struct Network {
    int n = 0;  // heights + parameters
    std::vector<Line> lines;
    std::vector<Block> blocks;
    std::vector<int> datum;  // empty: connected
};

// Inverse by LU with partial pivoting, column by column.
Dense lu_inverse(Dense a)
{
    const std::size_t n = a.size();
    std::vector<std::size_t> piv(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[p][k])) p = i;
        std::swap(a[k], a[p]);
        piv[k] = p;
        for (std::size_t i = k + 1; i < n; ++i) {
            a[i][k] /= a[k][k];
            for (std::size_t j = k + 1; j < n; ++j) a[i][j] -= a[i][k] * a[k][j];
        }
    }
    Dense inv(n, std::vector<double>(n, 0.0));
    for (std::size_t c = 0; c < n; ++c) {
        std::vector<double> y(n, 0.0);
        y[c] = 1.0;
        for (std::size_t k = 0; k < n; ++k) std::swap(y[k], y[piv[k]]);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j) y[i] -= a[i][j] * y[j];
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = i + 1; j < n; ++j) y[i] -= a[i][j] * y[j];
            y[i] /= a[i][i];
        }
        for (std::size_t i = 0; i < n; ++i) inv[i][c] = y[i];
    }
    return inv;
}

// Dense normal matrix (bordered when free) and right-hand side, 0-based.
std::pair<Dense, std::vector<double>> dense_system(const Network& net)
{
    const std::size_t u = static_cast<std::size_t>(net.n) + (net.datum.empty() ? 0 : 1);
    Dense a(u, std::vector<double>(u, 0.0));
    std::vector<double> b(u, 0.0);
    for (const Line& ln : net.lines) {
        std::vector<std::pair<std::size_t, double>> row;
        if (ln.from > 0) row.emplace_back(ln.from - 1, -1.0);
        if (ln.to > 0) row.emplace_back(ln.to - 1, 1.0);
        for (auto [i, ai] : row) {
            b[i] += ai * ln.p * ln.l;
            for (auto [j, aj] : row) a[i][j] += ai * ln.p * aj;
        }
    }
    for (const Block& bl : net.blocks) {
        const std::size_t k = bl.cols.size();
        for (std::size_t r = 0; r < k; ++r) {
            b[bl.cols[r] - 1] += bl.rb[r];
            for (std::size_t c = 0; c < k; ++c) a[bl.cols[r] - 1][bl.cols[c] - 1] += bl.nb[r + c * k];
        }
    }
    for (int i : net.datum) a[i - 1][u - 1] = a[u - 1][i - 1] = 1.0;
    return {a, b};
}

SparseNormals sparse_system(const Network& net)
{
    SparseNormals ne(net.n);
    for (const Line& ln : net.lines) ne.add_line(ln.from, ln.to, ln.p, ln.l);
    for (const Block& bl : net.blocks) ne.add_block(bl.cols, bl.nb, bl.rb);
    return ne;
}

// h points: a chain with random extra lines; connected: given heights at
// both ends of the chain; params > 0: one GPS-like block over `gps`
// points and the parameters (B'B of a random B, so positive definite).
Network make_network(int h, bool connected, int params, int gps, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uni(0.5, 2.0), obs(-3.0, 3.0);
    std::uniform_int_distribution<int> pick(1, h);
    Network net;
    net.n = h + params;
    for (int i = 1; i < h; ++i) net.lines.push_back({i, i + 1, uni(rng), obs(rng)});
    for (int k = 0; k < h / 2; ++k) {
        const int i = pick(rng), j = pick(rng);
        if (i != j) net.lines.push_back({i, j, uni(rng), obs(rng)});
    }
    if (connected) {
        net.lines.push_back({0, 1, uni(rng), obs(rng)});
        net.lines.push_back({h, 0, uni(rng), obs(rng)});
    } else {
        for (int i = 1; i <= h; i += 3) net.datum.push_back(i);
    }
    if (params > 0) {
        Block bl;
        for (int k = 0; k < gps; ++k) bl.cols.push_back(1 + (k * 7) % h);
        for (int a = 1; a <= params; ++a) bl.cols.push_back(h + a);
        const std::size_t k = bl.cols.size(), rows = 2 * k;
        std::vector<double> bm(rows * k);
        for (double& v : bm) v = obs(rng);
        bl.nb.assign(k * k, 0.0);
        for (std::size_t r = 0; r < k; ++r)
            for (std::size_t c = 0; c < k; ++c)
                for (std::size_t t = 0; t < rows; ++t) bl.nb[r + c * k] += bm[t + r * rows] * bm[t + c * rows];
        for (std::size_t r = 0; r < k; ++r) bl.rb.push_back(obs(rng));
        net.blocks.push_back(bl);
    }
    return net;
}

// Tolerance 1e-10 relative to the element or to the geometric mean of its
// diagonal elements (border: 1), whichever is larger.
void expect_close(double got, double ref, double scale, const std::string& what)
{
    EXPECT_NEAR(got, ref, 1e-10 * std::max(std::abs(ref), scale)) << what;
}

struct Case {
    const char* what;
    Network net;
};

TEST(SparseSolution, EqualsDenseBorderedInverseAndSolution)
{
    Network subset = make_network(25, false, 0, 0, 3);
    subset.datum = {4};  // a single datum point: its cofactors vanish
    const Case cases[] = {
        {"connected", make_network(40, true, 0, 0, 1)},
        {"free, every third point a datum point", make_network(40, false, 0, 0, 2)},
        {"free, one datum point", subset},
        {"connected with a GPS block and 3 parameters", make_network(30, true, 3, 8, 4)},
        {"free with a GPS block and 1 parameter", make_network(30, false, 1, 6, 5)},
    };
    int solved = 0;  // elements off the selected set, answered by solves
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [a, b] = dense_system(c.net);
        const Dense ref = lu_inverse(a);
        const int u = static_cast<int>(a.size());
        std::vector<std::string> warnings;
        const SparseSolution sol(sparse_system(c.net), c.net.datum,
                                 [&](int i, double p) { warnings.push_back(std::to_string(i) + " " + std::to_string(p)); });
        ASSERT_TRUE(sol.positive_definite());
        EXPECT_TRUE(warnings.empty());
        ASSERT_EQ(sol.order(), u);
        auto scale = [&](int i) { return i <= c.net.n ? std::sqrt(std::max(std::abs(ref[i - 1][i - 1]), 1e-6)) : 1.0; };

        // Every element, whether selected or solved; the selected set holds
        // the diagonal and both ends of every line.
        for (int i = 1; i <= u; ++i)
            for (int j = 1; j <= u; ++j, solved += !sol.selected(i, j))
                expect_close(sol.Q(i, j), ref[i - 1][j - 1], scale(i) * scale(j),
                             "Q(" + std::to_string(i) + "," + std::to_string(j) + ")");
        // Every nonzero of N lies on the factor's pattern: line ends and
        // whole GPS blocks are read without a solve.
        for (const Block& bl : c.net.blocks)
            for (int i : bl.cols)
                for (int j : bl.cols) EXPECT_TRUE(sol.selected(i, j));
        EXPECT_EQ(estimate_sparse(sparse_system(c.net), c.net.datum).factor_nonzeros, sol.factor_nonzeros());
        for (const Line& ln : c.net.lines) {
            if (ln.from > 0 && ln.to > 0) {
                EXPECT_TRUE(sol.selected(ln.from, ln.from));
                EXPECT_TRUE(sol.selected(ln.from, ln.to));
            }
        }

        // Solution vector: B^-1 [b; 0].
        for (int i = 1; i <= u; ++i) {
            double xi = 0.0;
            for (int j = 1; j <= u; ++j) xi += ref[i - 1][j - 1] * b[j - 1];
            expect_close(sol.x(i), xi, 1e-3, "x(" + std::to_string(i) + ")");
        }

        // Rows and quadratic forms, over the heights and over everything.
        std::vector<double> out, x(static_cast<std::size_t>(u) + 1, 0.0);
        for (int i = 1; i <= u; ++i) x[i] = std::sin(1.7 * i);
        for (int n : {10, u}) {
            double qf = 0.0;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) qf += x[i] * ref[i - 1][j - 1] * x[j];
            expect_close(sol.quad(x, n), qf, 1e-3, "quad over " + std::to_string(n));
            sol.row(2, n, out);
            ASSERT_EQ(out.size(), static_cast<std::size_t>(n) + 1);
            for (int j = 1; j <= n; ++j) expect_close(out[j], ref[1][j - 1], scale(2) * scale(j), "row 2");
        }
        // Sparse x: a height difference between two distant points.
        const double dq = ref[0][0] + ref[19][19] - 2.0 * ref[0][19];
        expect_close(sol.quad({1, 20}, {1.0, -1.0}), dq, scale(1) * scale(20), "quad of a difference");
    }
    EXPECT_GT(solved, 100);
}

// An element off the factor's pattern comes from the solve of its column
// run along two paths of the elimination tree only; it must keep every
// bit of the whole solve that row() makes.
TEST(SparseSolution, ElementsOffThePatternHaveTheBitsOfTheWholeSolve)
{
    const Case cases[] = {
        {"connected chain with extra lines", make_network(60, true, 0, 0, 11)},
        {"connected with a GPS block and 2 parameters", make_network(50, true, 2, 9, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SparseSolution sol(sparse_system(c.net), c.net.datum, nullptr);
        ASSERT_TRUE(sol.positive_definite());
        const int u = sol.order();
        int off = 0;
        std::vector<double> column;
        for (int j = 1; j <= u; ++j) {
            sol.row(j, u, column);  // Q is symmetric: row j by the whole solve of column j
            for (int i = 1; i <= u; ++i) {
                if (sol.selected(i, j)) continue;
                ++off;
                EXPECT_EQ(sol.Q(i, j), column[static_cast<std::size_t>(i)]) << i << "," << j;
            }
        }
        EXPECT_GT(off, u * u / 4);
    }
}

// Many elements at once (the point pairs' mixed cofactors) come from the
// columns of L^-1 formed once along the elimination tree. Every element,
// selected or not, border included, asked in one batch with repeats and
// both orders of a pair, against the dense inverse; and an element must
// not depend on the other pairs asked with it.
TEST(SparseSolution, ElementsOfManyPairsEqualDenseInverse)
{
    const Case cases[] = {
        {"connected chain with extra lines", make_network(60, true, 0, 0, 21)},
        {"free, every third point a datum point", make_network(45, false, 0, 0, 22)},
        {"connected with a GPS block and 2 parameters", make_network(50, true, 2, 9, 23)},
        {"free with a GPS block and 1 parameter", make_network(30, false, 1, 6, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [a, b] = dense_system(c.net);
        const Dense ref = lu_inverse(a);
        const SparseSolution sol(sparse_system(c.net), c.net.datum, nullptr);
        ASSERT_TRUE(sol.positive_definite());
        const int u = sol.order();
        auto scale = [&](int i) { return i <= c.net.n ? std::sqrt(std::max(std::abs(ref[i - 1][i - 1]), 1e-6)) : 1.0; };
        std::vector<std::pair<int, int>> ij;
        for (int i = 1; i <= u; ++i)
            for (int j = 1; j <= u; ++j) ij.emplace_back(i, j);
        ij.emplace_back(u / 2, 1);  // a repeat
        std::vector<double> all;
        sol.elements(ij, all);
        ASSERT_EQ(all.size(), ij.size());
        int off = 0;
        for (std::size_t k = 0; k < ij.size(); ++k) {
            const auto [i, j] = ij[k];
            off += !sol.selected(i, j);
            expect_close(all[k], ref[i - 1][j - 1], scale(i) * scale(j),
                         "Q(" + std::to_string(i) + "," + std::to_string(j) + ")");
        }
        EXPECT_GT(off, u * u / 4);
        EXPECT_EQ(all.back(), all[static_cast<std::size_t>((u / 2 - 1) * u)]);
        // Pairs of distant unknowns alone, and one of them alone: the same bits.
        const std::vector<std::pair<int, int>> few = {{1, u - 1}, {u - 1, 2}, {3, u / 2}};
        std::vector<double> some, one;
        sol.elements(few, some);
        for (std::size_t k = 0; k < few.size(); ++k) {
            sol.elements({few[k]}, one);
            ASSERT_EQ(one.size(), 1u);
            const auto [i, j] = few[k];
            EXPECT_EQ(one[0], some[k]) << i << "," << j;
            EXPECT_EQ(some[k], all[static_cast<std::size_t>((i - 1) * u + (j - 1))]) << i << "," << j;
        }
    }
}

// The size estimate keeps its ordering for the factorisation, which then
// skips its own: every cofactor and unknown keeps its bits. A contribution
// added after the estimate drops the kept ordering.
TEST(SparseSolution, OrderingKeptFromTheEstimateGivesTheSameBits)
{
    const Case cases[] = {
        {"connected with a GPS block and 3 parameters", make_network(30, true, 3, 8, 4)},
        {"free with a GPS block and 1 parameter", make_network(30, false, 1, 6, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SparseNormals plain = sparse_system(c.net), estimated = sparse_system(c.net);
        const int anchor = c.net.datum.empty() ? -1 : c.net.datum.front() - 1;
        ASSERT_TRUE(estimated.kept_ordering(anchor).empty());
        estimate_sparse(estimated, c.net.datum);
        ASSERT_EQ(estimated.kept_ordering(anchor).size(), static_cast<std::size_t>(estimated.order()));
        EXPECT_TRUE(estimated.kept_ordering(anchor + 1).empty());  // another datum anchor
        const SparseSolution own(plain, c.net.datum, nullptr), kept(estimated, c.net.datum, nullptr);
        ASSERT_TRUE(own.positive_definite() && kept.positive_definite());
        for (int i = 1; i <= own.order(); ++i) {
            EXPECT_EQ(kept.x(i), own.x(i)) << i;
            for (int j = 1; j <= own.order(); ++j) EXPECT_EQ(kept.Q(i, j), own.Q(i, j)) << i << "," << j;
        }
    }
    SparseNormals grown = sparse_system(make_network(10, true, 0, 0, 1));
    estimate_sparse(grown, {});
    grown.add_line(1, 2, 1.0, 0.0);
    EXPECT_TRUE(grown.kept_ordering(-1).empty());
}

// A grid of side x side points, lines to the right and down (and with
// `diagonals` to both lower neighbours on the diagonals), given heights at
// two corners: the factor's columns near the root are dense, and many run
// in supernodes whose rows are not consecutive numbers.
Network make_grid(int side, unsigned seed, bool diagonals = false)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uni(0.5, 2.0), obs(-3.0, 3.0);
    Network net;
    net.n = side * side;
    for (int k = 1; k <= net.n; ++k) {
        const bool right = k % side != 0, left = k % side != 1, down = k + side <= net.n;
        if (right) net.lines.push_back({k, k + 1, uni(rng), obs(rng)});
        if (down) net.lines.push_back({k, k + side, uni(rng), obs(rng)});
        if (diagonals && down && right) net.lines.push_back({k, k + side + 1, uni(rng), obs(rng)});
        if (diagonals && down && left) net.lines.push_back({k, k + side - 1, uni(rng), obs(rng)});
    }
    net.lines.push_back({0, 1, uni(rng), obs(rng)});
    net.lines.push_back({net.n, 0, uni(rng), obs(rng)});
    return net;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The factorisation and the selected inversion take shortcuts through the
// dense part of the factor (consecutive rows as contiguous loops, several
// rows of a column at once) and through its supernodes (columns updating
// together, partners found once per supernode); every bit must stay that
// of the plain algorithms: Eigen's own LDL' and Takahashi's recurrences
// run literally here, each sum taking its terms in the order of the
// column's rows.
TEST(SparseSolution, FactorAndSelectedInverseKeepTheBitsOfThePlainAlgorithms)
{
    const Case cases[] = {
        {"connected grid 24 x 24", make_grid(24, 31)},
        {"connected grid 22 x 22 with diagonals", make_grid(22, 34, true)},
        {"connected chain with many extra lines", make_network(300, true, 0, 0, 32)},
        {"connected with a GPS block and 2 parameters", make_network(120, true, 2, 20, 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SparseNormals ne = sparse_system(c.net);
        const SparseSolution sol(ne, {}, nullptr);
        ASSERT_TRUE(sol.positive_definite());
        const sparse::SpMat lower = sparse::lower_matrix(ne, -1, 1.0);
        const Eigen::SimplicialLDLT<sparse::SpMat, Eigen::Lower, Eigen::AMDOrdering<int>> ref(lower);
        ASSERT_EQ(ref.info(), Eigen::Success);
        const sparse::SpMat& l = ref.matrixL().nestedExpression();
        const int n = ne.order();
        ASSERT_EQ(sol.factor_nonzeros(), l.nonZeros());

        // The unknowns by Eigen's solve with its own factor.
        Eigen::VectorXd b(n);
        for (int i = 0; i < n; ++i) b(i) = ne.rhs()[static_cast<std::size_t>(i)];
        const Eigen::VectorXd x = ref.solve(b);
        for (int i = 0; i < n; ++i) EXPECT_EQ(bits(sol.x(i + 1)), bits(x(i))) << "x(" << i + 1 << ")";

        // Z = (P N P')^-1 on the pattern of L, column by column from the last.
        const int* lp = l.outerIndexPtr();
        const int* li = l.innerIndexPtr();
        const double* lx = l.valuePtr();
        auto position = [&](int r, int col) {  // of L(r, col), r > col
            const int* it = std::lower_bound(li + lp[col], li + lp[col + 1], r);
            return it != li + lp[col + 1] && *it == r ? it - li : std::ptrdiff_t{-1};
        };
        std::vector<double> zx(static_cast<std::size_t>(l.nonZeros())), zd(static_cast<std::size_t>(n));
        auto z = [&](int r, int col) {
            if (r == col) return zd[static_cast<std::size_t>(r)];
            const std::ptrdiff_t k = position(std::max(r, col), std::min(r, col));
            EXPECT_GE(k, 0) << "off the pattern";
            return k < 0 ? 0.0 : zx[static_cast<std::size_t>(k)];
        };
        for (int j = n - 1; j >= 0; --j) {
            for (int q = lp[j]; q < lp[j + 1]; ++q) {
                double sum = 0.0;
                for (int t = lp[j]; t < lp[j + 1]; ++t) sum += z(li[q], li[t]) * lx[t];
                zx[static_cast<std::size_t>(q)] = -sum;
            }
            double diag = 1.0 / ref.vectorD()(j);
            for (int q = lp[j]; q < lp[j + 1]; ++q) diag -= lx[q] * zx[static_cast<std::size_t>(q)];
            zd[static_cast<std::size_t>(j)] = diag;
        }
        const auto& perm = ref.permutationP().indices();
        int compared = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (!sol.selected(i + 1, j + 1)) continue;
                ++compared;
                EXPECT_EQ(bits(sol.Q(i + 1, j + 1)), bits(z(perm(i), perm(j)))) << "Q(" << i + 1 << "," << j + 1 << ")";
            }
        EXPECT_EQ(compared, n + 2 * l.nonZeros());
    }
}

// The minimum degree ordering is found from the symmetric expansion of
// the lower triangle directly; Eigen's ordering of a plain matrix forms
// A + A' first. Both must give the same permutation.
TEST(SparseNormals, FillOrderingEqualsTheOrderingOfTheFullMatrix)
{
    const Case cases[] = {
        {"connected grid 30 x 30", make_grid(30, 41)},
        {"connected chain with many extra lines", make_network(400, true, 0, 0, 42)},
        {"free with a GPS block and 3 parameters", make_network(200, false, 3, 25, 43)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SparseNormals ne = sparse_system(c.net);
        const int anchor = c.net.datum.empty() ? -1 : c.net.datum.front() - 1;
        const sparse::SpMat lower = sparse::lower_matrix(ne, anchor, 1.0);
        const sparse::SpMat full = lower.selfadjointView<Eigen::Lower>();
        sparse::Perm expected;
        Eigen::AMDOrdering<int>()(full, expected);
        const sparse::Perm got = sparse::fill_ordering(lower, FillOrdering::minimum_degree);
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(std::equal(got.indices().data(), got.indices().data() + got.size(), expected.indices().data()));
    }
}

// Nested dissection orders the same system differently: the same
// cofactors within rounding, and the estimate counts its factor.
TEST(SparseSolution, NestedDissectionGivesTheSameCofactorsWithinRounding)
{
    if (!nested_dissection_available()) GTEST_SKIP() << "no nested dissection in this build";
    const Case cases[] = {
        {"connected grid 12 x 12", make_grid(12, 41)},
        {"free with a GPS block and 1 parameter", make_network(60, false, 1, 6, 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [a, b] = dense_system(c.net);
        const Dense ref = lu_inverse(a);
        SparseNormals ne = sparse_system(c.net);
        ne.set_fill_ordering(FillOrdering::nested_dissection);
        const SparseEstimate est = estimate_sparse(ne, c.net.datum);
        const SparseSolution sol(ne, c.net.datum, nullptr);
        ASSERT_TRUE(sol.positive_definite());
        EXPECT_EQ(est.factor_nonzeros, sol.factor_nonzeros());
        const int u = sol.order();
        auto scale = [&](int i) { return i <= c.net.n ? std::sqrt(std::max(std::abs(ref[i - 1][i - 1]), 1e-6)) : 1.0; };
        for (int i = 1; i <= u; ++i)
            for (int j = 1; j <= u; ++j)
                expect_close(sol.Q(i, j), ref[i - 1][j - 1], scale(i) * scale(j),
                             "Q(" + std::to_string(i) + "," + std::to_string(j) + ")");
    }
}

TEST(SparseSolution, StreamedHeightBlocksEqualDenseInverse)
{
    const Network net = make_network(23, false, 2, 5, 7);
    const int h = 23;
    const Dense ref = lu_inverse(dense_system(net).first);
    const SparseSolution sol(sparse_system(net), net.datum, nullptr);
    ASSERT_TRUE(sol.positive_definite());
    std::vector<int> seen(h + 1, 0);
    int next = 1;
    sol.stream_columns(h, 5, [&](int first, int count, int rows, const double* v) {
        EXPECT_EQ(first, next);
        EXPECT_LE(count, 5);
        EXPECT_EQ(rows, h);
        ASSERT_NE(v, nullptr);
        next = first + count;
        for (int c = 0; c < count; ++c) {
            ++seen[first + c];
            for (int i = 0; i < rows; ++i)
                EXPECT_NEAR(v[i + c * rows], ref[i][first + c - 1], 1e-10 * std::sqrt(ref[i][i] * ref[first + c - 1][first + c - 1]));
        }
    });
    EXPECT_EQ(next, h + 1);
    EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end(), [](int s) { return s == 1; }));
}

TEST(SparseSolution, StreamedHeightsAreExactlySymmetricWhateverTheBlock)
{
    // A free network with further unknowns: every block size gives the same
    // bits, and each pair (i, j) is the same number both ways.
    const Network net = make_network(40, false, 2, 5, 11);
    const int h = 37;  // fewer heights than unknowns
    const SparseSolution sol(sparse_system(net), net.datum, nullptr);
    ASSERT_TRUE(sol.positive_definite());
    const auto streamed = [&](int block) {
        std::vector<double> q(static_cast<std::size_t>(h * h));
        sol.stream_columns(h, block, [&](int first, int count, int rows, const double* v) {
            std::copy_n(v, rows * count, q.begin() + (first - 1) * h);
        });
        return q;
    };
    const std::vector<double> single = streamed(1);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < i; ++j) EXPECT_EQ(single[i * h + j], single[j * h + i]) << i << "," << j;
    for (const int block : {2, 5, 16, 36, 37, 64}) {
        const std::vector<double> q = streamed(block);
        for (std::size_t k = 0; k < q.size(); ++k) ASSERT_EQ(q[k], single[k]) << "block " << block << ", entry " << k;
    }
}

// The blocked solves run a block's unit vectors side by side (in vectors
// as wide as the processor has); each streamed pair must keep every bit of
// Eigen's solve of its earlier column, as row() makes it, with or without
// the elements above the diagonal.
TEST(SparseSolution, StreamedColumnsHaveTheBitsOfTheWholeSolves)
{
    const Network net = make_network(70, false, 2, 5, 13);
    const int h = 66;  // fewer heights than unknowns
    const SparseSolution sol(sparse_system(net), net.datum, nullptr);
    ASSERT_TRUE(sol.positive_definite());
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(h) + 1);
    for (int j = 1; j <= h; ++j) sol.row(j, h, rows[static_cast<std::size_t>(j)]);
    const auto whole = [&](int i, int j) { return rows[static_cast<std::size_t>(std::min(i, j))][static_cast<std::size_t>(std::max(i, j))]; };
    for (const int block : {1, 7, 64})
        for (const bool upper : {true, false}) {
            SCOPED_TRACE("block " + std::to_string(block) + (upper ? ", whole columns" : ", from the diagonal"));
            int checked = 0;
            sol.stream_columns(
                h, block,
                [&](int first, int count, int rows_in_column, const double* v) {
                    for (int c = 0; c < count; ++c) {
                        const int j = first + c;
                        for (int i = upper ? 1 : j; i <= rows_in_column; ++i, ++checked)
                            ASSERT_EQ(v[(i - 1) + c * rows_in_column], whole(i, j)) << i << "," << j;
                    }
                },
                upper);
            EXPECT_EQ(checked, upper ? h * h : h * (h + 1) / 2);
        }
}

TEST(SparseSolution, SmallPivotIsReported)
{
    // Points 6 and 7 are tied together strongly but to the chain 1..5 only
    // through a line of weight 1e-12: the second pivot of the pair is about
    // 1e-12 times its diagonal element, whichever is eliminated first.
    Network net;
    net.n = 7;
    net.lines = {{0, 1, 1, 0}, {1, 2, 1, 0}, {2, 3, 1, 0}, {3, 4, 1, 0}, {4, 5, 1, 0}, {6, 7, 1, 0}, {5, 6, 1e-12, 0}};
    std::vector<std::pair<int, double>> warnings;
    const SparseSolution sol(sparse_system(net), {}, [&](int i, double p) { warnings.emplace_back(i, p); });
    EXPECT_TRUE(sol.positive_definite());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].first == 6 || warnings[0].first == 7);
    EXPECT_NEAR(warnings[0].second, 1e-12, 1e-14);
}

TEST(SparseSolution, NotPositiveDefiniteIsReported)
{
    const std::vector<std::pair<const char*, Network>> cases = {
        {"point in no observation", Network{4, {{0, 1, 1, 0}, {1, 2, 1, 0}, {2, 3, 1, 0}}, {}, {}}},
        {"levelled pair without a given height", Network{4, {{0, 1, 1, 0}, {1, 2, 1, 0}, {3, 4, 1, 0}}, {}, {}}},
        {"free network, datum in one of two parts", Network{4, {{1, 2, 1, 0}, {3, 4, 1, 0}}, {}, {1, 2}}},
        {"negative weight", Network{2, {{0, 1, 1, 0}, {1, 2, -1, 0}}, {}, {}}},
    };
    for (const auto& [what, net] : cases) {
        int warned = 0;
        const SparseSolution sol(sparse_system(net), net.datum, [&](int, double) { ++warned; });
        EXPECT_FALSE(sol.positive_definite()) << what;
        EXPECT_EQ(warned, 0) << what;
        EXPECT_THROW((void)sol.Q(1, 1), std::logic_error) << what;
    }
}

TEST(SparseNormals, AssemblyAndEstimate)
{
    // Chain 1..n with a given height at 1: N is tridiagonal, 2n - 1
    // nonzeros in its lower triangle, and its factor has no fill.
    const int n = 500;
    SparseNormals chain(n);
    chain.add_line(0, 1, 2.0, 0.5);
    for (int i = 1; i < n; ++i) chain.add_line(i, i + 1, 1.0, 0.25);
    EXPECT_DOUBLE_EQ(chain.element(1, 1), 3.0);
    EXPECT_DOUBLE_EQ(chain.element(2, 1), -1.0);
    EXPECT_DOUBLE_EQ(chain.element(1, 3), 0.0);
    EXPECT_DOUBLE_EQ(chain.rhs()[0], 2.0 * 0.5 - 0.25);
    EXPECT_DOUBLE_EQ(chain.rhs()[n - 1], 0.25);
    const SparseEstimate e = estimate_sparse(chain, {});
    EXPECT_EQ(e.matrix_nonzeros, 2 * n - 1);
    EXPECT_EQ(e.factor_nonzeros, n - 1);
    const SparseSolution sol(chain, {}, nullptr);
    EXPECT_EQ(sol.factor_nonzeros(), e.factor_nonzeros);
    // Q(n, n) of a chain from a given height: the sum of the line variances.
    EXPECT_NEAR(sol.Q(n, n), 0.5 + (n - 1), 1e-9 * n);

    // A block with an unknown twice sums all its pairs; 0 skips a column.
    SparseNormals blk(3);
    blk.add_block({2, 2, 0, 1}, {1, 2, 9, 3, 2, 4, 9, 5, 9, 9, 9, 9, 3, 5, 9, 6}, {1, 1, 9, 2});
    EXPECT_DOUBLE_EQ(blk.element(2, 2), 1 + 2 + 2 + 4);
    EXPECT_DOUBLE_EQ(blk.element(1, 2), 3 + 5);
    EXPECT_DOUBLE_EQ(blk.element(1, 1), 6);
    EXPECT_DOUBLE_EQ(blk.rhs()[1], 2);
    EXPECT_DOUBLE_EQ(blk.rhs()[0], 2);
    EXPECT_DOUBLE_EQ(blk.element(3, 3), 0);

    // The estimate of a free network counts the same factor as the solver.
    SparseNormals ring(60);
    for (int i = 1; i <= 60; ++i) ring.add_line(i, i % 60 + 1, 1.0, 0.0);
    const std::vector<int> datum = {1, 20, 40};
    const SparseSolution free_sol(ring, datum, nullptr);
    ASSERT_TRUE(free_sol.positive_definite());
    EXPECT_EQ(estimate_sparse(ring, datum).factor_nonzeros, free_sol.factor_nonzeros());
}

// The assembled lower triangle against a dense sum of the contributions
// in the order they were added (the anchor's weight last); every stored
// position kept, zero sums included, rows ascending in each column.
TEST(SparseNormals, LowerMatrixSumsTheContributionsInTheirOrder)
{
    const int n = 40;
    SparseNormals ne(n);
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> point(0, n);
    std::uniform_real_distribution<double> weight(0.1, 3.0);
    for (int k = 0; k < 400; ++k) ne.add_line(point(gen), point(gen), weight(gen), 0.0);
    ne.add_block({3, 5}, {1.0, -1.0, -1.0, 1.0}, {0.0, 0.0});
    ne.add_block({5, 3}, {-1.0, 1.0, 1.0, -1.0}, {0.0, 0.0});  // cancels the block above
    std::vector<double> dense(static_cast<std::size_t>(n * n), 0.0);
    std::vector<bool> stored(dense.size(), false);
    for (const auto& e : ne.entries()) {
        const auto at = static_cast<std::size_t>(e.row + e.col * n);
        dense[at] += e.value;
        stored[at] = true;
    }
    for (const int anchor : {-1, 7}) {
        const double w = 2.5;
        const sparse::SpMat m = sparse::lower_matrix(ne, anchor, w);
        ASSERT_TRUE(m.isCompressed());
        std::size_t count = 0;
        for (int c = 0; c < n; ++c) {
            Eigen::Index previous = -1;
            for (sparse::SpMat::InnerIterator it(m, c); it; ++it, ++count) {
                const auto at = static_cast<std::size_t>(it.row() + c * n);
                const double expected = dense[at] + (it.row() == anchor && c == anchor ? w : 0.0);
                EXPECT_EQ(it.value(), expected) << it.row() << ' ' << c;
                EXPECT_GT(it.row(), previous);
                EXPECT_TRUE(stored[at] || (it.row() == anchor && c == anchor));
                previous = it.row();
            }
        }
        EXPECT_EQ(count, static_cast<std::size_t>(std::count(stored.begin(), stored.end(), true)) +
                             (anchor >= 0 && !stored[static_cast<std::size_t>(anchor * (n + 1))]));
    }
    const auto same = [](const sparse::SpMat& a, const sparse::SpMat& b) {
        return a.nonZeros() == b.nonZeros() && sparse::SpMat(a - b).norm() == 0.0;
    };
    // The matrix the estimate keeps serves the next request for the same
    // matrix, and no other.
    const sparse::SpMat fresh = sparse::lower_matrix(ne, -1, 1.0);
    (void)estimate_sparse(ne, {});
    EXPECT_TRUE(same(sparse::lower_matrix(ne, -1, 1.0), fresh));
    (void)estimate_sparse(ne, {});
    ne.add_line(1, 2, 1.0, 0.0);
    const sparse::SpMat grown = sparse::lower_matrix(ne, -1, 1.0);
    EXPECT_EQ(grown.coeff(1, 0), fresh.coeff(1, 0) - 1.0);
    (void)estimate_sparse(ne, {});
    EXPECT_EQ(sparse::lower_matrix(ne, 0, 1.0).coeff(0, 0), grown.coeff(0, 0) + 1.0);
    // A copy of the equations assembles its own and leaves the kept one.
    (void)estimate_sparse(ne, {});
    SparseNormals copy = ne;
    copy.add_line(3, 4, 1.0, 0.0);
    EXPECT_EQ(sparse::lower_matrix(copy, -1, 1.0).coeff(3, 2), grown.coeff(3, 2) - 1.0);
    EXPECT_TRUE(same(sparse::lower_matrix(ne, -1, 1.0), grown));
}

}  // namespace
}  // namespace kamir
