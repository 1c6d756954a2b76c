// Matrix toolkit: products on sub-blocks, dimension checks, session share.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "adjust/sessionshare.h"
#include "adjust/toolkit.h"
#include "core/approach.h"
#include "core/sinks.h"
#include "core/stop.h"

namespace kamir {
namespace {

constexpr double kGarbage = 777.0;

// A matrix of the given allocation filled with a sentinel, with the values
// of `rows` placed from (r0, c0) on.
Matrix filled(int ld, int cols, int r0, int c0, const std::vector<std::vector<double>>& rows)
{
    Matrix m(ld, cols);
    for (int j = 1; j <= cols; ++j)
        for (int i = 1; i <= ld; ++i) m(i, j) = kGarbage;
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m(r0 + static_cast<int>(i), c0 + static_cast<int>(j)) = rows[i][j];
    return m;
}

void expect_block(const Matrix& m, const std::vector<std::vector<double>>& want, double tol = 0.0)
{
    for (std::size_t i = 0; i < want.size(); ++i)
        for (std::size_t j = 0; j < want[i].size(); ++j)
            EXPECT_NEAR(m(static_cast<int>(i) + 1, static_cast<int>(j) + 1), want[i][j], tol)
                << "element (" << i + 1 << ", " << j + 1 << ")";
}

TEST(Toolkit, NparamFollowsTheApproachTable)
{
    const int table[][2] = {{0, 0}, {1, 2}, {11, 3}, {2, 3}, {21, 4}, {3, 5},
                            {31, 6}, {4, 9}, {41, 10}, {5, 0}, {-1, 0}};
    for (const auto& row : table) EXPECT_EQ(NPARAM(row[0]), row[1]) << "IANSATZ " << row[0];
}

// The letters name one unknown each, M (the scale term) last; a code that
// the old decoders half-accepted (10, 12: "every code >= 10 has M") is none.
TEST(Toolkit, ApproachTableLettersMatchTheParameters)
{
    const struct {
        int code;
        const char* letters;
    } known[] = {{0, ""}, {1, "AB"}, {11, "ABM"}, {2, "CDE"}, {21, "CDEM"},
                 {3, "ABCDE"}, {31, "ABCDEM"}, {4, "ABCDEFGHI"}, {41, "ABCDEFGHIM"}};
    for (const auto& k : known) {
        const Approach* a = approach(k.code);
        ASSERT_NE(a, nullptr) << k.code;
        EXPECT_EQ(a->letters, k.letters) << k.code;
        EXPECT_EQ(a->with_scale, k.code > 10) << k.code;
        EXPECT_EQ(a->params(), static_cast<int>(std::string(k.letters).size())) << k.code;
    }
    for (const int code : {5, 10, 12, 13, 22, 42, 51, -1}) EXPECT_EQ(approach(code), nullptr) << code;
}

// Levelled chain 1 -> 2 -> 3 as design rows (one row per observation) with
// weights 1, 2, 4: A'PA = [[3, -2], [-2, 6]] and, for l = (1, 2, 3),
// A'Pl = (1 - 4, 4 - 12) = (-3, -8), worked by hand.
const std::vector<std::vector<double>> kDesign = {{1, 0}, {-1, 1}, {0, -1}};
const std::vector<std::vector<double>> kWeights = {{1, 0, 0}, {0, 2, 0}, {0, 0, 4}};

std::vector<std::vector<double>> transposed(const std::vector<std::vector<double>>& a)
{
    std::vector<std::vector<double>> t(a[0].size(), std::vector<double>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a[i].size(); ++j) t[j][i] = a[i][j];
    return t;
}

TEST(Toolkit, AtpaBothKindsOnOffsetBlocks)
{
    // Kind 2: design rows at (2, 3) of a 6x6 array; kind 1: the same design
    // stored with one row per unknown at (3, 2). P at offset 2.
    Matrix rows_as_obs = filled(6, 6, 2, 3, kDesign);
    Matrix cols_as_obs = filled(6, 6, 3, 2, transposed(kDesign));
    Matrix p = filled(5, 5, 2, 2, kWeights);
    for (int kind : {1, 2}) {
        Matrix n = filled(4, 4, 1, 1, {});
        if (kind == 2)
            ATPA(rows_as_obs.view(), p.view(), n.view(), 2, 3, 3, 2, 2, 3, 2);
        else
            ATPA(cols_as_obs.view(), p.view(), n.view(), 3, 2, 2, 3, 2, 3, 1);
        expect_block(n, {{3, -2}, {-2, 6}});
        EXPECT_EQ(n(3, 1), kGarbage) << "kind " << kind << " wrote outside its block";
        EXPECT_EQ(n(1, 3), kGarbage);
    }
}

TEST(Toolkit, AtpaWithoutObservationsGivesZeros)
{
    Matrix a(3, 4), p(3, 3);
    Matrix n = filled(4, 4, 1, 1, {});
    ATPA(a.view(), p.view(), n.view(), 1, 0, 1, 3, 1, 0, 2);
    expect_block(n, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(n(4, 4), kGarbage);
}

TEST(Toolkit, AtplBothKindsWithOffsetObservations)
{
    Matrix rows_as_obs = filled(4, 3, 1, 1, kDesign);
    Matrix cols_as_obs = filled(3, 4, 1, 1, transposed(kDesign));
    Matrix p = filled(3, 3, 1, 1, kWeights);
    const std::vector<double> l = {0, kGarbage, 1, 2, 3, kGarbage};  // l' starts at 2
    for (int kind : {1, 2}) {
        std::vector<double> n(5, kGarbage);
        if (kind == 2)
            ATPL(rows_as_obs.view(), p.view(), l, n, 1, 3, 1, 2, 1, 3, 2, 2);
        else
            ATPL(cols_as_obs.view(), p.view(), l, n, 1, 2, 1, 3, 1, 3, 2, 1);
        EXPECT_EQ(n[1], -3.0) << "kind " << kind;
        EXPECT_EQ(n[2], -8.0);
        EXPECT_EQ(n[3], kGarbage);
    }
}

TEST(Toolkit, ProductDimensionMismatchStopsBeforeWriting)
{
    struct Case {
        bool atpa;
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {true, 1, "ABRUCH IN ATPA: DSA.NE.DP"},
        {true, 2, "ABRUCH IN ATPA: DZA.NE.DP"},
        {false, 1, "ABBRUCH IN ATPL: DSA.NE.DP"},
        {false, 2, "ABBRUCH IN ATPL: DZA.NE.DP"},
    };
    Matrix a(4, 4), p(4, 4);
    for (const Case& c : cases) {
        Matrix n = filled(4, 4, 1, 1, {});
        std::vector<double> l(5, 1.0), v(5, kGarbage);
        try {
            // DZA = 2, DSA = 3, DP = 4: neither pair matches.
            if (c.atpa)
                ATPA(a.view(), p.view(), n.view(), 1, 2, 1, 3, 1, 4, c.kind);
            else
                ATPL(a.view(), p.view(), l, v, 1, 2, 1, 3, 1, 4, 1, c.kind);
            ADD_FAILURE() << c.message << ": no stop";
        } catch (const RunStop& s) {
            EXPECT_STREQ(s.what(), c.message);
        }
        EXPECT_EQ(n(1, 1), kGarbage);
        EXPECT_EQ(v[1], kGarbage);
    }
}

TEST(Toolkit, XtaxAndMatvekReadOnlyTheLeadingBlock)
{
    // Non-symmetric [[1, 2], [3, 4]] inside a 5x5 array of garbage.
    Matrix a = filled(5, 5, 1, 1, {{1, 2}, {3, 4}});
    const std::vector<double> x = {0, 1, 2, kGarbage};
    EXPECT_EQ(XTAX(0, a.view(), x), 0.0);
    EXPECT_EQ(XTAX(2, a.view(), x), 27.0);  // 1*(1+4) + 2*(3+8)
    std::vector<double> y(4, kGarbage);
    MATVEK(a.view(), x, y, 2);
    EXPECT_EQ(y[1], 5.0);
    EXPECT_EQ(y[2], 11.0);
    EXPECT_EQ(y[3], kGarbage);
}

TEST(Toolkit, DifkovGivesCovarianceOfDifferencesToTheLastPoint)
{
    // C(i, j) - C(i, 3) - C(3, j) + C(3, 3), worked by hand.
    Matrix c = filled(4, 4, 1, 1, {{4, 1, 2}, {1, 9, 3}, {2, 3, 16}});
    Matrix d(4, 4), e(4, 4);
    DIFKOV(3, c.view(), d.view(), e.view());
    expect_block(c, {{16, 12, 0}, {12, 19, 0}, {0, 0, 0}});

    Matrix single = filled(2, 2, 1, 1, {{5}});
    Matrix d1(2, 2), e1(2, 2);
    DIFKOV(1, single.view(), d1.view(), e1.view());
    EXPECT_EQ(single(1, 1), 0.0);
}

TEST(Toolkit, ZeilqfUsesHeightsAndTheApproachParameters)
{
    // Q = identity, design row of ones: q counts the unknowns it reaches.
    const int c = 16;
    Matrix q(c, c), r(3, c);
    for (int i = 1; i <= c; ++i) {
        q(i, i) = 1.0;
        r(2, i) = 1.0;
    }
    std::vector<double> work(c + 1, 0.0);
    const int nh = 4;
    EXPECT_EQ(ZEILQF(q.view(), r.view(), work, c, 0, 2, nh), 4.0);
    EXPECT_EQ(ZEILQF(q.view(), r.view(), work, c, 41, 2, nh), 14.0);
    EXPECT_EQ(work[c], 1.0);  // the whole row was copied
}

// MMSPEZ on whole arrays; returns what it wrote to the console.
std::string mmspez(Matrix& a, int za, int sa, Matrix& b, int zb, int sb, Matrix& e, int ze, int se,
                   int kind)
{
    std::istringstream keys;
    std::ostringstream screen;
    Console con{keys, screen};
    MMSPEZ(a.view(), za, sa, b.view(), zb, sb, e.view(), ze, se, kind, to_console(con));
    return screen.str();
}

struct MmCase {
    int kind;
    std::vector<std::vector<double>> want;
};

TEST(Toolkit, MmspezFormsAllFourProducts)
{
    // A = [[1, 2], [3, 4]], B = [[5, 6], [7, 8]], products by hand.
    const MmCase cases[] = {
        {1, {{19, 22}, {43, 50}}},
        {2, {{26, 30}, {38, 44}}},
        {3, {{17, 23}, {39, 53}}},
        {4, {{23, 31}, {34, 46}}},
    };
    Matrix a = filled(2, 2, 1, 1, {{1, 2}, {3, 4}});
    Matrix b = filled(2, 2, 1, 1, {{5, 6}, {7, 8}});
    for (const MmCase& c : cases) {
        Matrix e = filled(3, 3, 1, 1, {});
        EXPECT_EQ(mmspez(a, 2, 2, b, 2, 2, e, 2, 2, c.kind), "") << "kind " << c.kind;
        expect_block(e, c.want);
        EXPECT_EQ(e(3, 3), kGarbage);
    }
}

TEST(Toolkit, MmspezInnerMismatchWarnsOnceAndClipsToTheArrays)
{
    // Kind 2 with ZA = 3 but B allocated with 2 rows: the inner length 3
    // would read past B, so the sum stops at B's two rows.
    Matrix a = filled(3, 2, 1, 1, {{1, 2}, {3, 4}, {5, 6}});
    Matrix b = filled(2, 2, 1, 1, {{1, 0}, {0, 1}});
    Matrix e(2, 2);
    EXPECT_EQ(mmspez(a, 3, 2, b, 2, 2, e, 2, 2, 2),
              " ABBRUCH BEI SUBROUTINE MMSPEZ WEGEN DIMENSIONIERUNGGSPROBLEMEN\n"
              "  SIE WOLLEN DAS PRODUKT\n"
              "  E  =  AT  *   B       \n"
              "  BILDEN                \n"
              " INNENPRODUKDIMENSIONIERUNGEN PASSEN NICHT\n"
              "  - PRUEFEN SIE DIE SPALTEN VON\n"
              "  - A BZW. AT GEGENUEBER DEN ZEILEN \n"
              "  - VON B BZW. BT                   \n");
    expect_block(e, {{1, 3}, {2, 4}});  // rows 1..2 of A, transposed, times I
}

TEST(Toolkit, MmspezDeclaredTooLargeWritesTwoBlocksAndStaysInside)
{
    // ZE = 4 and SE = 5 exceed E (2x2): checks 1 and 2 fail, each with its
    // own complete block; only E's allocated elements are formed.
    Matrix a = filled(2, 2, 1, 1, {{1, 2}, {3, 4}});
    Matrix b = filled(2, 2, 1, 1, {{5, 6}, {7, 8}});
    Matrix e(2, 2);
    const std::string out = mmspez(a, 2, 2, b, 2, 2, e, 4, 5, 1);
    EXPECT_NE(out.find(" ZEILEN VON  E  PASSEN NICHT\n"), std::string::npos);
    EXPECT_NE(out.find(" SPALTEN VON E  PASSEN NICHT\n"), std::string::npos);
    EXPECT_EQ(out.find("INNENPRODUK"), std::string::npos);
    std::size_t heads = 0;
    for (std::size_t at = out.find("ABBRUCH BEI"); at != std::string::npos;
         at = out.find("ABBRUCH BEI", at + 1))
        ++heads;
    EXPECT_EQ(heads, 2u);
    expect_block(e, {{19, 22}, {43, 50}});
}

// Design rows of a GPS session: +1 at the point, -1 at the reference point
// (when it carries an unknown), polynomial entries in the last columns;
// and the network's normal equations the session is added to.
struct SessionFixture {
    static constexpr int kPoints = 40;  // IHOEH
    static constexpr int kNb = 4;       // largest session + 1
    static constexpr int kNumax = kPoints + 12;
    int nhunb = kPoints - 1;            // connected network, one fixed point
    int u = nhunb + 2;                  // IANSATZ = 1: A, B
    Matrix A{kNb, kNumax};
    Matrix P{kNb, kNb};
    std::vector<double> l = std::vector<double>(kNb + 1, 0.0);

    NormalEquations ne = dense_normals();
    Matrix& nmat = ne.NMAT;
    std::vector<double>& nvek = ne.NVEK;
    Matrix ns{kNb + 10, kNb + 10};  // session order, not the network's
    std::vector<double> nsvek = std::vector<double>(kNumax + 1, 0.0);
    double omega = 0.0;

    static NormalEquations dense_normals()
    {
        NormalEquations n;
        n.NMAT = Matrix(kNumax, kNumax);
        n.NVEK.assign(kNumax + 1, 0.0);
        return n;
    }

    void row(int k, int point, int ref, double dre, double dho, double dh)
    {
        if (ref <= nhunb) A(k, ref) = -1.0;
        if (point <= nhunb) A(k, point) = 1.0;
        A(k, nhunb + 1) = dre;
        A(k, nhunb + 2) = dho;
        l[static_cast<std::size_t>(k)] = dh;
    }

    // A session with `points` GPS points (points - 1 observations): its
    // rows over the unknowns they touch (heights with an entry, then A, B).
    void add_session(int points)
    {
        const int m = points - 1;
        std::vector<int> cols;
        for (int j = 1; j <= nhunb; ++j) {
            bool touched = false;
            for (int r = 1; r <= m; ++r) touched = touched || A(r, j) != 0.0;
            if (touched) cols.push_back(j);
        }
        cols.push_back(nhunb + 1);
        cols.push_back(nhunb + 2);
        Matrix rows(m, static_cast<int>(cols.size()));
        for (int r = 1; r <= m; ++r)
            for (std::size_t b = 0; b < cols.size(); ++b) rows(r, static_cast<int>(b) + 1) = A(r, cols[b]);
        SESSNG(rows.view(), cols, P.view(), l, ns.view(), nsvek, ne, omega);
    }
};

TEST(Toolkit, SessionShareEqualsTheFullProduct)
{
    SessionFixture f;
    f.row(1, 7, 31, 1.25, -0.5, 0.012);
    f.row(2, 19, 31, -2.0, 0.75, -0.007);
    f.row(3, 40, 31, 0.5, 1.5, 0.003);  // point 40 is the fixed one
    const double pw[3][3] = {{4, 1, 0.5}, {1, 3, -0.25}, {0.5, -0.25, 2}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) f.P(i, j) = pw[i - 1][j - 1];
    for (int j = 1; j <= f.u; ++j) {  // earlier observations already in
        f.nvek[static_cast<std::size_t>(j)] = 0.1 * j;
        for (int i = 1; i <= f.u; ++i) f.nmat(i, j) = (i == j) ? 10.0 : 0.01 * (i + j);
    }
    const Matrix before = f.nmat;
    const std::vector<double> nvek_before = f.nvek;
    f.omega = 0.5;

    f.add_session(4);

    // The full products over all u columns, formed plainly here.
    double pl[4] = {0, 0, 0, 0};
    double ltpl = 0.0;
    for (int a = 1; a <= 3; ++a) {
        for (int b = 1; b <= 3; ++b) pl[a] += f.P(a, b) * f.l[static_cast<std::size_t>(b)];
        ltpl += f.l[static_cast<std::size_t>(a)] * pl[a];
    }
    for (int j = 1; j <= f.u; ++j) {
        double atpl = 0.0;
        for (int a = 1; a <= 3; ++a) atpl += f.A(a, j) * pl[a];
        EXPECT_NEAR(f.nvek[static_cast<std::size_t>(j)], nvek_before[static_cast<std::size_t>(j)] + atpl, 1e-14);
        for (int i = 1; i <= f.u; ++i) {
            double atpa = 0.0;
            for (int a = 1; a <= 3; ++a)
                for (int b = 1; b <= 3; ++b) atpa += f.A(a, i) * f.P(a, b) * f.A(b, j);
            ASSERT_NEAR(f.nmat(i, j), before(i, j) + atpa, 1e-12) << i << ", " << j;
        }
    }
    EXPECT_NEAR(f.omega, 0.5 + ltpl, 1e-15);
    // Hand check of one element: point 7 against the reference point 31.
    EXPECT_NEAR(f.nmat(7, 31) - before(7, 31), -(4.0 + 1.0 + 0.5), 1e-15);
    EXPECT_EQ(f.nmat(f.u + 1, f.u + 1), 0.0);  // nothing beyond the session unknowns
}

TEST(Toolkit, SessionShareIsBitIdenticalToTheUncompressedAtpa)
{
    SessionFixture f;
    f.row(1, 3, 12, 0.3, 0.1, 0.01);
    f.row(2, 25, 12, -0.7, 0.2, 0.02);
    for (int i = 1; i <= 2; ++i) f.P(i, i) = 1.0 / (0.1 * i + 0.3);
    f.P(1, 2) = f.P(2, 1) = 0.7;

    Matrix full(f.u, f.u);
    std::vector<double> full_rhs(f.u + 1, 0.0);
    ATPA(f.A.view(), f.P.view(), full.view(), 1, 2, 1, f.u, 1, 2, 2);
    ATPL(f.A.view(), f.P.view(), f.l, full_rhs, 1, 2, 1, f.u, 1, 2, 1, 2);

    f.add_session(3);
    for (int j = 1; j <= f.u; ++j) {
        EXPECT_EQ(f.nvek[static_cast<std::size_t>(j)], full_rhs[static_cast<std::size_t>(j)]) << j;
        for (int i = 1; i <= f.u; ++i) ASSERT_EQ(f.nmat(i, j), full(i, j)) << i << ", " << j;
    }
}

TEST(Toolkit, SessionWithOnePointAddsNothing)
{
    SessionFixture f;
    f.omega = 2.0;
    f.add_session(1);
    EXPECT_EQ(f.omega, 2.0);
    for (int j = 1; j <= f.u; ++j) {
        EXPECT_EQ(f.nvek[static_cast<std::size_t>(j)], 0.0);
        for (int i = 1; i <= f.u; ++i) EXPECT_EQ(f.nmat(i, j), 0.0);
    }
}

}  // namespace
}  // namespace kamir
