// Inversion, datum border, determination check and the accuracy figures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "adjust/invgj.h"
#include "adjust/solution.h"
#include "kamir/kamir.h"
#include "support.h"

namespace kamir {
namespace {

using Records = std::vector<std::string>;

std::vector<std::vector<int>> index_vectors(int n)
{
    return std::vector<std::vector<int>>(6, std::vector<int>(static_cast<std::size_t>(n) + 1, 0));
}

Records invert(Matrix& a, int n)
{
    Records warnings;
    auto work = index_vectors(n);
    INVGJ(a.view(), n, work, [&](std::string_view r) { warnings.emplace_back(r); });
    return warnings;
}

std::string pivot_warning(int step, int row, int col, const std::string& g20)
{
    return "     INVERSIONSSCHRITT " + io::fmt_i(3, step) + "     PIVOTELEMENT " + io::fmt_i(3, row) +
           "," + io::fmt_i(3, col) + "     " + g20 + "     MOEGL.SINGULARITAET";
}

struct PivotCase {
    const char* what;
    std::vector<std::vector<double>> a;
    Records warnings;
    std::vector<std::vector<double>> inverse;
};

TEST(Invgj, PivotOrderAndWarningRecords)
{
    const std::string tiny = "   -0.1000000000E-10";  // w = -1e-11 in G20.10
    const PivotCase cases[] = {
        {"scaled identity: ties go down the diagonal in order",
         {{1e-11, 0, 0}, {0, 1e-11, 0}, {0, 0, 1e-11}},
         {pivot_warning(1, 1, 1, tiny), pivot_warning(2, 2, 2, tiny), pivot_warning(3, 3, 3, tiny)},
         {{1e11, 0, 0}, {0, 1e11, 0}, {0, 0, 1e11}}},
        {"equal off-diagonal values: the first of the row-by-row scan",
         {{0, 1e-11}, {1e-11, 0}},
         {pivot_warning(1, 1, 2, tiny), pivot_warning(2, 2, 1, tiny)},
         {{0, 1e11}, {1e11, 0}}},
        {"one pivot of 5e-11 in the last step",
         {{3, 0, 0}, {0, 5e-11, 0}, {0, 0, 2}},
         {"     INVERSIONSSCHRITT   3     PIVOTELEMENT   2,  2        -0.5000000000E-10     "
          "MOEGL.SINGULARITAET"},
         {{1.0 / 3, 0, 0}, {0, 2e10, 0}, {0, 0, 0.5}}},
        {"identity: no warning", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    };
    for (const PivotCase& c : cases) {
        const int n = static_cast<int>(c.a.size());
        Matrix a(n + 2, n + 1);  // larger than the block: the rest stays
        a(n + 2, n + 1) = 42.0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) a(i, j) = c.a[i - 1][j - 1];
        EXPECT_EQ(invert(a, n), c.warnings) << c.what;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const double want = c.inverse[i - 1][j - 1];
                EXPECT_NEAR(a(i, j), want, 1e-15 * std::fabs(want)) << c.what << " (" << i << "," << j << ")";
            }
        EXPECT_EQ(a(n + 2, n + 1), 42.0) << c.what;
    }
}

// x from A x = b by Cholesky, written here independently of INVGJ.
std::vector<double> cholesky_solve(const std::vector<std::vector<double>>& a, std::vector<double> b)
{
    const std::size_t n = a.size();
    std::vector<std::vector<double>> l(n, std::vector<double>(n, 0.0));
    for (std::size_t j = 0; j < n; ++j) {
        double d = a[j][j];
        for (std::size_t k = 0; k < j; ++k) d -= l[j][k] * l[j][k];
        l[j][j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = a[i][j];
            for (std::size_t k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
            l[i][j] = s / l[j][j];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k) b[i] -= l[i][k] * b[k];
        b[i] /= l[i][i];
    }
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = i + 1; k < n; ++k) b[i] -= l[k][i] * b[k];
        b[i] /= l[i][i];
    }
    return b;
}

TEST(Invgj, RandomSpdMatricesMatchAnIndependentSolve)
{
    std::mt19937 gen(20080401);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 2, 5, 12, 30}) {
        // A = B B' + n I: symmetric positive definite.
        std::vector<std::vector<double>> b(n, std::vector<double>(n)), a(n, std::vector<double>(n));
        for (auto& row : b)
            for (double& v : row) v = u(gen);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = (i == j) ? n : 0.0;
                for (int k = 0; k < n; ++k) s += b[i][k] * b[j][k];
                a[i][j] = s;
            }
        Matrix m(n + 3, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m(i, j) = a[i - 1][j - 1];
        EXPECT_TRUE(invert(m, n).empty());
        for (int j = 0; j < n; ++j) {
            std::vector<double> e(n, 0.0);
            e[j] = 1.0;
            const std::vector<double> col = cholesky_solve(a, e);
            for (int i = 0; i < n; ++i) {
                ASSERT_NEAR(m(i + 1, j + 1), col[i], 1e-12) << "n " << n;
                double r = 0.0;  // (A A^-1)(i, j)
                for (int k = 0; k < n; ++k) r += a[i][k] * m(k + 1, j + 1);
                ASSERT_NEAR(r, i == j ? 1.0 : 0.0, 1e-12);
            }
        }
    }
}

TEST(Invgj, GeneralMatricesWithOffDiagonalPivots)
{
    // Unsymmetric matrices make the pivots leave the diagonal, so the final
    // interchange of rows and columns is exercised.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    for (int n : {2, 3, 7, 20}) {
        Matrix a(n, n);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) a(i, j) = u(gen);
        Matrix inv = a;
        EXPECT_TRUE(invert(inv, n).empty());
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                double r = 0.0;
                for (int k = 1; k <= n; ++k) r += a(i, k) * inv(k, j);
                ASSERT_NEAR(r, i == j ? 1.0 : 0.0, 1e-11) << "n " << n << " (" << i << "," << j << ")";
            }
    }
}

TEST(Invgj, ZeroPivotsWarnAndGiveAFiniteGeneralisedInverse)
{
    // [[1, 1], [1, 1]]: step 2 meets an exact zero. The regular part is
    // inverted, the rest set to zero: G = [[1, 0], [0, 0]], and A G A = A.
    Matrix a(2, 2);
    a(1, 1) = a(1, 2) = a(2, 1) = a(2, 2) = 1.0;
    const std::string zero = "     0.000000000    ";
    EXPECT_EQ(invert(a, 2), Records{pivot_warning(2, 2, 2, zero)});
    EXPECT_EQ(a(1, 1), 1.0);
    EXPECT_EQ(a(1, 2), 0.0);
    EXPECT_EQ(a(2, 1), 0.0);
    EXPECT_EQ(a(2, 2), 0.0);

    // A subnormal pivot has no finite reciprocal: dropped like a zero.
    Matrix sub(2, 2);
    sub(1, 1) = 1.0;
    sub(2, 2) = 1e-310;
    EXPECT_EQ(invert(sub, 2).size(), 1u);
    EXPECT_EQ(sub(1, 1), 1.0);
    EXPECT_EQ(sub(2, 2), 0.0);

    // No non-zero candidate at all: every step warns, nothing is inf or NaN.
    Matrix z(3, 3);
    EXPECT_EQ(invert(z, 3).size(), 3u);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(z(i, j), 0.0);
}

// A small network: levelled height differences entered into the normal
// equations as the levelling step does (weight p, misclosure l).
struct Network {
    static constexpr int kNumax = 16;
    std::istringstream keys;
    std::ostringstream screen;
    Console con{keys, screen};
    Channels ch{con};
    test::ScratchDir dir;
    RunState rs;
    PointTable pts;
    NormalEquations ne;
    SolveOutcome outcome;          // after solve()
    std::unique_ptr<Solution> sol;  // the outcome's solution

    Network(int points, int inetz, int nhier = 0)
    {
        rs.net.card.IHOEH = points;
        rs.net.cls.INETZ = inetz;
        rs.net.cls.NHIER = nhier;
        pts.NAMEH.assign(kNumax + 1, std::string(11, ' '));
        pts.IPTYP.assign(kNumax + 1, 0);
        pts.H0.assign(kNumax + 1, 0.0);
        for (int i = 1; i <= points; ++i) pts.NAMEH[static_cast<std::size_t>(i)] = io::fit("P" + std::to_string(i), 11);
        ne.NMAT = Matrix(kNumax, kNumax);
        ne.NVEK.assign(kNumax + 1, 0.0);
        ne.XVEK.assign(kNumax + 1, 0.0);
        ne.NBLOCK = Matrix(14, 14);
        ne.INVIDX = index_vectors(kNumax);
        ch.report.open(dir.path("netz.aus"));
        ch.results.open(dir.path("netz.aus.HTB"));
    }

    void level(int from, int to, double dh, double p)
    {
        const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
        const double l = dh - (pts.H0[t] - pts.H0[f]);
        ne.NMAT(from, from) += p;
        ne.NMAT(to, to) += p;
        ne.NMAT(from, to) -= p;
        ne.NMAT(to, from) -= p;
        ne.NVEK[f] -= p * l;
        ne.NVEK[t] += p * l;
    }

    // Triangle 1 -> 2 -> 3 -> 1 with heights 0, 1, 3 and a misclosure of
    // 6 mm: each residual is -2 mm, so the corrections fall by 2 mm per leg.
    void triangle(double p)
    {
        pts.H0[1] = 0.0;
        pts.H0[2] = 1.0;
        pts.H0[3] = 3.0;
        level(1, 2, 1.0, p);
        level(2, 3, 2.0, p);
        level(3, 1, -2.994, p);
    }

    void solve()
    {
        rs.net.unk = unknowns_of(rs.net.card, rs.net.cls);  // as the input leaves it
        outcome = NGLOES(ch, rs, pts, ne);
        sol = std::move(outcome.solution);
        ch.report.close();
        ch.results.close();
    }
    std::string report() const { return test::read_file(dir.path("netz.aus")); }
    std::string results() const { return test::read_file(dir.path("netz.aus.HTB")); }
};

constexpr double kP = 2.0;

void expect_cofactors(const Solution& q, int first, const std::vector<std::vector<double>>& want)
{
    for (std::size_t i = 0; i < want.size(); ++i)
        for (std::size_t j = 0; j < want.size(); ++j)
            EXPECT_NEAR(q.Q(first + static_cast<int>(i), first + static_cast<int>(j)), want[i][j], 1e-14)
                << "Q(" << first + static_cast<int>(i) << ", " << first + static_cast<int>(j) << ")";
}

TEST(Ngloes, FreeTriangleWithAllPointsInTheDatum)
{
    Network net(3, 1);
    for (int i = 1; i <= 3; ++i) net.pts.IPTYP[static_cast<std::size_t>(i)] = 1;
    net.triangle(kP);
    net.solve();
    EXPECT_EQ(net.rs.net.unk.heights, 3);
    EXPECT_EQ(net.rs.net.unk.datum, 1);
    EXPECT_EQ(net.rs.net.unk.params, 0);
    EXPECT_EQ(net.outcome.status, SolveStatus::solved);

    const Solution& sol = *net.sol;
    // Corrections fall by 2 mm per leg and sum to zero; multiplier zero.
    EXPECT_NEAR(sol.x(1), 0.002, 1e-15);
    EXPECT_NEAR(sol.x(2), 0.0, 1e-15);
    EXPECT_NEAR(sol.x(3), -0.002, 1e-15);
    EXPECT_NEAR(sol.x(4), 0.0, 1e-15);
    // Qxx is the pseudo-inverse of the Laplacian p (3I - J): (I - J/3) / 3p;
    // the border column holds 1/3 and Q(u, u) = 0.
    const double d = 2.0 / (9 * kP), o = -1.0 / (9 * kP);
    expect_cofactors(sol, 1, {{d, o, o, 1.0 / 3}, {o, d, o, 1.0 / 3}, {o, o, d, 1.0 / 3}, {1.0 / 3, 1.0 / 3, 1.0 / 3, 0}});
    EXPECT_EQ(net.report(), "");
}

TEST(Ngloes, OneDatumPointOrOneFixedPointHoldsThatHeight)
{
    // Free network with only point 1 in the datum, and a connected network
    // whose point 3 is hierarchical (fixed). With point k held the other
    // two have Qxx = [[2, 1], [1, 2]] / 3p.
    const double d = 2.0 / (3 * kP), o = 1.0 / (3 * kP);
    {
        Network net(3, 1);
        net.pts.IPTYP[1] = 1;
        net.triangle(kP);
        net.solve();
        const Solution& sol = *net.sol;
        EXPECT_NEAR(sol.Q(1, 1), 0.0, 1e-15);
        expect_cofactors(sol, 2, {{d, o}, {o, d}});
        EXPECT_NEAR(sol.x(1), 0.0, 1e-15);
        EXPECT_NEAR(sol.x(2), -0.002, 1e-15);
        EXPECT_NEAR(sol.x(3), -0.004, 1e-15);
    }
    {
        Network net(3, 2, 1);
        net.triangle(kP);
        net.ne.NMAT(3, 3) = 0.0;  // the fixed point carries no unknown
        net.solve();
        EXPECT_EQ(net.rs.net.unk.heights, 2);
        EXPECT_EQ(net.rs.net.unk.datum, 0);
        const Solution& sol = *net.sol;
        expect_cofactors(sol, 1, {{d, o}, {o, d}});
        EXPECT_NEAR(sol.x(1), 0.004, 1e-15);
        EXPECT_NEAR(sol.x(2), 0.002, 1e-15);
        EXPECT_EQ(sol.x(3), 0.0);  // u = 2: no border row
        EXPECT_EQ(sol.Q(3, 3), 0.0);
    }
}

struct ParameterCase {
    int ISESS, IANSATZ, npar;
    bool nblock_inverted;
};

TEST(Ngloes, IntegrationParameterBlockIsInvertedAlone)
{
    const ParameterCase cases[] = {
        {1, 1, 2, true},
        {2, 41, 10, true},
        {1, 0, 0, false},  // NBLOCK stays as the GPS input left it
        {0, 41, 0, false},
    };
    for (const ParameterCase& c : cases) {
        Network net(3, 1);
        for (int i = 1; i <= 3; ++i) net.pts.IPTYP[static_cast<std::size_t>(i)] = 1;
        net.rs.net.card.ISESS = c.ISESS;
        net.rs.net.card.IANSATZ = c.IANSATZ;
        net.triangle(kP);
        // Parameter block: 4 on the diagonal, 1 beside it, not coupled with
        // the heights; its inverse for two parameters is [[4, -1], [-1, 4]] / 15.
        for (int a = 1; a <= c.npar; ++a) {
            net.ne.NMAT(3 + a, 3 + a) = 4.0;
            if (a > 1) net.ne.NMAT(3 + a, 2 + a) = net.ne.NMAT(2 + a, 3 + a) = 1.0;
        }
        for (int j = 1; j <= 14; ++j)
            for (int i = 1; i <= 14; ++i) net.ne.NBLOCK(i, j) = 9.0;
        net.solve();
        EXPECT_EQ(net.rs.net.unk.params, c.npar);
        const int u = 3 + c.npar + 1;
        const Solution& sol = *net.sol;
        EXPECT_NEAR(sol.Q(u, 1), 1.0 / 3, 1e-14) << "border at u = " << u;
        if (!c.nblock_inverted) {
            EXPECT_EQ(net.ne.NBLOCK(1, 1), 9.0);
            continue;
        }
        // Element (a, b) of the inverted block from its quadratic form:
        // e_a' Q e_a, and for a != b half of what (e_a + e_b)' Q (e_a + e_b)
        // holds beyond the two diagonal elements.
        auto qpar = [&](int a, int b) {
            auto form = [&](int i, int j) {
                std::vector<double> g(15, 0.0);
                g[static_cast<std::size_t>(i)] += 1.0;
                g[static_cast<std::size_t>(j)] += 1.0;
                return sol.quad_par(g, 14);
            };
            return a == b ? form(a, a) / 4.0 : (form(a, b) - form(a, a) / 4.0 - form(b, b) / 4.0) / 2.0;
        };
        EXPECT_NEAR(qpar(1, 1), sol.Q(4, 4), 1e-14);  // uncoupled: same block
        EXPECT_NEAR(qpar(c.npar, c.npar - 1), sol.Q(3 + c.npar, 2 + c.npar), 1e-14);
        EXPECT_EQ(qpar(c.npar + 1, c.npar + 1), 0.0);
        EXPECT_EQ(qpar(14, 14), 0.0);
        if (c.npar == 2) {
            EXPECT_NEAR(qpar(1, 1), 4.0 / 15, 1e-15);
            EXPECT_NEAR(qpar(1, 2), -1.0 / 15, 1e-15);
        }
        // Over the leading npar parameters only: the sum of that block.
        std::vector<double> g(static_cast<std::size_t>(c.npar) + 1, 1.0);
        double sum = 0.0;
        for (int a = 1; a <= c.npar; ++a)
            for (int b = 1; b <= c.npar; ++b) sum += qpar(a, b);
        EXPECT_NEAR(sol.quad_par(g, c.npar), sum, 1e-14);
    }
}

TEST(Ngloes, PointInNoObservationIsReportedAsUndetermined)
{
    for (int ikons : {0, 1}) {
        Network net(4, 1);
        for (int i = 1; i <= 4; ++i) net.pts.IPTYP[static_cast<std::size_t>(i)] = 1;
        net.ch.console_mode = ikons == 1;
        net.triangle(kP);  // point 4 stays out
        net.solve();
        EXPECT_EQ(net.outcome.status, SolveStatus::undetermined);
        EXPECT_EQ(net.outcome.undetermined, std::vector<int>{4});
        EXPECT_FALSE(net.outcome.found_in_cofactors);  // its diagonal is zero
        const std::string record = " PUNKT P4          VERMUTLICH NICHT BESTIMMT";
        // The inversion still runs and warns about the singular system.
        const std::string report = net.report();
        EXPECT_EQ(report.substr(0, record.size()), record.substr(1) + "\n");
        EXPECT_NE(report.find("MOEGL.SINGULARITAET", record.size()), std::string::npos);
        if (ikons == 0) {
            EXPECT_EQ(net.screen.str(), "");
            EXPECT_EQ(net.results(), "/ERR\n;nicht bestimmte Punkte\nP4         \n");
        } else {
            EXPECT_EQ(net.screen.str(), record + "\n");
            EXPECT_EQ(net.results(), "");
        }
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(std::isfinite(net.sol->x(i))) << i;
    }
}

struct AccuracyCase {
    int inetz, nhier;
    double trace, divisor, qmax;
};

TEST(Hgenau, MeanAndLargestStandardDeviation)
{
    // Free triangle: trace 3 * 2/9p over 3 - 1 points. Connected with one
    // fixed point: two diagonals of 2/3p over all three points.
    const AccuracyCase cases[] = {
        {1, 0, 6.0 / (9 * kP), 2.0, 2.0 / (9 * kP)},
        {2, 1, 4.0 / (3 * kP), 3.0, 2.0 / (3 * kP)},
    };
    for (const AccuracyCase& c : cases) {
        Network net(3, c.inetz, c.nhier);
        for (int i = 1; i <= 3; ++i) net.pts.IPTYP[static_cast<std::size_t>(i)] = c.inetz == 1 ? 1 : 0;
        net.triangle(kP);
        if (c.nhier == 1) net.ne.NMAT(3, 3) = 0.0;
        net.solve();
        net.rs.st.SIGPOST = 0.008;
        HGENAU(net.rs, *net.sol);
        const double m = c.trace / c.divisor;
        EXPECT_NEAR(net.rs.st.MPFPRIO, 0.005 * std::sqrt(m), 1e-15);
        EXPECT_NEAR(net.rs.st.MPFPOST, 0.008 * std::sqrt(m), 1e-15);
        EXPECT_NEAR(net.rs.st.SP, 0.005 * std::sqrt(c.qmax), 1e-15);
        EXPECT_NEAR(net.rs.st.SPPOST, 0.008 * std::sqrt(c.qmax), 1e-15);
    }
}


TEST(Ngloes, NegativeVarianceBeyondRoundingIsUndetermined)
{
    // A connected network: P1 levelled to the fixed P5, the loop P2-P3-P4
    // (weights 1, 3, 7) levelled only among itself. Without the network
    // check the loop's singular block is inverted anyway: its last pivot is
    // a rounding residue below zero and its variances come out near -7.5e14,
    // which must not pass as a rounding residue clamped to 0.
    Network net(5, 2, 1);
    net.pts.IPTYP[5] = 4;
    for (int i = 1; i <= 4; ++i) net.pts.H0[static_cast<std::size_t>(i)] = i;
    net.ne.NMAT(1, 1) += kP;  // the line P5 -> P1
    net.level(2, 3, 1.0, 1.0);
    net.level(3, 4, 1.0, 3.0);
    net.level(4, 2, -2.001, 7.0);
    net.solve();
    const Solution& q = *net.sol;
    EXPECT_NEAR(q.Q(1, 1), 1.0 / kP, 1e-15);
    for (int i = 2; i <= 4; ++i) ASSERT_LT(q.Q(i, i), -1e10) << i;
    EXPECT_EQ(net.outcome.status, SolveStatus::undetermined);
    EXPECT_EQ(net.outcome.undetermined, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(net.outcome.found_in_cofactors);
    const std::string results = net.results();
    EXPECT_EQ(results.substr(0, 29), "/ERR\n;nicht bestimmte Punkte\n");
    for (const char* name : {"P2", "P3", "P4"}) EXPECT_NE(results.find(name), std::string::npos) << name;
    EXPECT_EQ(results.find("P1"), std::string::npos);
}

}  // namespace
}  // namespace kamir

namespace kamir {
namespace {

// A chain from the fixed point H1 over N1..N40 whose lines alternate
// between sigma 1 m (p = 2.5e-5) and 0.01 mm (p = 2.5e5), the last one
// strong; or every line of 1 mm (p = 25).
std::string alternating_chain(bool spread)
{
    std::string text = "Anna\nNetz\n01.02.2026\n2\n41 0 0.05 0.9\n40 0 0 0 0 0 0\n0 0 0 1.0\n";
    text += io::fit("H1", 11) + " " + io::fmt_f(15, 4, 100.0) + " 4\n";
    for (int k = 1; k <= 40; ++k) text += io::fit("N" + std::to_string(k), 11) + " " + io::fmt_f(15, 4, 100.0 + k) + " 0\n";
    for (int k = 1; k <= 40; ++k)
        text += io::fmt_i(4, k) + " " + io::fit(k == 1 ? "H1" : "N" + std::to_string(k - 1), 11) + " " +
                io::fit("N" + std::to_string(k), 11) + io::fmt_f(15, 5, 1.0) +
                io::fmt_f(10, 5, !spread ? 0.001 : k % 2 ? 1.0 : 0.00001) + "\n";
    return text;
}

}  // namespace

TEST(Ngloes, ConditionBeyondThePrintedDigitsIsWarned)
{
    // By hand: the scaled inverse's largest diagonal belongs to N40, the
    // end of the chain: N_jj = 2.5e5 (its strong line) and Q_jj = the sum
    // of 1/p over the chain, 20 / 2.5e-5 + 20 / 2.5e5, so N_jj Q_jj =
    // 2e11 (1 + 1e-10). With 1 mm lines the largest is 25 * 40 / 25 = 40.
    const std::string warning = "WARNUNG : KONDITIONSZAHL DER NORMALGLEICHUNGEN MINDESTENS " +
                                io::fmt_e(10, 2, 2.5e5 * (20 / 2.5e-5 + 20 / 2.5e5));
    for (const bool spread : {true, false}) {
        for (const SolverPath path : {SolverPath::dense, SolverPath::sparse}) {
            SCOPED_TRACE(std::string(spread ? "weights 1e10 apart" : "equal weights") +
                         (path == SolverPath::dense ? ", dense" : ", sparse"));
            test::ScratchDir dir;
            const std::string ctl = dir.write("kette.agl", alternating_chain(spread)), rep = dir.path("kette.aus");
            RunOptions opt;
            opt.solver = path;
            const test::EngineRun r = test::run_engine(test::argtext(ctl, rep), "", opt);
            ASSERT_EQ(r.outcome.status, KAMIR_FINISHED) << r.outcome.message;
            const std::string report = test::read_file(rep);
            EXPECT_EQ(report.find(warning) != std::string::npos, spread) << warning;
            EXPECT_EQ(report.find("KONDITIONSZAHL") != std::string::npos, spread);
        }
    }
}

}  // namespace kamir
