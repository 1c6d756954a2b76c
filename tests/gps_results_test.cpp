// GPS session results: the tests of one height difference (BEOTST), the
// reference point test (REFTST), the line layouts, and whole sessions with
// struck points, a spur point, one-difference sessions and the rejection
// switch ITEST.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

#include "adjust/globaltest.h"
#include "adjust/solution.h"
#include "gps/refpoint.h"
#include "gps/sessionresults.h"
#include "gps_fixture.h"
#include "gps_reference.h"
#include "io/cp437.h"
#include "reports/levellingreport.h"
#include "reports/network.h"
#include "reports/sessiongrosserror.h"
#include "reports/sessionlines.h"
#include "reports/sessionreport.h"
#include "reports_fixture.h"

namespace kamir::test {
namespace {

constexpr double s0 = 0.005;

TestGlobals globals(int f, double s0post, bool planning = false)
{
    TestGlobals g;
    g.s0 = s0;
    g.s0post = s0post;
    g.f = f;
    g.DELTA0 = 4.1547;
    g.KTPRIO = 3.3;
    g.KTPOST = 3.2;
    g.SPPOST = 0.002;
    g.planning = planning;
    return g;
}

// A 2 x 2 session with a diagonal weight matrix, as the products give it:
// W_kk = p_k r_k and (Pv)_k = p_k v_k.
struct DiagonalSession {
    double p[2] = {4.0, 1.5625};
    double r[2] = {0.6, 0.35};
    double v[2] = {0.003, -0.0022};
    Matrix W{3, 3}, P{3, 3};
    std::vector<double> Pv = std::vector<double>(3, 0.0);

    DiagonalSession()
    {
        for (int k = 1; k <= 2; ++k) {
            const double pk = p[k - 1];
            P(k, k) = pk;
            W(k, k) = pk * r[k - 1];
            Pv[static_cast<std::size_t>(k)] = pk * v[k - 1];
        }
        W(1, 2) = W(2, 1) = -0.7;  // not read by the single tests
    }
};

// With a diagonal weight matrix the GPS test is the levelling test:
// TPRIO = |v| sqrt(p)/(s0 sqrt r), GF = -v/r, the leave-one-out variance
// (f s0post^2 - p v^2/r)/(f - 1), EF = |GF| sqrt(p (1 - r))/s0.
TEST(GpsObservationTest, DiagonalWeightsGiveTheLevellingFormulas)
{
    DiagonalSession d;
    const double SPf = 0.0017;
    for (int f : {5, 1, 0}) {
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE("f = " + std::to_string(f) + ", k = " + std::to_string(k));
            const double p = d.p[k - 1], r = d.r[k - 1], v = d.v[k - 1], s0post = 0.004;
            const GpsTest t = BEOTST(d.W.view(), d.P.view(), d.Pv, k, globals(f, s0post), SPf, r);
            EXPECT_NEAR(t.TPRIO, std::fabs(v) * std::sqrt(p) / (s0 * std::sqrt(r)), 1e-12);
            if (f > 1) {
                const double sk = std::sqrt((f * s0post * s0post - p * v * v / r) / (f - 1));
                const double EF = std::fabs(v / r) * std::sqrt(p * (1 - r)) / s0;
                EXPECT_NEAR(t.GF, -v / r, 1e-15);
                EXPECT_NEAR(t.TPOST, std::fabs(v) * std::sqrt(p) / (sk * std::sqrt(r)), 1e-12);
                EXPECT_NEAR(t.EF, EF, 1e-12);
                EXPECT_NEAR(t.EFpost, EF * s0 / s0post, 1e-12);
                EXPECT_NEAR(t.EFSP, EF * SPf, 1e-15);
            } else {
                // f = 1: the t-test uses s0post, nothing is estimated; f = 0: no t-test.
                EXPECT_NEAR(t.TPOST, f == 1 ? std::fabs(v) * std::sqrt(p) / (s0post * std::sqrt(r)) : 0.0, 1e-12);
                EXPECT_EQ(t.GF, 0.0);
                EXPECT_EQ(t.EF, 0.0);
            }
        }
    }
}

TEST(GpsObservationTest, PlanningGivesTheBoundaryValueAndNoRedundancyNothing)
{
    DiagonalSession d;
    const double p = d.p[0], r = d.r[0];
    const GpsTest t = BEOTST(d.W.view(), d.P.view(), d.Pv, 1, globals(5, s0, true), 0.002, r);
    const double GRZW = 4.1547 * s0 / std::sqrt(p * r);
    EXPECT_NEAR(t.GRZW, GRZW, 1e-15);
    EXPECT_NEAR(t.EF, GRZW * std::sqrt(p * (1 - r)) / s0, 1e-12);
    EXPECT_EQ(t.EFpost, t.EF);
    EXPECT_EQ(t.TPRIO, 0.0);

    const GpsTest none = BEOTST(d.W.view(), d.P.view(), d.Pv, 1, globals(5, 0.004), 0.002, 1e-17);
    EXPECT_EQ(none.TPRIO, 0.0);
    EXPECT_EQ(none.EF, 0.0);
}

// A residual that carries more than the whole vTPv makes the
// leave-one-out variance negative by rounding or by inconsistent figures:
// its absolute value is taken and the run goes on.
TEST(GpsObservationTest, NegativeLeaveOneOutVarianceTakesItsAbsoluteValue)
{
    DiagonalSession d;
    const double p = d.p[0], r = d.r[0], v = d.v[0], s0post = 0.001;
    const double s2 = (2 * s0post * s0post - p * v * v / r) / 1.0;
    ASSERT_LT(s2, 0.0);
    const GpsTest t = BEOTST(d.W.view(), d.P.view(), d.Pv, 1, globals(2, s0post), 0.002, r);
    EXPECT_NEAR(t.TPOST, std::fabs(v) * std::sqrt(p) / (std::sqrt(-s2) * std::sqrt(r)), 1e-12);
}

// A session of one height difference: the common-error hypothesis is the
// observation itself, with the opposite sign of the error.
TEST(GpsReferenceTest, OneDifferenceEqualsTheObservationTest)
{
    DiagonalSession d;
    for (bool planning : {false, true}) {
        const TestGlobals g = globals(5, planning ? s0 : 0.004, planning);
        const GpsTest obs = BEOTST(d.W.view(), d.P.view(), d.Pv, 1, g, 0.0, d.r[0]);
        const RefTest ref = reference_test(d.W.view(), d.P.view(), d.Pv, 1, g, 0);
        EXPECT_NEAR(ref.r, d.r[0], 1e-15);
        EXPECT_NEAR(ref.TPRIO, obs.TPRIO, 1e-12);
        EXPECT_NEAR(ref.TPOST, obs.TPOST, 1e-12);
        EXPECT_NEAR(ref.GF, -obs.GF, 1e-15);
        EXPECT_NEAR(ref.GRZW, obs.GRZW, 1e-15);
        EXPECT_NEAR(ref.EF, obs.EF, 1e-12);
    }
}

// The decision of ITEST with one test above its critical value, the other
// or both: TPRIO = 1.549 and TPOST = 3.464 for the first height difference.
TEST(GpsReferenceTest, RejectionFollowsItest)
{
    DiagonalSession d;
    const RefTest base = reference_test(d.W.view(), d.P.view(), d.Pv, 1, globals(5, 0.004), 0);
    ASSERT_NEAR(base.TPRIO, 0.012 / (s0 * std::sqrt(2.4)), 1e-12);
    ASSERT_NEAR(base.TPOST, 0.012 / (std::sqrt(5e-6) * std::sqrt(2.4)), 1e-12);
    struct Case {
        double KTPRIO, KTPOST;
        bool rejected[5];  // ITEST 0 .. 4
    };
    const Case cases[] = {
        {base.TPRIO - 0.1, base.TPOST + 0.1, {false, true, false, true, false}},  // only TPRIO above
        {base.TPRIO + 0.1, base.TPOST - 0.1, {true, false, false, true, false}},  // only TPOST above
        {base.TPRIO - 0.1, base.TPOST - 0.1, {true, true, true, true, false}},    // both
        {base.TPRIO, base.TPOST, {false, false, false, false, false}},            // equality accepts
    };
    for (const Case& c : cases)
        for (int itest = 0; itest <= 4; ++itest) {
            TestGlobals g = globals(5, 0.004);
            g.KTPRIO = c.KTPRIO;
            g.KTPOST = c.KTPOST;
            const RefTest t = reference_test(d.W.view(), d.P.view(), d.Pv, 1, g, itest);
            EXPECT_EQ(t.rejected, c.rejected[itest]) << "ITEST " << itest << " KTPRIO " << c.KTPRIO;
        }
}

// Report block and results lines of a rejected reference point, a planned
// one, and one without control. Values worked by hand for S_P = 4,
// S_W = 2.4, S_v = 0.012, f = 5, s0post = 0.004, SPPOST = 0.002:
// TPRIO = 0.012/(0.005 sqrt 2.4) = 1.549, s'^2 = (5*1.6e-5 - 6e-5)/4 =
// 5e-6, TPOST = 0.012/(sqrt(5e-6) sqrt 2.4) = 3.464, GF = 0.005,
// EF = sqrt 1.6 = 1.265, EFpost = 1.581.
TEST(GpsReferenceTest, BlocksOfTheThreeOutcomes)
{
    DiagonalSession d;
    const std::string ten(10, ' ');
    struct Case {
        TestGlobals g;
        double w11;
        std::vector<std::string> report, results;
    };
    TestGlobals rejecting = globals(5, 0.004);
    rejecting.KTPRIO = 1.0;
    const Case cases[] = {
        {rejecting, 2.4,
         {ten + "----------------------------------", ten + "A - PRIORI - TESTGROESSE =  1.5",
          ten + "A-POSTERIORI-TESTGROESSE =  3.5", ten + "----------------------------------",
          ten + io::cp437("SCHÄTZWERT G.F   = ") + "0.005 (m)", ten + std::string(32, '-'),
          ten + "EF - PRIORI      =   1.3 (-)", ten + "EF*SP-PRIORI     = 0.003 (m)", ten + std::string(32, '-'),
          ten + "EF-POSTERIORI    =   1.6 (-)", ten + "EF*SP-POSTERIORI = 0.003 (m)", ten + std::string(32, '-')},
         {"TESTS REFERENZ-PUNKT  = REF1       ", "A-PRIO-TEST           =   1.5", "A-POST-TEST           =   3.5",
          "SCHAEZWERT G.F        = 0.005", "EF - PRIORI           =   1.3", "EF*SP-PRIORI          = 0.003",
          "EF-POSTERIORI         =   1.6", "EF*SP-POSTERIORI      = 0.003"}},
        // Planning: GRZW = 4.1547*0.005/sqrt 2.4 = 0.0134, EF = GRZW sqrt 1.6/0.005 = 3.393.
        {globals(5, s0, true), 2.4,
         {ten + "GRENZWERT = 0.013 (m)", ten + "----------------------------------", ten + "EF - WERT =   3.4 (-)",
          ten + "EF*SP     = 0.007 (m)", ten + "----------------------------------"},
         {"TESTS REFERENZ-PUNKT  = REF1       ", "GRENZWERT = 0.013", "EF - WERT =   3.4", "EF*SP     = 0.007"}},
        {globals(5, 0.004), 0.0,
         {"", ten + "REFERENZPUNKT IST NICHT KONTROLLIERBAR", ""},
         {"TESTS REFERENZ-PUNKT  = REF1       ", ">> NICHT KONTROLLIERBAR"}},
    };
    for (const Case& c : cases) {
        InputRun run("\n");
        run.rs.net.card.ITEST = 1;
        d.W(1, 1) = c.w11;
        REFTST(run.ch, run.rs, io::fit("REF1", 11), reference_test(d.W.view(), d.P.view(), d.Pv, 1, c.g, 1),
               c.g.planning);
        const int lines = run.ch.report.frame.LINECT;
        std::vector<std::string> rep;
        for (const std::string& l : run.report()) rep.push_back(" " + l);
        const std::vector<std::string> heading = {" ", " ", ten + std::string(34, '='), ten + "REFERENZPUNKT - TEST ",
                                                  ten + "PUNKTBEZEICHNUNG: REF1       ", ten + std::string(34, '=')};
        std::vector<std::string> want = heading;
        for (const std::string& l : c.report) want.push_back(l.empty() ? " " : l);
        EXPECT_EQ(rep, want);
        EXPECT_EQ(lines, 6 + (c.w11 == 0.0 ? 1 : c.g.planning ? 5 : 12));
        EXPECT_EQ(run.results(), c.results);
    }
}

// The four line forms, with the fields worked by hand from their layouts.
TEST(GpsSessionLines, FourCasesOfAnObservation)
{
    GpsObservation o;
    o.ref = "REF1       ";
    o.point = "P7         ";
    o.dh = 12.34567;
    o.sigma = 0.00123;
    o.KORR = -0.01234;
    o.VERB = 0.00056;
    o.r = 0.456;
    o.t.TPRIO = 1.23;
    o.t.TPOST = 1.46;
    o.t.GF = -0.00123;
    o.infl.EP = 0.00044;
    o.t.EF = 2.34;
    o.t.EFSP = 0.01234;
    o.t.EFpost = 2.71;
    o.t.EFpostSP = 0.02468;
    o.SZ = 37;
    o.controlled = true;
    const std::string names = "REF1        P7         ";
    EXPECT_EQ(gps_report_line(o, false).str(),
              " " + names + "    12.3457" + " 0.00123" + "  -0.0123" + "  0.0006" + "   46." + "   1.2" + "   1.5");
    EXPECT_EQ(gps_results_line(o, false).str(), names + "    12.34567" + " 0.00123" + "  -0.01234" + "  0.0006" +
                                                    "   46." + "  1.2" + "   1.5" + " -0.0012" + " 0.0004" + "  2.3" +
                                                    "  0.012" + "  2.7" + "  0.025" + "  37");
    o.controlled = false;
    EXPECT_EQ(gps_report_line(o, false).str(),
              " " + names + "   12.34567" + " 0.00123" + "  -0.0123" + "  0.0006" + " >> NICHT KONTR. <<");
    EXPECT_EQ(gps_results_line(o, false).str(),
              names + "    12.34567" + " 0.00123" + "  -0.01234" + "  0.0006" + " 0.0  >> NICHT KONTROLLIERT <<");

    GpsObservation p = o;
    p.KORR = 0.0;
    p.VERB = 0.0;
    p.t = GpsTest{};
    p.t.GRZW = 0.01234;
    p.t.EF = 2.34;
    p.EFX = 1.71;
    p.EFXSP = 0.00567;
    p.controlled = true;
    EXPECT_EQ(gps_report_line(p, true).str(), " " + names + "   12.34567" + " 0.0012" + " .0" + "  46." + " 0.0123" +
                                                  " 0.0004" + " 2.3" + " 1.7" + "  37" + " 0.0057");
    EXPECT_EQ(gps_results_line(p, true).str(), names + "    12.34567" + "  0.00123" + " 0.0" + "  46." + "   0.0" +
                                                   "   0.0" + "   0.0123" + "   0.0004" + "   2.3" + "   1.7" +
                                                   "    37" + "   0.0057");
    p.controlled = false;
    EXPECT_EQ(gps_report_line(p, true).str(), " " + names + "   12.3457" + "  0.0012" + " 0.0" + " >> NICHT KONTROLLIERBAR <<");
    EXPECT_EQ(gps_results_line(p, true).str(),
              names + "    12.3457" + "  0.0012" + " 0.0" + " 0.0  >> NICHT KONTROLLIERBAR <<");
}

TEST(GpsSessionLines, GrossErrorBlock)
{
    InputRun run("\n");
    GFBLOK(run.ch.report, {-0.00123, 0.00044, 1.71, 0.00567, 1.98, 0.00657, 37});
    const std::string b25(25, ' ');
    std::vector<std::string> want = {
        b25 + "GF            = -0.001 (m)   EP           =   0.0004 (m)",
        b25 + "EFX-PRIO      =    1.7 (-)  (EFX-PRIO)*SP =    0.006 (m)",
        b25 + "EXF-POST      =    2.0 (-)  (EFX-POST)*SP =    0.007 (m)",
        std::string(54, ' ') + "PARAMETER-SCHLUPF =  37 (%)"};
    for (std::string& l : want) l = l.substr(1);  // the control character is not printed
    EXPECT_EQ(run.report(), want);
}

// A connected network of four new points and two fixed ones, with IANSATZ
// 0 (no coordinates needed) and four sessions: one with a spur point that
// only GPS determines, a one-difference session, a model-0 session with a
// struck middle point and a model-1 session whose reference is struck.
std::string small_network(int itest, const std::string& n3_in_session1 = "141.5010")
{
    std::string t = card_text("2", "6 0 0.05 0.9", "7 0 0 0 0 0 0", "4 0 " + std::to_string(itest) + " 1.0");
    t += point_record("F1", "100.0", "4") + point_record("F2", "103.0", "4") + point_record("N1", "102.0", "0") +
         point_record("N2", "100.8", "0") + point_record("N3", "101.5", "0") + point_record("N4", "104.2", "0");
    t += levelling_record("1", "F1", "N1", "2.00350", "0.00300") + levelling_record("2", "N1", "F2", "0.99640", "0.00400") +
         levelling_record("3", "F2", "N2", "-2.19730", "0.00500") + levelling_record("4", "N2", "F1", "-0.80260", "0.00200") +
         levelling_record("5", "N1", "N2", "-1.20010", "0.00600") + levelling_record("6", "N3", "N1", "0.50160", "0.00300") +
         levelling_record("7", "N2", "N3", "0.69920", "0.00450");
    t += session_header(5, 1, "0.002") + "\n" + gps_point("N1", "142.0035") + gps_point("N2", "140.8020") +
         gps_point("N3", n3_in_session1) + gps_point("N4", "144.2100") + gps_point("F1", "140.0000");
    t += session_header(2, 2) + "\n" + gps_point("N2", "140.8028", "0.003") + gps_point("F2", "143.0000", "0.002");
    t += session_header(4, 0) + "s3.cov\n" + gps_point("N1", "142.0028") + gps_point("N3", "141.5015", "", "X") +
         gps_point("N2", "140.8019") + gps_point("F2", "143.0002");
    t += session_header(3, 1, "0.003") + "\n" + gps_point("N3", "141.5009") + gps_point("N1", "142.0030") +
         gps_point("N2", "140.8025", "", "X");
    return t;
}

class SmallRun : public GpsRun {
public:
    explicit SmallRun(int itest, const std::string& n3 = "141.5010") : GpsRun(small_network(itest, n3), ScanCounts{6, 7, 4, 5})
    {
        write_beside("s3.cov", "1\n4e-6 1e-6 1e-6 1e-6\n1e-6 9e-6 2e-6 1e-6\n1e-6 2e-6 6e-6 2e-6\n1e-6 1e-6 2e-6 5e-6\n");
        einpar();
        einniv();
        gpsses();
        solve();
    }
};

// Rows of the results file by session: "reference point", then the points.
std::vector<std::vector<std::string>> session_rows(const std::vector<std::string>& results)
{
    std::vector<std::vector<std::string>> out;
    for (std::size_t k = 0; k < results.size(); ++k) {
        if (results[k] != "/GPSREL-POST") continue;
        std::vector<std::string> rows;
        for (std::size_t j = k + 1; j < results.size() && !results[j].empty(); ++j) {
            const std::string& l = results[j];
            if (l.rfind("TESTS REFERENZ-PUNKT  = ", 0) == 0) rows.push_back(words(l.substr(24))[0]);
            if (l.size() > 24 && l[0] != ';' && l.find(" = ") == std::string::npos)
                rows.push_back(words(l)[0] + ">" + words(l)[1]);
        }
        out.push_back(rows);
    }
    return out;
}

// Struck points leave the results, a struck reference hands its role to
// the last retained point; every residual agrees with an independent
// adjustment that uses the stored weights of the sessions.
TEST(GpsSessionResults, RetainedPointsAndTheirReferences)
{
    SmallRun run(0);
    const std::vector<GroupShare> shares =
        GPSAUS(run.ch, run.rs, run.w.pts, run.w.gps, *run.sol);

    // Independent adjustment: unknowns N1 .. N4, F1 and F2 fixed.
    const std::vector<std::string> unknowns = {"N1", "N2", "N3", "N4"};
    auto row = [&](const std::string& to, const std::string& from) {
        gpsref::Vec a(4, 0.0);
        for (std::size_t c = 0; c < 4; ++c) {
            if (unknowns[c] == to) a[c] += 1.0;
            if (unknowns[c] == from) a[c] -= 1.0;
        }
        return a;
    };
    auto h0 = [&](const std::string& n) { return run.w.pts.HAUSG[static_cast<std::size_t>(run.index(n))]; };
    std::map<std::string, double> approx = {{"F1", 100.0}, {"F2", 103.0}, {"N1", 102.0}, {"N2", 100.8}, {"N3", 101.5}, {"N4", 104.2}};
    std::vector<gpsref::Block> blocks;
    const std::vector<std::tuple<std::string, std::string, double, double>> lines = {
        {"F1", "N1", 2.0035, 0.003}, {"N1", "F2", 0.9964, 0.004}, {"F2", "N2", -2.1973, 0.005}, {"N2", "F1", -0.8026, 0.002},
        {"N1", "N2", -1.2001, 0.006}, {"N3", "N1", 0.5016, 0.003}, {"N2", "N3", 0.6992, 0.0045}};
    for (const auto& [from, to, dh, sigma] : lines)
        blocks.push_back({{row(to, from)}, {dh - (approx[to] - approx[from])}, {{(s0 / sigma) * (s0 / sigma)}}});
    struct Obs { std::string point; double h; };
    const std::vector<std::pair<std::vector<Obs>, Obs>> sessions = {
        {{{"N1", 142.0035}, {"N2", 140.8020}, {"N3", 141.5010}, {"N4", 144.2100}}, {"F1", 140.0}},
        {{{"N2", 140.8028}}, {"F2", 143.0}},
        {{{"N1", 142.0028}, {"N2", 140.8019}}, {"F2", 143.0002}},
        {{{"N3", 141.5009}}, {"N1", 142.0030}}};
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        gpsref::Block b;
        const auto& [points, ref] = sessions[s];
        for (const Obs& o : points) {
            b.A.push_back(row(o.point, ref.point));
            b.l.push_back((o.h - ref.h) - (approx[o.point] - approx[ref.point]));
        }
        for (const auto& w : run.weights(static_cast<int>(s) + 1, static_cast<int>(points.size()))) b.P.push_back(w);
        blocks.push_back(b);
    }
    const gpsref::Solution sol = gpsref::solve(blocks, 4);
    ASSERT_EQ(run.rs.st.NRED, sol.f);
    for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(h0(unknowns[c]), approx[unknowns[c]] + sol.x[c], 1e-10);

    const std::vector<std::string> results = run.results();
    const std::vector<std::vector<std::string>> rows = session_rows(results);
    const std::vector<std::vector<std::string>> want = {
        {"F1", "F1>N1", "F1>N2", "F1>N3", "F1>N4"}, {"F2", "F2>N2"}, {"F2", "F2>N1", "F2>N2"}, {"N1", "N1>N3"}};
    EXPECT_EQ(rows, want);
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const gpsref::Vec& v = sol.v[lines.size() + s];
        double omega = gpsref::dot(v, gpsref::mul(blocks[lines.size() + s].P, v));
        EXPECT_NEAR(shares[s + 1].OMEGA, omega, 1e-14) << "session " << s + 1;
    }
    // The spur point N4 has no redundancy: its lines carry the markers,
    // and its redundancy number (0) still enters the session's share.
    auto ends_with = [](const std::string& l, const std::string& tail) {
        return l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(ends_with(line_starting(results, "F1          N4"), " 0.0  >> NICHT KONTROLLIERT <<"));
    const std::vector<std::string> rep = run.records();
    EXPECT_TRUE(ends_with(line_starting(rep, " F1          N4"), " >> NICHT KONTR. <<"));
    const gpsref::Block& b1 = blocks[lines.size()];
    double red1 = 0.0;
    for (std::size_t k = 0; k < b1.l.size(); ++k) {
        double qllp = 0.0;
        for (std::size_t j = 0; j < b1.l.size(); ++j)
            qllp += gpsref::dot(b1.A[k], gpsref::mul(sol.Q, b1.A[j])) * b1.P[j][k];
        red1 += 1.0 - qllp;
        if (k == 3) {
            EXPECT_NEAR(1.0 - qllp, 0.0, 1e-12) << "spur point N4";
        }
    }
    EXPECT_NEAR(shares[1].RED, red1, 1e-9);
}

// A triangle of GPS height differences, all with sigma 2 mm (weight p):
// session 1 gives N1 - F1 = 1.0040 and N2 - F1 = 2.0010 (F1 fixed),
// session 2 N2 - N1 = 1.0000. The loop misses by w = -3 mm; with equal
// weights by hand:
//   v = (w/3, -w/3, w/3), r = 1/3 each, Pv_k = p v_k, W_kk = p/3,
//   TPRIO = |w| / (sigma sqrt 3), s0post^2 = p w^2 / 3, TPOST = 1,
//   sigma of the adjusted difference = |w| sqrt 2 / 3; with only one
//   redundancy no gross error is estimated (GF 0). A common error in the GPS height of F1 moves N1 and
// N2 alike, which session 2 cannot see: the reference of session 1 is not
// controllable; session 2 tests N1 like its one difference.
TEST(GpsSessionResults, TriangleOfDifferencesAgreesWithTheHandSolution)
{
    const std::string control = card_text("2", "3 0 0.05 0.9", "0 0 0 0 0 0 0", "2 0 0 1.0") +
                                point_record("F1", "100.0", "4") + point_record("N1", "101.0", "0") +
                                point_record("N2", "102.0", "0") + session_header(3, 1, "0.002", "1.0") + "\n" +
                                gps_point("N1", "141.0040") + gps_point("N2", "142.0010") + gps_point("F1", "140.0000") +
                                session_header(2, 1, "0.002", "1.0") + "\n" + gps_point("N2", "142.0000") +
                                gps_point("N1", "141.0000");
    GpsRun run(control, ScanCounts{3, 0, 2, 3});
    run.einpar();
    run.einniv();
    run.gpsses();
    run.solve();

    const double sigma = 0.002, w = -0.003, p = (Statistics::SIGMA0 / sigma) * (Statistics::SIGMA0 / sigma);
    const LineSink quiet = [](std::string_view) {};
    const TestGlobals g = test_globals(run.rs);
    EXPECT_NEAR(g.s0post, std::sqrt(p * w * w / 3.0), 1e-12);
    const SessionResult s1 = session_results(run.rs, g, 1, run.w.pts, run.w.gps.session(1), *run.sol, quiet, quiet);
    const SessionResult s2 = session_results(run.rs, g, 2, run.w.pts, run.w.gps.session(2), *run.sol, quiet, quiet);
    ASSERT_EQ(s1.obs.size(), 2u);
    ASSERT_EQ(s2.obs.size(), 1u);

    struct Row {
        const GpsObservation& o;
        std::string point, ref;
        double dh, v;
    };
    const Row rows[] = {{s1.obs[0], "N1", "F1", 1.0040, w / 3},
                        {s1.obs[1], "N2", "F1", 2.0010, -w / 3},
                        {s2.obs[0], "N2", "N1", 1.0000, w / 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.point + " - " + r.ref);
        EXPECT_EQ(r.o.point, io::fit(r.point, 11));
        EXPECT_EQ(r.o.ref, io::fit(r.ref, 11));
        EXPECT_NEAR(r.o.dh, r.dh, 1e-12);
        EXPECT_NEAR(r.o.VERB, r.v, 1e-9);
        EXPECT_NEAR(r.o.dh_adj, r.dh + r.v, 1e-9);
        EXPECT_NEAR(r.o.KORR, 0.0, 1e-12) << "no integration polynomial";
        EXPECT_NEAR(r.o.r, 1.0 / 3.0, 1e-9);
        EXPECT_NEAR(r.o.sigma, std::fabs(w) * std::sqrt(2.0) / 3.0, 1e-9);
        EXPECT_NEAR(r.o.t.TPRIO, std::fabs(w) / (sigma * std::sqrt(3.0)), 1e-6);
        EXPECT_NEAR(r.o.t.TPOST, 1.0, 1e-6);
        EXPECT_EQ(r.o.t.GF, 0.0);
        EXPECT_TRUE(r.o.controlled);
    }

    EXPECT_FALSE(s1.ref.controlled);
    EXPECT_EQ(s1.reference, io::fit("F1", 11));
    EXPECT_EQ(s2.reference, io::fit("N1", 11));
    EXPECT_TRUE(s2.ref.controlled);
    EXPECT_NEAR(s2.ref.r, 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(s2.ref.Sv, p * w / 3.0, 1e-9 * p);
    EXPECT_NEAR(s2.ref.Sw, p / 3.0, 1e-9 * p);
    EXPECT_EQ(s2.ref.GF, 0.0);
    EXPECT_NEAR(s2.ref.TPRIO, std::fabs(w) / (sigma * std::sqrt(3.0)), 1e-6);

    EXPECT_NEAR(s1.var.OMSES, p * 2.0 * w * w / 9.0, 1e-9 * p * w * w);
    EXPECT_NEAR(s1.var.REDSES, 2.0 / 3.0, 1e-9);
    EXPECT_NEAR(s2.var.OMSES, p * w * w / 9.0, 1e-9 * p * w * w);
    EXPECT_NEAR(s2.var.REDSES, 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(s1.share().OMEGA + s2.share().OMEGA, run.rs.st.OMEGA, 1e-12);
}

// Sessions 2 (two points) and 4 (struck reference, one point left beside
// the new one) have one height difference each: the reference test is
// the observation's test.
TEST(GpsSessionResults, OneDifferenceSessionsTestTheirReferenceLikeTheObservation)
{
    SmallRun run(0);
    for (int s : {2, 4}) {
        const LineSink quiet = [](std::string_view) {};
        const SessionResult res =
            session_results(run.rs, test_globals(run.rs), s, run.w.pts, run.w.gps.session(s), *run.sol, quiet, quiet);
        ASSERT_EQ(res.obs.size(), 1u);
        const GpsObservation& o = res.obs[0];
        EXPECT_NEAR(res.ref.r, o.r, 1e-12) << "session " << s;
        EXPECT_NEAR(res.ref.TPRIO, o.t.TPRIO, 1e-9) << "session " << s;
        EXPECT_NEAR(res.ref.TPOST, o.t.TPOST, 1e-9) << "session " << s;
        EXPECT_NEAR(res.ref.GF, -o.t.GF, 1e-12) << "session " << s;
    }
}

// The GPS rows of the network characteristics carry each session's shares;
// all groups together hold the whole redundancy.
TEST(GpsSessionResults, NetworkCharacteristicsGetTheSessionShares)
{
    SmallRun run(0);
    run.rs.st.SESGRP = GPSAUS(run.ch, run.rs, run.w.pts, run.w.gps, *run.sol);
    double red = 0.0, omega = 0.0;
    for (int s = 1; s <= 4; ++s) {
        red += run.rs.st.SESGRP[static_cast<std::size_t>(s)].RED;
        omega += run.rs.st.SESGRP[static_cast<std::size_t>(s)].OMEGA;
    }
    run.rs.st.NIVGRP = NIVAUS(run.ch, run.rs, run.w.pts, LevellingResults(run.rs, run.w.pts, run.w.niv, *run.sol));
    EXPECT_NEAR(red + run.rs.st.NIVGRP.RED, run.rs.st.NRED, 1e-9);
    EXPECT_NEAR(omega + run.rs.st.NIVGRP.OMEGA, run.rs.st.OMEGA, 1e-14);
    const NetworkStatistics stat = network_statistics(run.rs);
    ASSERT_EQ(stat.sessions.size(), 4u);
    for (int s = 1; s <= 4; ++s) {
        const GroupShare& share = run.rs.st.SESGRP[static_cast<std::size_t>(s)];
        const GroupAccuracy& row = stat.sessions[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(row.share.OMEGA, share.OMEGA);
        EXPECT_EQ(row.share.RED, share.RED);
    }
    ASSERT_TRUE(stat.gps);
    EXPECT_NEAR(stat.gps->share.OMEGA, omega, 1e-15);
    EXPECT_NEAR(stat.gps->share.RED, red, 1e-12);
    EXPECT_NEAR(stat.gps->sigma, std::sqrt(omega / red), 1e-12);
    // The writer shows the record's figures.
    NETZCH(run.ch, run.rs, stat);
    const std::vector<std::string> g = words(line_starting(section(run.results(), "/NETZ-STATISTIK"), "GPS  global = "));
    ASSERT_EQ(g.size(), 7u);
    EXPECT_NEAR(number(g[5]), stat.gps->sigma, 0.51e-5);
}

// A gross error of 3 cm in one GPS height: rules 0 to 3 reject and print
// the gross-error block under its line, any other value rejects nothing.
TEST(GpsSessionResults, ItestDecidesTheGrossErrorBlocks)
{
    for (int itest = 0; itest <= 4; ++itest) {
        SmallRun run(itest, "141.5310");
        GPSAUS(run.ch, run.rs, run.w.pts, run.w.gps, *run.sol);
        const std::vector<std::string> rep = run.records();
        const long row = find_line(rep, line_starting(rep, " F1          N3"));
        ASSERT_GE(row, 0);
        const bool block = rep[static_cast<std::size_t>(row) + 1].rfind(std::string(25, ' ') + "GF            = ", 0) == 0;
        EXPECT_EQ(block, itest != 4) << "ITEST " << itest;
        const std::size_t blocks = static_cast<std::size_t>(std::count_if(rep.begin(), rep.end(), [](const std::string& l) {
            return l.find("PARAMETER-SCHLUPF =") != std::string::npos;
        }));
        EXPECT_EQ(blocks == 0, itest == 4);
    }
}

}  // namespace
}  // namespace kamir::test

// N5 is observed by one GPS difference only (to N1): that difference has
// no redundancy, nor has the hypothesis of a common error of the session,
// r_ref = 0 exactly. The computed S_W, a sum of differences P - PQllP,
// is rounding of either sign; both paths must call it what it is, not
// decide by that sign.
namespace kamir {
TEST(RefTest, ReferencePointWithoutRedundancyIsNotControllableOnBothPaths)
{
    const std::string control =
        "Anna\nNetz\n01.02.2026\n2\n6 0 0.05 0.9\n6 0 0 0 0 0 0\n1 0 0 1.0\n"
        "H1                 125.3327 4           \n"
        "N1                 122.7386 0           \n"
        "N2                 112.6171 0           \n"
        "N3                 107.7675 0           \n"
        "N4                 115.3382 0           \n"
        "N5                 112.1480 0           \n"
        "   1 H1          N1                -2.59232   0.00200\n"
        "   2 N1          N2               -10.11868   0.00200\n"
        "   3 N2          N3                -4.84914   0.00100\n"
        "   4 N3          N4                 7.57077   0.00200\n"
        "   5 N4          H1                 9.99225   0.00100\n"
        "   6 N1          N3               -14.97042   0.00200\n"
        "   2   1  0.000500  1.000000\n\n"
        "N5                 163.1198\n"
        "N1                 173.7042\n";
    for (const SolverPath path : {SolverPath::dense, SolverPath::sparse}) {
        SCOPED_TRACE(path == SolverPath::dense ? "dense" : "sparse");
        test::ScratchDir dir;
        const std::string ctl = dir.write("netz.agl", control), rep = dir.path("netz.aus");
        RunOptions opt;
        opt.solver = path;
        ASSERT_EQ(test::run_engine(test::argtext(ctl, rep), "", opt).outcome.status, KAMIR_FINISHED);
        EXPECT_NE(test::read_file(rep).find("REFERENZPUNKT IST NICHT KONTROLLIERBAR"), std::string::npos);
        EXPECT_NE(test::read_file(rep + ".HTB").find(">> NICHT KONTROLLIERBAR"), std::string::npos);
    }
}
}  // namespace kamir
