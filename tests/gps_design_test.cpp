// GPS observation equations: design rows, misclosures, session share.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "adjust/toolkit.h"
#include "core/approach.h"
#include "gps/design.h"
#include "gps_fixture.h"
#include "input/coordinates.h"

namespace kamir::test {
namespace {

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Point 1 at (RE, HO) = (2, 1) km, reference 2 at (1, -1) km, dHgps 0.75.
// The polynomial differences worked by hand:
//   RE 1, HO 2, RE^2 3, RE*HO 3, HO^2 0, RE^3 7, RE^2*HO 5, RE*HO^2 1, HO^3 2.
struct ApproachCase {
    int IANSATZ;
    std::vector<double> columns;
};
const ApproachCase kApproaches[] = {
    {0, {}},
    {1, {1, 2}},
    {11, {1, 2, 0.75}},
    {2, {3, 3, 0}},
    {21, {3, 3, 0, 0.75}},
    {3, {1, 2, 3, 3, 0}},
    {31, {1, 2, 3, 3, 0, 0.75}},
    {4, {1, 2, 3, 3, 0, 7, 5, 1, 2}},
    {41, {1, 2, 3, 3, 0, 7, 5, 1, 2, 0.75}},
};

PointTable two_points()
{
    PointTable pts;
    pts.RE = {0.0, 2.0, 1.0};
    pts.HO = {0.0, 1.0, -1.0};
    return pts;
}

// Point `point` against the reference 2 with dHgps 0.75, its design row
// built over NHUNB height unknowns.
GpsSession two_point_session(int IANSATZ, int NHUNB, int point = 1)
{
    GpsSession g;
    g.points = {{"P", 100.75, point}, {"REF", 100.0, 2}};
    build_design_rows(g, IANSATZ, NHUNB, two_points());
    return g;
}

// The one design row: the height entries in the unknowns `touched`, then
// every integration column after the NHUNB heights.
void expect_row(const GpsSession& g, int NHUNB, const std::vector<int>& touched, const std::vector<double>& heights,
                const std::vector<double>& columns)
{
    std::vector<int> cols = touched;
    for (std::size_t c = 1; c <= columns.size(); ++c) cols.push_back(NHUNB + static_cast<int>(c));
    EXPECT_EQ(g.cols, cols);
    std::vector<double> want = heights;
    want.insert(want.end(), columns.begin(), columns.end());
    ASSERT_EQ(g.A.rows(), 1);
    ASSERT_EQ(g.A.cols(), static_cast<int>(want.size())) << "the session's unknowns only";
    for (std::size_t c = 0; c < want.size(); ++c) EXPECT_EQ(g.A(1, static_cast<int>(c) + 1), want[c]) << "column " << c + 1;
}

TEST(GpsDesign, RowsOfEveryApproachFollowTheirPolynomial)
{
    for (const ApproachCase& c : kApproaches) {
        SCOPED_TRACE("IANSATZ " + std::to_string(c.IANSATZ));
        ASSERT_EQ(NPARAM(c.IANSATZ), static_cast<int>(c.columns.size()));
        expect_row(two_point_session(c.IANSATZ, 2), 2, {1, 2}, {1, -1}, c.columns);

        // A hierarchical reference (beyond NHUNB = 1): no -1, but its
        // coordinates still enter the polynomial.
        expect_row(two_point_session(c.IANSATZ, 1), 1, {1}, {1}, c.columns);
    }
}

TEST(GpsDesign, PointAgainstItselfHasNoHeightEntry)
{
    expect_row(two_point_session(11, 2, 2), 2, {}, {}, {0, 0, 0.75});
}

// Model 1 (SIGSES 0.004, FAKLOK 2): the list shows 0.008, the table 0.004.
// Adjustment: misclosures 1.2345 - 1.2290 and 0.4900 - 0.4990; planning:
// the GPS heights become the approximate heights and every misclosure 0.
TEST(GpsDesign, MisclosureTableAndPlanningCase)
{
    for (int ifall : {2, 1}) {
        SCOPED_TRACE("IFALL " + std::to_string(ifall));
        const bool planning = ifall == 1;
        GpsRun run(gps_control(ifall, {{"P1", "101.2300"}, {"REF", "100.0010"}, {"P2", "100.5000"}}, "1 0 0 1.0",
                               session_header(3, 1, "0.004", "2.0") + "\n" + gps_point("P1", "101.2345") +
                                   gps_point("P2", "100.4900") + gps_point("REF", "100.0000")));
        run.einpar();
        run.gpsses();

        const double w1 = planning ? 0.0 : 0.0055, w2 = planning ? 0.0 : -0.0090;
        EXPECT_NEAR(run.w.ses.WVEK[1], w1, 1e-12);
        EXPECT_NEAR(run.w.ses.WVEK[2], w2, 1e-12);
        const double p = (0.005 / 0.008) * (0.005 / 0.008);
        EXPECT_NEAR(run.rs.st.LTPL, p * (w1 * w1 + w2 * w2), 1e-15);
        const GpsSession& g = run.w.gps.session(1);
        EXPECT_DOUBLE_EQ(g.reference().h, planning ? 100.0010 : 100.0);
        // Free network P1, REF, P2: +1 for the point, -1 for REF (unknown 2).
        EXPECT_EQ(g.cols, (std::vector<int>{1, 2, 3}));
        const double want[2][3] = {{1.0, -1.0, 0.0}, {0.0, -1.0, 1.0}};
        for (int k = 1; k <= 2; ++k)
            for (int b = 1; b <= 3; ++b) EXPECT_EQ(g.A(k, b), want[k - 1][b - 1]) << k << "," << b;

        const std::string dash74 = " " + std::string(74, '-');
        const auto rep = run.records();
        const long head = find_line(rep, " " + sp(17) + "V O R L A E U F I G E    A B R I S S E");
        ASSERT_GE(head, 2);
        EXPECT_EQ(rep[at(static_cast<int>(head) - 1)] + rep[at(static_cast<int>(head) - 2)], "  ") << "two empty lines";
        expect_block(rep,
                     {" " + sp(17) + "V O R L A E U F I G E    A B R I S S E", dash74,
                      " REF.- PUNKT  GPS - PUNKT  DH-GPS (m)  Sigma-DH   DH-TERR.(m)   WIDERSPRUCH", dash74,
                      " REF" + sp(8) + "  P1" + sp(9) + " " + (planning ? "    1.2290" : "    1.2345") +
                          "   0.004000" + "   " + "    1.2290" + "    " + (planning ? "   0.0000" : "   0.0055"),
                      " REF" + sp(8) + "  P2" + sp(9) + " " + (planning ? "    0.4990" : "    0.4900") +
                          "   0.004000" + "   " + "    0.4990" + "    " + (planning ? "   0.0000" : "  -0.0090"),
                      " ", " DURCHSCHN.-GENAUIGKEIT D. HOEHENDIFFERENZEN :   0.004000 (m)"});
    }
}

// Two sessions with IANSATZ 3; NMAT, NVEK and OMEGA must equal the sums
// of A'PA, A'Pl and l'Pl formed here from the same data.
struct Coord {
    double re, ho;
};
const Coord kCoords[] = {{0, 0}, {1, 0}, {0, 2}, {-1, -1}, {0.5, -0.5}, {0, 0}};  // P5: none
const double kH0[] = {0, 100, 101, 102, 103, 104};

struct Obs {
    int point, ref;
    double dh_gps;
};

// One design row by hand: heights 1..5, then A..E of approach 3.
std::array<double, 10> hand_row(const Obs& o)
{
    std::array<double, 10> a{};
    a[at(o.point - 1)] += 1.0;
    a[at(o.ref - 1)] -= 1.0;
    const Coord p = kCoords[o.point], r = kCoords[o.ref];
    a[5] = p.re - r.re;
    a[6] = p.ho - r.ho;
    a[7] = p.re * p.re - r.re * r.re;
    a[8] = p.re * p.ho - r.re * r.ho;
    a[9] = p.ho * p.ho - r.ho * r.ho;
    return a;
}

void add_share(const std::vector<Obs>& obs, const Rows& P, Rows& N, std::vector<double>& n, double& omega)
{
    std::vector<std::array<double, 10>> A;
    std::vector<double> l;
    for (const Obs& o : obs) {
        A.push_back(hand_row(o));
        l.push_back(o.dh_gps - (kH0[o.point] - kH0[o.ref]));
    }
    for (std::size_t a = 0; a < obs.size(); ++a)
        for (std::size_t b = 0; b < obs.size(); ++b) {
            omega += l[a] * P[a][b] * l[b];
            for (std::size_t i = 0; i < 10; ++i) {
                n[i] += A[a][i] * P[a][b] * l[b];
                for (std::size_t j = 0; j < 10; ++j) N[i][j] += A[a][i] * P[a][b] * A[b][j];
            }
        }
}

TEST(GpsDesign, SessionShareEqualsIndependentNormalEquations)
{
    const std::string s1 = session_header(4, 0) + "s1.cov\n" + gps_point("P1", "140.0123") +
                           gps_point("P2", "141.0050") + gps_point("P3", "141.9920") + gps_point("P4", "143.0000");
    const std::string s2 = session_header(3, 1, "0.010") + "\n" + gps_point("P5", "144.0300") +
                           gps_point("P2", "141.0100") + gps_point("P1", "140.0000");
    GpsRun run(gps_control(2, {{"P1", "100.0"}, {"P2", "101.0"}, {"P3", "102.0"}, {"P4", "103.0"}, {"P5", "104.0"}},
                           "2 3 0 1.0", s1 + s2),
               ScanCounts{5, 0, 2, 4});
    run.write_beside("s1.cov", "1\n4e-6 1e-6 0 2e-6\n1e-6 9e-6 2e-6 2e-6\n0 2e-6 16e-6 2e-6\n2e-6 2e-6 2e-6 25e-6\n");
    run.einpar();
    run.coordinates({{"P1", 1, 0}, {"P2", 0, 2}, {"P3", -1, -1}, {"P4", 0.5, -0.5}});
    run.gpsses();

    // Session 1: Q = C / s0^2 (leading 3 x 3); session 2: q = (0.010 / 0.005)^2 = 4.
    const Rows P1 = inverse({{0.16, 0.04, 0.0}, {0.04, 0.36, 0.08}, {0.0, 0.08, 0.64}});
    const Rows P2 = {{0.25, 0.0}, {0.0, 0.25}};
    expect_matrix(run.weights(1, 3), P1, 1e-12);
    expect_matrix(run.weights(2, 2), P2, 1e-15);

    Rows N(10, std::vector<double>(10, 0.0));
    std::vector<double> n(10, 0.0);
    double omega = 0.0;
    add_share({{1, 4, 140.0123 - 143.0}, {2, 4, 141.0050 - 143.0}, {3, 4, 141.9920 - 143.0}}, P1, N, n, omega);
    add_share({{5, 1, 144.0300 - 140.0}, {2, 1, 141.0100 - 140.0}}, P2, N, n, omega);

    for (int i = 1; i <= 10; ++i) {
        EXPECT_NEAR(run.w.ne.NVEK[at(i)], n[at(i - 1)], 1e-9 * (1 + std::fabs(n[at(i - 1)]))) << "NVEK " << i;
        for (int j = 1; j <= 10; ++j)
            EXPECT_NEAR(run.w.ne.NMAT(i, j), N[at(i - 1)][at(j - 1)], 1e-9 * (1 + std::fabs(N[at(i - 1)][at(j - 1)])))
                << "NMAT " << i << "," << j;
        EXPECT_EQ(run.w.ne.NMAT(i, 11), 0.0) << "no datum row yet";
    }
    EXPECT_NEAR(run.rs.st.LTPL, omega, 1e-12 * omega);
    EXPECT_EQ(run.rs.st.NGPSDH, 5);

    // The stored rows of session 2 are the hand rows over the unknowns
    // they touch (P5, P2 against P1, then A..E); every other column is 0.
    const GpsSession& g2 = run.w.gps.session(2);
    EXPECT_EQ(g2.cols, (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10}));
    const Obs rows2[] = {{5, 1, 0.0}, {2, 1, 0.0}};
    for (int k = 1; k <= 2; ++k) {
        const std::array<double, 10> a = hand_row(rows2[k - 1]);
        for (int c = 1; c <= 10; ++c) {
            const auto b = std::find(g2.cols.begin(), g2.cols.end(), c);
            if (b == g2.cols.end())
                EXPECT_EQ(a[at(c - 1)], 0.0) << "untouched column " << c;
            else
                EXPECT_NEAR(g2.A(k, static_cast<int>(b - g2.cols.begin()) + 1), a[at(c - 1)], 1e-15) << k << "," << c;
        }
    }

    expect_block(run.records(),
                 {" FOLGENDER GPS-PUNKT IST NICHT IM LAGEKOORDINATENVERZEICHNIS:", " P5         "});
}

// The example was generated (examples/make_gps_example.py) from these true
// heights and the IANSATZ-3 polynomial A..E; the normal equations that the
// input steps and GPSSES build from it must give them back within 4 sigma.
TEST(GpsDesign, ExampleGivesBackItsTrueHeightsAndPolynomial)
{
    const std::string ex = std::string(KAMIR_EXAMPLES) + "/";
    GpsRun run(read_file(ex + "gps-integration.agl"), ScanCounts{8, 10, 3, 5});
    run.write_beside("gps-session2.cov", read_file(ex + "gps-session2.cov"));
    run.einpar();
    run.einniv();
    ASSERT_TRUE(run.ch.coords.open(ex + "gps-integration.koo"));
    ASSERT_TRUE(allocate_group_b(run.w, 12, 1ULL << 30));
    run.rs.net.area.NKOO = KOOLES(run.ch, run.w.koo);
    SORTLA(run.ch, run.rs, run.w.pts, run.w.koo);
    run.gpsses();
    EXPECT_EQ(run.rs.st.NGPSDH, 3 + 4 + 3);

    const std::map<std::string, double> truth = {{"HP3001", 212.4381}, {"HP3002", 198.7725}, {"HP3003", 231.0560},
                                                 {"HP3004", 187.3314}, {"HP3005", 204.9902}, {"HP3006", 245.6127}};
    const std::vector<double> polynomial = {0.0042, -0.0031, 0.00021, -0.00011, 0.00016};
    const std::size_t u = 6 + polynomial.size();
    Rows N(u, std::vector<double>(u));
    for (std::size_t i = 0; i < u; ++i)
        for (std::size_t j = 0; j < u; ++j) N[i][j] = run.w.ne.NMAT(static_cast<int>(i) + 1, static_cast<int>(j) + 1);
    const Rows Q = inverse(N);
    for (std::size_t i = 0; i < u; ++i) {
        double x = 0.0;
        for (std::size_t j = 0; j < u; ++j) x += Q[i][j] * run.w.ne.NVEK[j + 1];
        const double sigma = Statistics::SIGMA0 * std::sqrt(Q[i][i]);
        if (i < 6) {
            const std::string name = run.name(static_cast<int>(i) + 1).substr(0, 6);
            EXPECT_NEAR(run.w.pts.H0[i + 1] + x, truth.at(name), 4 * sigma) << name;
        } else {
            EXPECT_NEAR(x, polynomial[i - 6], 4 * sigma) << "parameter " << i - 5;
        }
    }
}

}  // namespace
}  // namespace kamir::test
