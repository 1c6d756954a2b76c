// The adjusted heights: every point class of both network kinds, the
// tests of the stochastic connection points with their group block, and
// the four results sections, against an independent adjustment and the
// line layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "adjust/heightresults.h"
#include "io/fields.h"
#include "reports_fixture.h"

using namespace kamir;
using namespace kamir::test;
using io::A;
using io::F;
using io::Rec;
using io::X;

namespace {

// These tests check the adjusted-height output of both network kinds, fixed-and-connected and
// free. Each test builds a small Net and derives reference figures independently with adjust_net
// and leave_one_out, through connected_reference or free_reference. It then runs the engine with
// run_net or SolvedRun and compares report lines and results-file records, built field by field
// with Rec, A, F and X. An ifall of 2 is an adjustment and any other value is planning. kDelta0
// feeds the planning detection limit GRZW in connected_reference.
const double kDelta0 = std::sqrt(17.2611);  // lambda0 of alpha0 0.001, beta0 0.80
// The test checks this threshold both ways: only S2's TPRIO exceeds it, and that decides which
// point gets the gross-error block.
constexpr double kKtprio = 3.3101;  // sqrt of F(0.999; 1, 500) = 10.9567

// Fixed H1, H2; new N1, N2; stochastic S1, S2 (given 2 cm too high), S3
// (so weak that r is nearly 1) and S4 (no line reaches it: r = 0). The
// rejection rule of the lines does not concern the points.
Net connected_net(int ifall)
{
    // Point codes: 4 marks the fixed points H1 and H2, 0 the new points, and 2 the stochastic
    // points, whose fourth value is their given sigma.
    Net net;
    net.ifall = ifall;
    net.nivtst = 7;
    net.points = {{"H1", 100.000, 4},       {"S1", 101.500, 2, 0.004}, {"N1", 102.000, 0},
                  {"S2", 102.520, 2, 0.003}, {"H2", 103.000, 4},       {"S3", 104.000, 2, 0.5},
                  {"N2", 100.800, 0},       {"S4", 110.000, 2, 0.01}};
    // S3 is reached only through H2-S3, and no line touches S4.
    net.lines = {{"H1", "N1", 2.0040, 0.003}, {"N1", "H2", 0.9950, 0.004},  {"H2", "N2", -2.1960, 0.005},
                 {"N2", "H1", -0.8010, 0.002}, {"N1", "N2", -1.2050, 0.006}, {"S1", "N1", 0.5020, 0.003},
                 {"N2", "S1", 0.6980, 0.0045}, {"S2", "N1", -0.5000, 0.002}, {"N2", "S2", 1.7010, 0.003},
                 {"H2", "S3", 1.0010, 0.001},  {"H1", "H2", 3.0010, 0.005}};
    return net;
}

// Reference figures of one point.
struct PointRef {
    // Fixed points keep h as given, with genau and dx left at 0.
    double h = 0.0, genau = 0.0, dx = 0.0;
    // stochastic points only
    double p = 0.0, sigbeo = 0.0, r = 0.0, tprio = 0.0, tpost = 0.0, gf = 0.0, grzw = 0.0, ep = 0.0, ef = 0.0,
           efsp = 0.0;
};

struct Reference {
    // Points are keyed by their untrimmed name as given in the Net.
    std::map<std::string, PointRef> pt;
    double s0post = kS0;
    // red sums the stochastic points' partial redundancies r; omega sums p * dx^2 over them.
    double red = 0.0, omega = 0.0;  // connection-point group
};

double largest_diagonal(const Mat& q)
{
    // Starting at 0 makes an empty matrix give 0, and sppost then comes out 0.
    double m = 0.0;
    for (std::size_t i = 0; i < q.size(); ++i) m = std::max(m, q[i][i]);
    return m;
}

Reference connected_reference(const Net& net)
{
    // Only ifall 2 is an adjustment; any other value is treated as planning.
    const bool planning = net.ifall != 2;
    const NetAdjustment adj = adjust_net(net);
    const LsqResult& ls = adj.lsq;
    Reference ref;
    // A plan has no residuals, so the a priori kS0 is used in place of an estimated s0.
    ref.s0post = planning ? kS0 : ls.s0post();
    // The largest diagonal entry of Q scales EF into the EF*SP figure.
    const double sppost = ref.s0post * std::sqrt(largest_diagonal(ls.Q));
    // The stochastic points' pseudo-observation rows follow the levelling lines in point order.
    // row advances only past code-2 points that have a column.
    int row = static_cast<int>(net.lines.size());
    for (const NetPoint& np : net.points) {
        PointRef& r = ref.pt[np.name];
        const int c = adj.column.at(np.name);
        r.h = np.h;
        // A negative column means the point is not an unknown, so it keeps its given height and
        // zero figures.
        if (c < 0) continue;
        const auto cu = static_cast<std::size_t>(c);
        r.dx = ls.x[cu];
        r.h = np.h + r.dx;
        r.genau = ref.s0post * std::sqrt(ls.Q[cu][cu]);
        if (np.code != 2) continue;
        const auto ru = static_cast<std::size_t>(row);
        r.p = adj.rows[ru].p;
        r.sigbeo = ref.s0post / std::sqrt(r.p);
        r.r = ls.r[ru];
        ref.red += r.r;
        ref.omega += r.p * r.dx * r.dx;
        // Points with no redundancy, such as S4 with r = 0, cannot be tested and keep zero test
        // figures.
        if (r.r > 1e-5) {
            const double qvv = r.r / r.p;
            if (planning) {
                // GRZW is kDelta0 * s0 / sqrt(p * r). This is the smallest error the test would
                // find with the assumed power.
                r.grzw = kDelta0 * kS0 / std::sqrt(r.p * r.r);
                r.ep = r.p * ls.Q[cu][cu] * r.grzw;  // effect on the adjusted height
                r.ef = effect_on_unknowns(adj, row, r.grzw) / kS0;
            } else {
                // In adjustment mode this recomputes the variance and gross error with this row
                // left out, for TPOST and GF.
                const LeaveOneOut loo = leave_one_out(net, row);
                // Here qvv = r/p is the residual cofactor, so TPRIO = |dx| / (s0 * sqrt(r/p)).
                r.tprio = std::fabs(r.dx) / (kS0 * std::sqrt(qvv));
                r.tpost = std::fabs(r.dx) / std::sqrt(loo.variance * qvv);
                r.gf = loo.gross_error;
                r.ep = r.p * ls.Q[cu][cu] * r.gf;
                // EF scales the estimated gross error by sqrt(1 - r) / s0post.
                r.ef = std::fabs(r.gf) * std::sqrt(1.0 - r.r) / ref.s0post;
            }
            r.efsp = r.ef * sppost;
        }
        ++row;
    }
    return ref;
}

// Names are padded or cut to the 11-character name field.
std::string name11(const std::string& name) { return io::fit(name, 11); }

// Layouts B (new points) and C (fixed points), report and results file.
void expect_plain_points(const EngineFiles& files, const Reference& ref)
{
    const std::vector<std::string> npt = records(files.results, "/NPT-POST");
    const std::vector<std::string> fpa = records(files.results, "/FPA-POST");
    ASSERT_EQ(npt.size(), 2u);
    ASSERT_EQ(fpa.size(), 2u);
    for (const char* name : {"N1", "N2"}) {
        const PointRef& r = ref.pt.at(name);
        const std::string n = name11(name);
        // This is the results-file layout of a new point: name, height F12.5, accuracy F9.5 and
        // correction F12.5.
        const std::string record =
            (Rec() << A(11, n) << X(1) << F(12, 5, r.h) << F(9, 5, r.genau) << X(1) << F(12, 5, r.dx)).str();
        EXPECT_NE(std::find(npt.begin(), npt.end(), record), npt.end()) << record;
        EXPECT_EQ(line_starting(files.report, n),
                  (Rec() << A(11, n) << X(2) << F(9, 4, r.h) << F(9, 4, r.genau) << X(1) << F(9, 4, r.dx)).str());
    }
    for (const char* record :
         {"H1             100.00000   0.00000  0.00000", "H2             103.00000   0.00000  0.00000"})
        EXPECT_NE(std::find(fpa.begin(), fpa.end(), record), fpa.end()) << record;
    // A fixed point in the report shows its given height with zero accuracy and correction.
    EXPECT_EQ(line_starting(files.report, name11("H2")), "H2         " "   103.0000   0.00000    0.00000");
    // "/FPA-POST" follows the new points without an empty line.
    const long at = find_line(files.results, "/FPA-POST");
    ASSERT_GT(at, 0);
    // The line just before "/FPA-POST" must not be blank, so that header follows the new points
    // directly.
    EXPECT_FALSE(files.results[static_cast<std::size_t>(at) - 1].empty());
}

// The accuracy factor line is sg / kS0, printed with two decimals.
void expect_group_block(const EngineFiles& files, double red, double omega, double sg)
{
    const std::string rule(54, '-');
    expect_block(files.report, {
                                   "GENAUIGKEITSBEWERTUNG / A-POSTERIORI-VARIANZSCHAETZUNG",
                                   "  S T O C H A S T .   A N S C H L U S S P U N K T E   ",
                                   rule,
                                   (Rec("TEILREDUNDANZSUMME   : ") << F(12, 3, red)).str(),
                                   (Rec("OMEGA-ANTEIL         : ") << F(12, 9, omega)).str(),
                                   (Rec("A-POSTERIORI VARIANZ : ") << F(12, 5, sg)).str(),
                                   (Rec("GENAUIGKEITS-FAKTOR  : ") << F(12, 2, sg / kS0)).str(),
                                   rule,
                                   "",
                                   "",
                               });
}

TEST(HeightsReport, ConnectedNetworkAdjustment)
{
    const Net net = connected_net(2);
    const Reference ref = connected_reference(net);
    const EngineFiles files = run_net(net);

    expect_block(files.report, {
                                   "         A U S G E G L I C H E N E   H O E H E N",
                                   "         " + std::string(39, '-'),
                                   "         A N G E S C H L O S S E N E S   N E T Z",
                                   "         " + std::string(39, '-'),
                                   "          BEWEGLICHE  ANSCHLUSSPUNKTE :   4",
                                   "          HIERARISCHE ANSCHLUSSPUNKTE :   2",
                                   "                           NEU-PUNKTE :   2",
                                   "         " + std::string(39, '*'),
                                   "",
                                   "",
                                   std::string(74, '-'),
                                   "PUNKTNAME    END.HOEHE    GENAU      DX/V   ||  SIGBEO   EV  T-PRIO T-POST",
                                   "              (m)          (m)       (m)    ||   (m)     (%)   (-)    (-) ",
                                   std::string(74, '-'),
                                   "",
                                   "           BEWEGLICHE ANSCHLUSSPUNKTE",
                                   "           ==========================",
                               });
    // The section holds a header line and one record per stochastic point, S1 to S4.
    const std::vector<std::string> fps = section(files.results, "/FPS-POST");
    ASSERT_EQ(fps.size(), 5u);
    EXPECT_EQ(fps[0], ";  NAMEH(I)          H(I)  GENAU(I)    S_POST VERB(I)  RED  "
                      "TPRIO TPOST     GF      EP       EF  EF*SP");

    for (const char* name : {"S1", "S2", "S3"}) {
        SCOPED_TRACE(name);
        const PointRef& r = ref.pt.at(name);
        const std::string n = name11(name);
        const std::string record = (Rec() << A(11, n) << X(1) << F(12, 5, r.h) << X(1) << F(9, 5, r.genau) << X(1)
                                          << F(9, 5, r.sigbeo) << X(1) << F(7, 5, r.dx) << X(1)
                                          << F(3, 0, 100.0 * r.r) << X(1) << F(6, 1, r.tprio) << X(1)
                                          << F(4, 1, r.tpost) << X(1) << F(11, 5, r.gf) << X(1) << F(10, 5, r.ep)
                                          << F(7, 1, r.ef) << X(1) << F(9, 4, r.efsp))
                                         .str();
        EXPECT_NE(std::find(fps.begin(), fps.end(), record), fps.end()) << record;
        EXPECT_EQ(line_starting(files.report, n),
                  (Rec() << A(11, n) << X(2) << F(11, 5, r.h) << F(9, 5, r.genau) << X(1) << F(9, 5, r.dx) << X(5)
                         << F(8, 5, r.sigbeo) << X(2) << F(3, 0, 100.0 * r.r) << X(2) << F(6, 1, r.tprio) << X(1)
                         << F(4, 1, r.tpost))
                      .str());
    }
    // S3: r rounds to 100 %, too wide for the three columns.
    EXPECT_NE(line_starting(files.report, name11("S3")).find("  ***  "), std::string::npos);

    // Only S2 exceeds the critical value of TPRIO: its gross-error block.
    ASSERT_GT(ref.pt.at("S2").tprio, kKtprio);
    for (const char* name : {"S1", "S3"}) ASSERT_LT(ref.pt.at(name).tprio, kKtprio);
    const PointRef& s2 = ref.pt.at("S2");
    // The line index is needed because the gross-error block must fill the four report lines right
    // after S2's line.
    const long at = find_line(files.report, line_starting(files.report, name11("S2")));
    ASSERT_GE(at, 0);
    const auto k = static_cast<std::size_t>(at);
    EXPECT_EQ(files.report[k + 1], (Rec(std::string(44, ' ')) << ">>> GF      = " << F(10, 5, s2.gf) << " (m)").str());
    EXPECT_EQ(files.report[k + 2], (Rec(std::string(48, ' ')) << "EP      = " << F(10, 5, s2.ep) << " (m)").str());
    EXPECT_EQ(files.report[k + 3], (Rec(std::string(48, ' ')) << "EF      = " << F(10, 1, s2.ef) << " (-)").str());
    EXPECT_EQ(files.report[k + 4], (Rec(std::string(48, ' ')) << "EF * SP = " << F(10, 5, s2.efsp) << " (m)").str());
    // Exactly one GF block may appear, so S1 and S3 must not get one.
    EXPECT_EQ(std::count_if(files.report.begin(), files.report.end(),
                            [](const std::string& l) { return l.find(">>> GF      = ") != std::string::npos; }),
              1);

    // S4: no test possible.
    const PointRef& s4 = ref.pt.at("S4");
    const std::string s4line = line_starting(files.report, name11("S4"));
    // The length is the sum of the compared fields, 56 characters, so only the part before S4's
    // N.K. marker is checked.
    EXPECT_EQ(s4line.substr(0, 11 + 1 + 11 + 9 + 1 + 9 + 3 + 2 + 2 + 6 + 1),
              (Rec() << A(11, name11("S4")) << X(1) << F(11, 5, s4.h) << F(9, 4, s4.genau) << X(1) << F(9, 5, 0.0)
                     << X(3) << "||" << X(2) << F(6, 4, s4.sigbeo) << X(1))
                  .str());
    EXPECT_EQ(s4line.substr(s4line.size() - 11), " >> N.K. <<");
    // S4's results record shows r as 0.0 and ends with the not-controlled marker.
    EXPECT_NE(std::find_if(fps.begin(), fps.end(),
                           [](const std::string& l) {
                               return l.rfind("S4 ", 0) == 0 && l.find(" 0.0 ") != std::string::npos &&
                                      l.substr(l.size() - 25) == " >> NICHT KONTROLLIERT <<";
                           }),
              fps.end());

    expect_plain_points(files, ref);
    // sg is sqrt(omega / red), the a posteriori estimate from the stochastic points alone.
    expect_group_block(files, ref.red, ref.omega, std::sqrt(ref.omega / ref.red));
}

TEST(HeightsReport, ConnectedNetworkPlanning)
{
    const Net net = connected_net(1);
    const Reference ref = connected_reference(net);
    const EngineFiles files = run_net(net);

    expect_block(files.report, {
                                   "PUNKTNAME    END.HOEHE  GENAU   DX/V || SIGBEO  EV    GRZW   EP     EFX  EFX*SP",
                                   "               (m)       (m)     (m) ||  (m)    (%)   (m)    (m)    (-)    (m)",
                                   std::string(79, '-'),
                               });
    const std::vector<std::string> fps = section(files.results, "/FPS-POST");
    ASSERT_EQ(fps.size(), 5u);
    EXPECT_EQ(fps[0], ";  NAMEH(I)          H(I)  GENAU(I)    S_POST VERB(I)  RED "
                      "TPRIO TPOST  GRZW    EP         EF   EF*SP");
    for (const char* name : {"S1", "S2", "S3"}) {
        SCOPED_TRACE(name);
        const PointRef& r = ref.pt.at(name);
        const std::string n = name11(name);
        // A plan has no corrections or test values, so DX/V is 0 and TPRIO and TPOST are printed
        // as fixed "0.0" fields.
        const std::string record = (Rec() << A(11, n) << X(1) << F(12, 5, r.h) << X(1) << F(7, 5, r.genau) << X(1)
                                          << F(12, 5, r.sigbeo) << X(1) << F(7, 5, 0.0) << X(1)
                                          << F(4, 0, 100.0 * r.r) << "   0.0   0.0" << X(1) << F(7, 4, r.grzw)
                                          << X(1) << F(7, 4, r.ep) << X(2) << F(6, 1, r.ef) << X(1)
                                          << F(7, 4, r.efsp))
                                         .str();
        EXPECT_NE(std::find(fps.begin(), fps.end(), record), fps.end()) << record;
        EXPECT_EQ(line_starting(files.report, n),
                  (Rec() << A(11, n) << X(1) << F(9, 4, r.h) << X(1) << F(6, 4, r.genau) << X(1) << F(7, 4, 0.0)
                         << " || " << F(6, 4, r.sigbeo) << X(2) << F(3, 0, 100.0 * r.r) << F(6, 3, r.grzw) << X(2)
                         << F(6, 3, r.ep) << X(2) << F(4, 1, r.ef) << X(2) << F(5, 3, r.efsp))
                      .str());
    }
    const PointRef& s4 = ref.pt.at("S4");
    const std::string n4 = name11("S4");
    // An untested point in a plan ends its report line with this marker in place of GRZW and the
    // columns after it.
    EXPECT_EQ(line_starting(files.report, n4),
              (Rec() << A(11, n4) << X(2) << F(9, 4, s4.h) << F(9, 4, s4.genau) << X(1) << F(9, 4, 0.0)
                     << " || " << F(6, 4, s4.sigbeo) << " >> Nicht kontrolliiert <<")
                  .str());
    EXPECT_NE(std::find(fps.begin(), fps.end(),
                        (Rec() << A(11, n4) << X(1) << F(12, 5, s4.h) << X(1) << F(7, 5, s4.genau) << X(1)
                               << F(9, 5, s4.sigbeo) << X(1) << F(8, 5, 0.0) << " >> NICHT KONTROLLI IERT <<")
                            .str()),
              fps.end());

    expect_plain_points(files, ref);
    // A planned network: s_g = s0 whatever the sums are.
    expect_group_block(files, ref.red, 0.0, kS0);
}

// Heights and standard deviations of a free network whose datum keeps the
// sum of the datum points' corrections at zero: the solution with the
// first point fixed, S-transformed, x = S x0 and Q = S Q0 S' with
// S = I - 1 d'/k (d marks the k datum points).
struct FreeReference {
    // All three maps are keyed by the point's name as given in the Net.
    std::map<std::string, double> h, genau, dx;
};

FreeReference free_reference(const Net& net)
{
    // The engine's adjust_net result serves as the x0 and Q0 that S transforms.
    const NetAdjustment adj = adjust_net(net);
    const std::size_t n = net.points.size();
    std::vector<double> x0(n, 0.0), d(n, 0.0);
    Mat q0(n, std::vector<double>(n, 0.0));
    double k = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const int ci = adj.column.at(net.points[i].name);
        // Code 1 marks the datum points. k counts them, and d is 1 at each one.
        if (net.points[i].code == 1) d[i] = 1.0, k += 1.0;
        // A point with no column keeps x0 = 0 and zero cofactors, as the first, fixed point does.
        if (ci < 0) continue;
        x0[i] = adj.lsq.x[static_cast<std::size_t>(ci)];
        for (std::size_t j = 0; j < n; ++j) {
            const int cj = adj.column.at(net.points[j].name);
            if (cj >= 0) q0[i][j] = adj.lsq.Q[static_cast<std::size_t>(ci)][static_cast<std::size_t>(cj)];
        }
    }
    // With no code-1 point, every point joins the datum, so k = n.
    if (k == 0.0) std::fill(d.begin(), d.end(), 1.0), k = static_cast<double>(n);
    Mat s(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) s[i][j] = (i == j ? 1.0 : 0.0) - d[j] / k;
    const double s0post = net.ifall == 2 ? adj.lsq.s0post() : kS0;
    FreeReference ref;
    for (std::size_t i = 0; i < n; ++i) {
        double x = 0.0, q = 0.0;
        for (std::size_t a = 0; a < n; ++a) {
            x += s[i][a] * x0[a];
            // Each point's variance is the quadratic form s_i Q0 s_i', the diagonal of S Q0 S'.
            for (std::size_t b = 0; b < n; ++b) q += s[i][a] * q0[a][b] * s[i][b];
        }
        const std::string& name = net.points[i].name;
        ref.h[name] = net.points[i].h + x;
        ref.genau[name] = s0post * std::sqrt(q);
        ref.dx[name] = x;
    }
    return ref;
}

TEST(HeightsReport, FreeNetworkHeightsKeepTheDatum)
{
    // Adjustment runs first and planning second; in planning, s0post stays at kS0.
    for (int ifall : {2, 1}) {
        SCOPED_TRACE(ifall == 2 ? "adjustment" : "planning");
        const Net net = free_net(ifall);
        const FreeReference ref = free_reference(net);
        const EngineFiles files = run_net(net);
        const long npt = find_line(files.results, "/NPT-POST");
        const long dpt = find_line(files.results, "/DPT-POST");
        ASSERT_GE(npt, 0);
        ASSERT_GT(dpt, npt);
        // Each section's header is the line right after its tag.
        EXPECT_EQ(files.results[static_cast<std::size_t>(npt) + 1], ";   NAMEH(I)     H-DACH(I)  SIG(I)  DX(I)");
        EXPECT_EQ(files.results[static_cast<std::size_t>(dpt) + 1],
                  ";    NAMEH(I)            H(I)    SIG_DACH(I)    DX(I)");
        const std::vector<std::string> nondatum = records(files.results, "/NPT-POST");
        const std::vector<std::string> datum = records(files.results, "/DPT-POST");
        ASSERT_EQ(nondatum.size(), 3u);
        ASSERT_EQ(datum.size(), 3u);
        for (const NetPoint& pt : net.points) {
            // Code-1 points must appear under "/DPT-POST", and all others under "/NPT-POST".
            const std::vector<std::string>& recs = pt.code == 1 ? datum : nondatum;
            const std::string n = name11(pt.name);
            const std::string record = (Rec() << A(11, n) << X(1) << F(12, 5, ref.h.at(pt.name)) << X(1)
                                              << F(9, 5, ref.genau.at(pt.name)) << X(1) << F(9, 5, ref.dx.at(pt.name)))
                                             .str();
            EXPECT_NE(std::find(recs.begin(), recs.end(), record), recs.end()) << record;
            EXPECT_EQ(line_starting(files.report, n),
                      (Rec() << A(11, n) << X(2) << F(9, 4, ref.h.at(pt.name)) << F(9, 4, ref.genau.at(pt.name))
                             << X(1) << F(9, 4, ref.dx.at(pt.name)))
                          .str());
        }
    }
}

// The record of both network kinds against the independent adjustment:
// free, by datum and non-datum points; connected, the new points and the
// fixed ones (no accuracy, no correction).
TEST(HeightsReport, RecordMatchesTheReference)
{
    // Names are blank-padded, so everything after the first blank is dropped before the map
    // lookup.
    auto trimmed = [](const std::string& name) { return name.substr(0, name.find(' ')); };
    for (int ifall : {2, 1}) {
        SCOPED_TRACE(ifall == 2 ? "adjustment" : "planning");
        const Net free = free_net(ifall);
        const FreeReference fref = free_reference(free);
        SolvedRun frun(free);
        // height_results is called directly on the solved run, so its rows can be checked against
        // the reference to 1e-9.
        const HeightResults fr = height_results(frun.rs, frun.w.pts, *frun.sol);
        ASSERT_EQ(fr.nondatum.size(), 3u);
        ASSERT_EQ(fr.datum.size(), 3u);
        EXPECT_TRUE(fr.new_points.empty() && fr.hierarchical.empty());
        // P1, P2, P5 are the datum points.
        EXPECT_TRUE(fr.kind.free);
        EXPECT_EQ(fr.kind.datum, 3);
        EXPECT_EQ(fr.kind.nondatum, 3);
        for (const auto* rows : {&fr.nondatum, &fr.datum})
            for (const AdjustedHeight& r : *rows) {
                const std::string name = trimmed(r.name);
                SCOPED_TRACE(name);
                const bool datum = rows == &fr.datum;
                EXPECT_EQ(datum, name == "P1" || name == "P2" || name == "P5");
                EXPECT_NEAR(r.h, fref.h.at(name), 1e-9);
                EXPECT_NEAR(r.s, fref.genau.at(name), 1e-9);
                EXPECT_NEAR(r.dx, fref.dx.at(name), 1e-9);
            }

        const Net connected = connected_net(ifall);
        const Reference cref = connected_reference(connected);
        SolvedRun crun(connected);
        const HeightResults cr = height_results(crun.rs, crun.w.pts, *crun.sol);
        EXPECT_TRUE(cr.nondatum.empty() && cr.datum.empty());
        // S1 to S4 stochastic, H1 and H2 hierarchical, N1 and N2 new.
        EXPECT_FALSE(cr.kind.free);
        EXPECT_EQ(cr.kind.stochastic, 4);
        EXPECT_EQ(cr.kind.hierarchical, 2);
        EXPECT_EQ(cr.kind.new_points, 2);
        ASSERT_EQ(cr.new_points.size(), 2u);
        ASSERT_EQ(cr.hierarchical.size(), 2u);
        for (const AdjustedHeight& r : cr.new_points) {
            const PointRef& p = cref.pt.at(trimmed(r.name));
            EXPECT_NEAR(r.h, p.h, 1e-9) << r.name;
            EXPECT_NEAR(r.s, p.genau, 1e-9) << r.name;
            EXPECT_NEAR(r.dx, p.dx, 1e-9) << r.name;
        }
        const std::map<std::string, double> given = {{"H1", 100.0}, {"H2", 103.0}};
        for (const AdjustedHeight& r : cr.hierarchical) {
            // Hierarchical points must come back with exactly their given heights, because they
            // are not unknowns.
            EXPECT_EQ(r.h, given.at(trimmed(r.name))) << r.name;
            EXPECT_EQ(r.s, 0.0);
            EXPECT_EQ(r.dx, 0.0);
        }
        // The two hierarchical rows must name different points, which rules out one point listed
        // twice.
        EXPECT_NE(trimmed(cr.hierarchical[0].name), trimmed(cr.hierarchical[1].name));
    }
}

TEST(HeightsReport, NetworksWithoutSomeClassesLeaveTheirPartsOut)
{
    // All points of code 0: all become datum points.
    Net all_datum = free_net(2);
    // The test shows that if every point is code 0, all six points become datum points and no
    // non-datum section is written.
    for (NetPoint& pt : all_datum.points) pt.code = 0;
    const EngineFiles free_files = run_net(all_datum);
    EXPECT_EQ(records(free_files.results, "/DPT-POST").size(), 6u);
    EXPECT_EQ(find_line(free_files.results, "/NPT-POST"), -1);
    EXPECT_EQ(find_line(free_files.report, "             NICHT - DATUMSPUNKTE"), -1);
    EXPECT_GE(find_line(free_files.report, "           ANFELDERUNGS- / DATUMSPUNKTE"), 0);

    // A connected network without stochastic points.
    Net fixed = connected_net(2);
    fixed.points.erase(std::remove_if(fixed.points.begin(), fixed.points.end(),
                                      [](const NetPoint& pt) { return pt.code == 2; }),
                       fixed.points.end());
    // Only stochastic points have names starting with 'S' here, so this drops every line that
    // touches one.
    fixed.lines.erase(std::remove_if(fixed.lines.begin(), fixed.lines.end(),
                                     [](const NetLine& ln) { return ln.from[0] == 'S' || ln.to[0] == 'S'; }),
                      fixed.lines.end());
    const EngineFiles files = run_net(fixed);
    // Without stochastic points, neither their results section nor their report block is written.
    EXPECT_EQ(find_line(files.results, "/FPS-POST"), -1);
    EXPECT_EQ(find_line(files.report, "           BEWEGLICHE ANSCHLUSSPUNKTE"), -1);
    EXPECT_EQ(find_line(files.report, "  S T O C H A S T .   A N S C H L U S S P U N K T E   "), -1);
    EXPECT_EQ(records(files.results, "/NPT-POST").size(), 2u);
    EXPECT_EQ(records(files.results, "/FPA-POST").size(), 2u);
}

}  // namespace
