// Networks that the observations do not determine, written by hand: the
// run stops as undetermined and names what is missing, instead of
// printing heights with a standard deviation of zero or parameters of
// asterisks. Each undetermined case has a determined twin that differs by
// one observation and still finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "adjust/determination.h"
#include "core/stop.h"
#include "gps_fixture.h"
#include "input_fixture.h"
#include "reports_fixture.h"

using namespace kamir;
using namespace kamir::test;

namespace {

std::string line(const std::string& nr, const std::string& from, const std::string& to, const std::string& dh)
{
    return levelling_record(nr, from, to, dh, "0.00100");
}

// A control file: points "name height code", levelling lines, GPS part.
std::string control(int iniv, const std::vector<std::string>& points, const std::string& lines,
                    const std::string& line7 = "0 0 0 1.0", const std::string& sessions = "")
{
    std::string text = card_text("2", std::to_string(points.size()) + " 0 0.05 0.9",
                                 std::to_string(iniv) + " 0 0 0 0 0 0", line7);
    for (const std::string& p : points) {
        const std::vector<std::string> w = words(p);
        text += point_record(w[0], w[1], w[2], w.size() > 3 ? w[3] : "");
    }
    return text + lines + sessions;
}

// A model-1 session of the named points (the last is the reference).
std::string session(const std::vector<std::pair<std::string, std::string>>& points)
{
    std::string text = session_header(static_cast<int>(points.size()), 1, "0.001000", "1.000000") + "\n";
    for (const auto& [name, h] : points) text += gps_point(name, h);
    return text;
}

struct Outcome {
    int status = 0;
    std::string message;
    std::vector<std::string> report, results;
};

Outcome run(const std::string& control_text, const std::string& coords = "",
            const std::vector<std::pair<std::string, std::string>>& extra = {})
{
    ScratchDir dir;
    const std::string ctl = dir.write("netz.agl", control_text);
    const std::string koo = coords.empty() ? "" : dir.write("netz.koo", coords);
    for (const auto& [name, text] : extra) dir.write(name, text);
    const std::string rep = dir.path("netz.aus");
    const EngineRun r = run_engine(argtext(ctl, rep, koo));
    Outcome out{r.outcome.status, r.outcome.message, lines_of(read_file(rep)), {}};
    if (file_exists(rep + ".HTB")) out.results = lines_of(read_file(rep + ".HTB"));
    return out;
}

bool has_line(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::string undetermined_record(const std::string& name)
{
    return "PUNKT " + io::fit(name, 11) + " VERMUTLICH NICHT BESTIMMT";
}

const std::string kLinesToN1 = line("1", "H1", "N1", "1.00100");
const std::string kLoop = line("2", "N2", "N3", "1.00000") + line("3", "N3", "N4", "1.00000") +
                          line("4", "N4", "N2", "-2.00100");

}  // namespace

TEST(Determination, GroupsWithoutDatumAreNamedAndEndTheRun)
{
    struct Case {
        const char* what;
        std::string control;
        std::vector<std::string> undetermined;  // sorted; empty: determined
    };
    const std::vector<std::string> connected = {"H1 100.0 4", "N1 101.0 0", "N2 102.0 0", "N3 103.0 0",
                                                "N4 104.0 0"};
    const std::vector<std::string> free4 = {"A 100.0 0", "B 101.0 0", "C 102.0 0", "D 103.0 0"};
    const std::vector<std::string> gps = {"H1 100.0 4", "N1 101.0 0", "N2 102.0 0", "N3 103.0 0"};
    const std::vector<Case> cases = {
        // The network: a fixed point with one new point, and a
        // loop levelled only among itself (pivot about 5e-15).
        {"floating loop", control(4, connected, kLinesToN1 + kLoop), {"N2", "N3", "N4"}},
        {"loop tied to the network", control(5, connected, kLinesToN1 + kLoop + line("5", "N1", "N2", "1.0")), {}},
        // Two points levelled only with each other: an exactly zero pivot.
        {"floating pair", control(2, {"H1 100.0 4", "N1 101.0 0", "N2 102.0 0", "N3 103.0 0"},
                                  kLinesToN1 + line("2", "N2", "N3", "1.0")),
         {"N2", "N3"}},
        // The datum condition of a free network is one equation: it cannot
        // hold two separate groups.
        {"free network in two groups", control(2, free4, line("1", "A", "B", "1.0") + line("2", "C", "D", "1.0")),
         {"A", "B", "C", "D"}},
        {"free network, datum points in one group",
         control(2, {"A 100.0 1", "B 101.0 0", "C 102.0 0", "D 103.0 0"},
                 line("1", "A", "B", "1.0") + line("2", "C", "D", "1.0")),
         {"C", "D"}},
        {"free network in one group",
         control(3, free4, line("1", "A", "B", "1.0") + line("2", "C", "D", "1.0") + line("3", "B", "C", "1.0")),
         {}},
        // A stochastic connection point is a datum of its own.
        {"group with a stochastic connection point",
         control(4, {"H1 100.0 4", "N1 101.0 0", "N2 102.0 2 0.010000", "N3 103.0 0", "N4 104.0 0"},
                 kLinesToN1 + kLoop),
         {}},
        // GPS heights give differences only: a session alone has no datum,
        // a session with a point of the network ties its group to it.
        {"session alone", control(1, gps, kLinesToN1, "1 0 0 1.0", session({{"N2", "150.0"}, {"N3", "151.0"}})),
         {"N2", "N3"}},
        {"session tied to the network",
         control(1, gps, kLinesToN1, "1 0 0 1.0", session({{"N2", "150.0"}, {"N3", "151.0"}, {"N1", "149.0"}})),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = run(c.control);
        if (c.undetermined.empty()) {
            EXPECT_EQ(out.status, KAMIR_FINISHED) << out.message;
            EXPECT_FALSE(has_line(out.report, "VERMUTLICH NICHT BESTIMMT"));
            continue;
        }
        EXPECT_EQ(out.status, KAMIR_UNDETERMINED) << out.message;
        std::vector<std::string> tail = {"/ERR", ";nicht bestimmte Punkte"};
        for (const std::string& name : c.undetermined) {
            tail.push_back(io::fit(name, 11));
            EXPECT_TRUE(has_line(out.report, undetermined_record(name))) << name;
        }
        // The names follow the reordered point table: compare as sets.
        ASSERT_GE(out.results.size(), tail.size());
        std::vector<std::string> got(out.results.end() - static_cast<long>(tail.size()), out.results.end());
        std::sort(got.begin() + 2, got.end());
        EXPECT_EQ(got, tail);
        EXPECT_FALSE(has_line(out.report, undetermined_record("N1")));
        // No report section after the stop.
        EXPECT_FALSE(has_line(out.report, "KENNGROESSEN DER STATISTISCHEN TESTS"));
    }
}

namespace {

// A coordinate record: name A11, 1X, east F15.4, 1X, north F15.4.
std::string coordinate(const std::string& name, double east_km, double north_km)
{
    return io::fit(name, 11) + " " + io::fmt_f(15, 4, 3500000.0 + 1000.0 * east_km) + " " +
           io::fmt_f(15, 4, 5400000.0 + 1000.0 * north_km) + "\n";
}

struct PolynomialCase {
    const char* what;
    int approach;
    std::vector<std::array<double, 2>> km;  // planimetric positions of P1..Pn
    std::string undetermined;               // "" when the parameters are determined
    std::vector<int> codes = {};            // point codes; empty: a free network
    bool levelled = true;                   // a levelled loop through all points
};

// Points P1..Pn (a free network unless codes are given), levelled as a
// closed loop or not at all, one model-1 session of all points and their
// coordinates.
Outcome run_polynomial(const PolynomialCase& c)
{
    const int n = static_cast<int>(c.km.size());
    std::vector<std::string> points;
    std::string lines, coords = "1\n";
    std::vector<std::pair<std::string, std::string>> gps;
    for (int k = 1; k <= n; ++k) {
        const std::string name = "P" + std::to_string(k);
        const int code = c.codes.empty() ? 0 : c.codes[static_cast<std::size_t>(k - 1)];
        points.push_back(name + " " + std::to_string(100 + k) + ".0 " + std::to_string(code));
        lines += line(std::to_string(k), name, "P" + std::to_string(k % n + 1), k < n ? "1.0" : std::to_string(1 - n) + ".0");
        coords += coordinate(name, c.km[static_cast<std::size_t>(k - 1)][0], c.km[static_cast<std::size_t>(k - 1)][1]);
        gps.emplace_back(name, std::to_string(150 + k) + ".0");
    }
    if (!c.levelled) lines.clear();
    return run(control(c.levelled ? n : 0, points, lines, "1 " + std::to_string(c.approach) + " 0 1.0", session(gps)), coords);
}

}  // namespace

TEST(Determination, IntegrationParametersThePointsCannotCarryStopTheRun)
{
    const std::vector<std::array<double, 2>> eight = {{0.0, 0.0}, {3.1, 0.4}, {1.2, 2.7}, {-2.3, 1.9},
                                                      {-1.4, -2.6}, {2.2, -1.8}, {4.0, 3.3}, {-3.6, -0.7}};
    const std::vector<PolynomialCase> cases = {
        // Eight points give seven independent differences: A to G, then
        // H, I and M have nothing left to be determined by.
        {"approach 41 on 8 points", 41, eight, "H, I, M"},
        {"approach 4 on 8 points", 4, eight, "H, I"},
        {"approach 3 on 8 points", 3, eight, ""},
        // On the line north = 2 east the HO differences are twice the RE
        // differences: B follows A.
        {"points on a line, approach 1", 1, {{0.0, 0.0}, {1.0, 2.0}, {2.5, 5.0}}, "B"},
        {"points off a line, approach 1", 1, {{0.0, 0.0}, {1.0, 2.0}, {2.5, -1.0}}, ""},
        // Without levelling the new points' heights absorb the polynomial:
        // one fixed point leaves no GPS difference between known heights.
        {"GPS only, one fixed point", 1, {{0.0, 0.0}, {3.0, 0.5}, {1.0, 2.5}, {-1.0, 1.0}}, "A, B", {4, 0, 0, 0}, false},
        // Three fixed points off a line give two differences of known
        // heights, enough for A and B.
        {"GPS only, three fixed points", 1, {{0.0, 0.0}, {3.0, 0.5}, {1.0, 2.5}, {-1.0, 1.0}}, "", {4, 4, 4, 0}, false},
    };
    for (const PolynomialCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = run_polynomial(c);
        if (c.undetermined.empty()) {
            EXPECT_EQ(out.status, KAMIR_FINISHED) << out.message;
            EXPECT_FALSE(has_line(out.report, "NICHT BESTIMMBAR"));
            continue;
        }
        EXPECT_EQ(out.status, KAMIR_UNDETERMINED) << out.message;
        EXPECT_TRUE(has_line(out.report, "INTEGRATIONSANSATZ " + io::fmt_i(3, c.approach) + ": PARAMETER " +
                                             c.undetermined + " NICHT BESTIMMBAR"));
        EXPECT_TRUE(has_line(out.report, "DIE GPS-SESSIONS LIEFERN " + io::fmt_i(4, static_cast<long long>(c.km.size())) +
                                             " PUNKTE MIT KOORDINATEN"));
        ASSERT_GE(out.results.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(out.results.end() - 3, out.results.end()),
                  (std::vector<std::string>{"/ERR", ";nicht bestimmte Integrationsparameter", c.undetermined}));
        EXPECT_FALSE(has_line(out.report, "KENNGROESSEN DER STATISTISCHEN TESTS"));
    }
}

TEST(Determination, CovarianceMatrixWithoutWeightsStopsTheSession)
{
    struct Case {
        const char* what;
        std::string cov;         // rows after the scale line
        bool strike_first;       // the first of four records is struck
        std::string named;       // "" when the matrix is usable
        std::string fault;
        int file_line = 0;
    };
    const std::vector<Case> cases = {
        {"zero variance", "1.0 0.5 0.0\n0.5 0.0 0.0\n0.0 0.0 0.0\n", false, "N3", "MIT VARIANZ = 0", 3},
        // 1 2 / 2 1 has the eigenvalues 3 and -1.
        {"not positive definite", "1.0 2.0 0.0\n2.0 1.0 0.0\n0.0 0.0 0.0\n", false, "N3",
         "KOVARIANZMATRIX NICHT POSITIV DEFINIT", 3},
        // After N1 is struck N3 is the second difference; its row stays
        // line 4 of the file.
        {"zero variance after a struck point", "1.0 0.0 0.0 0.0\n0.0 1.0 0.0 0.0\n0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0\n",
         true, "N3", "MIT VARIANZ = 0", 4},
        {"usable matrix", "1.0 0.5 0.0\n0.5 1.0 0.0\n0.0 0.0 0.0\n", false, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> points = {"N1 101.0 0", "N2 102.0 0", "N3 103.0 0", "N4 104.0 0"};
        const std::string lines = line("1", "N1", "N2", "1.0") + line("2", "N2", "N3", "1.0") +
                                  line("3", "N3", "N4", "1.0") + line("4", "N4", "N1", "-3.0");
        std::string ses = c.strike_first ? session_header(4, 0) + "s1.cov\n" + gps_point("N1", "150.0", "", "X")
                                         : session_header(3, 0) + "s1.cov\n";
        ses += gps_point("N2", "151.0") + gps_point("N3", "152.0") + gps_point("N4", "153.0");
        const Outcome out = run(control(4, points, lines, "1 0 0 1.0", ses), "", {{"s1.cov", "0.001\n" + c.cov}});
        if (c.named.empty()) {
            EXPECT_EQ(out.status, KAMIR_FINISHED) << out.message;
            continue;
        }
        EXPECT_EQ(out.status, KAMIR_STOPPED) << out.message;
        EXPECT_TRUE(has_line(out.report, "GPS-SESSION    1: PUNKT " + io::fit(c.named, 11)));
        EXPECT_TRUE(has_line(out.report, c.fault));
        EXPECT_TRUE(has_line(out.report, "s1.cov, ZEILE " + std::to_string(c.file_line)));
        EXPECT_NE(out.message.find("Datei"), std::string::npos);
        EXPECT_NE(out.message.find("s1.cov, Zeile " + std::to_string(c.file_line)), std::string::npos) << out.message;
    }
}

namespace {

// A point of a hand-made network: given or approximate height, code, GPS
// height and coordinates in metres.
struct GivenPoint {
    const char* name;
    double h;
    int code;
    double hgps, east, north;
};

// One model-1 session of all points (the last is the reference), the
// levelling lines between the named points (dh from the heights) and the
// coordinate file.
Outcome run_given(int ifall, int approach, const std::vector<GivenPoint>& pts,
                  const std::vector<std::pair<std::string, std::string>>& lines = {})
{
    std::vector<std::string> points;
    std::vector<std::pair<std::string, std::string>> gps;
    std::string coords = "1\n", levelled;
    auto height = [&](const std::string& name) {
        for (const GivenPoint& p : pts)
            if (name == p.name) return p.h;
        return 0.0;
    };
    for (const GivenPoint& p : pts) {
        points.push_back(std::string(p.name) + " " + io::fmt_f(15, 4, p.h) + " " + std::to_string(p.code));
        gps.emplace_back(p.name, io::fmt_f(15, 4, p.hgps));
        coords += io::fit(p.name, 11) + " " + io::fmt_f(15, 4, p.east) + " " + io::fmt_f(15, 4, p.north) + "\n";
    }
    int nr = 0;
    for (const auto& [from, to] : lines)
        levelled += line(std::to_string(++nr), from, to, io::fmt_f(15, 5, height(to) - height(from)));
    std::string text = control(nr, points, levelled, "1 " + std::to_string(approach) + " 0 1.0", session(gps));
    text.replace(text.find("\n2\n") + 1, 1, std::to_string(ifall));
    return run(text, coords);
}

}  // namespace

// Networks the check used to pass on rounding residue: it eliminated the
// Gram matrix of the cycle sums, which squares the condition, against a
// threshold of its own columns.
TEST(Determination, RoundingResidueNeverPassesForAParameter)
{
    struct Case {
        const char* what;
        int ifall, approach;
        std::vector<GivenPoint> pts;
        std::vector<std::pair<std::string, std::string>> lines;
        std::string undetermined;
    };
    const std::vector<Case> cases = {
        // Three given heights and one new point, no levelling: three GPS
        // differences for one height and M, A, B. The two differences
        // between given heights leave one combination of M, A and B
        // undetermined whatever the geometry (points near a line here).
        {"approach 11, three given heights and one new point", 2, 11,
         {{"H1", 112.6729, 4, 162.6675, 3499569.8343, 5400372.7970},
          {"H2", 148.2782, 4, 198.2788, 3499665.6970, 5400289.5965},
          {"H3", 111.2687, 4, 161.2614, 3500099.2161, 5399913.9384},
          {"N1", 147.9947, 0, 198.0279, 3500149.1754, 5399870.8202}},
         {},
         "M"},
        // A free planning network whose heights lie on a plane (to their
        // 0.1 mm): the GPS differences equal the plane's A and B terms, so
        // M is A and B again up to the rounding of the input.
        {"approach 31, free planning network, heights on a plane", 1, 31,
         {{"P1", 99.8726, 0, 99.8726, 3500876.0, 5403825.0},
          {"P2", 98.7348, 0, 98.7348, 3503462.0, 5400053.0},
          {"P3", 99.4387, 0, 99.4387, 3500890.0, 5395345.0},
          {"P4", 101.0927, 0, 101.0927, 3497427.0, 5402974.0},
          {"P5", 100.1485, 0, 100.1485, 3499143.0, 5396730.0},
          {"P6", 99.9239, 0, 99.9239, 3500488.0, 5402030.0},
          {"P7", 99.2976, 0, 99.2976, 3501745.0, 5398747.0}},
         {{"P1", "P2"}, {"P2", "P3"}, {"P3", "P4"}, {"P4", "P5"}, {"P5", "P6"}, {"P6", "P7"}, {"P7", "P1"},
          {"P1", "P4"}, {"P3", "P6"}},
         "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = run_given(c.ifall, c.approach, c.pts, c.lines);
        EXPECT_EQ(out.status, KAMIR_UNDETERMINED) << out.message;
        EXPECT_TRUE(has_line(out.report, "INTEGRATIONSANSATZ " + io::fmt_i(3, c.approach) + ": PARAMETER " +
                                             c.undetermined + " NICHT BESTIMMBAR"));
        EXPECT_FALSE(has_line(out.report, "REDUNDANZ NRED"));
        ASSERT_GE(out.results.size(), 3u);
        EXPECT_EQ(out.results.back(), c.undetermined);
    }
}

// The structural checks leave no network with more unknowns than
// observations; the guard behind them still keeps one from the reports.
TEST(Determination, NegativeRedundancyNeverReachesTheReports)
{
    struct Case {
        int heights, params, levelled, gps, f;
    };
    for (const Case c : {Case{4, 3, 1, 5, -1}, Case{4, 3, 2, 5, 0}}) {
        SCOPED_TRACE(c.f);
        InputRun in(card_text("2", "4 0 0.05 0.9"));
        in.rs.net.cls.INETZ = 2;
        in.rs.net.unk.heights = c.heights;
        in.rs.net.unk.params = c.params;
        in.rs.net.NNIV = c.levelled;
        in.rs.st.NGPSDH = c.gps;  // f = 1 + 5 - (4 + 3) = -1, then 0
        int status = KAMIR_FINISHED;
        try {
            check_redundancy(in.ch, in.rs);
        } catch (const RunStop& s) {
            status = s.status;
        }
        const std::vector<std::string> report = in.report(), results = in.results();
        if (c.f >= 0) {
            EXPECT_EQ(status, KAMIR_FINISHED);
            EXPECT_FALSE(has_line(report, "MEHR UNBEKANNTE"));
            continue;
        }
        EXPECT_EQ(status, KAMIR_UNDETERMINED);
        EXPECT_TRUE(has_line(report, "REDUNDANZ    -1: MEHR UNBEKANNTE ALS BEOBACHTUNGEN, NICHT BESTIMMBAR"));
        ASSERT_GE(results.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(results.end() - 3, results.end()),
                  (std::vector<std::string>{"/ERR", ";negative Redundanz", "   -1"}));
    }
}
