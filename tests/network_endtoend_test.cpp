// Whole levelling networks of a few dozen points: the console program runs
// them to the end, and the adjusted heights and the a-posteriori standard
// deviation agree with an independent least-squares solution.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "adjust/globaltest.h"
#include "adjust/solution.h"
#include "reports_fixture.h"

using namespace kamir;
using namespace kamir::test;

namespace {

// Values as the control file writes them (F15.4 heights, F15.5 differences),
// so that engine and reference adjust the same numbers.
double rounded(double v, int d) { return std::stod(fixed(v, d)); }

// An n x n grid with 1 km spacing, each point levelled to its right and
// upper neighbour, heights from a smooth surface, observations with noise.
Net grid_net(int n, bool connected)
{
    std::mt19937 rnd(20261212);
    std::normal_distribution<double> noise(0.0, 0.0012);
    std::uniform_real_distribution<double> offset(-0.004, 0.004);
    Net net;
    std::vector<double> truth;
    for (int k = 0; k < n * n; ++k) {
        const int x = k % n, y = k / n;
        const double h = 100.0 + 4.0 * std::sin(x / 2.0) + 2.5 * std::cos(y / 3.0);
        truth.push_back(h);
        int code = k % 5 == 0 ? 1 : 0;
        double sigma = 0.0;
        if (connected) {
            code = k == 0 || k == n * n - 1 ? 4 : (k % 7 == 3 ? 2 : 0);
            sigma = code == 2 ? 0.003 : 0.0;
        }
        const double given = code == 4 ? h : h + offset(rnd);
        net.points.push_back({"G" + std::to_string(1000 + k), rounded(given, 4), code, sigma});
    }
    for (int k = 0; k < n * n; ++k) {
        const int x = k % n, y = k / n;
        for (int next : {x + 1 < n ? k + 1 : -1, y + 1 < n ? k + n : -1}) {
            if (next < 0) continue;
            const double sigma = 0.001 + 0.0002 * ((k + next) % 5);
            net.lines.push_back({net.points[static_cast<std::size_t>(k)].name,
                                 net.points[static_cast<std::size_t>(next)].name,
                                 rounded(truth[static_cast<std::size_t>(next)] -
                                             truth[static_cast<std::size_t>(k)] + noise(rnd), 5),
                                 rounded(sigma, 5)});
        }
    }
    return net;
}

// Adjusted heights of the independent solution, in the engine's datum: a
// free network keeps the mean of its datum points (the sum of their
// corrections is zero), the reference solution holds its first point fixed.
std::map<std::string, double> reference_heights(const Net& net)
{
    const NetAdjustment adj = adjust_net(net);
    std::map<std::string, double> h;
    for (const NetPoint& pt : net.points) {
        const int c = adj.column.at(pt.name);
        h[pt.name] = pt.h + (c >= 0 ? adj.lsq.x[static_cast<std::size_t>(c)] : 0.0);
    }
    if (net.free()) {
        double shift = 0.0;
        int datum = 0;
        for (const NetPoint& pt : net.points)
            if (pt.code == 1) {
                shift += h[pt.name] - pt.h;
                ++datum;
            }
        for (auto& [name, value] : h) value -= shift / datum;
    }
    return h;
}

void check_against_reference(const Net& net)
{
    const std::string control = control_text(net);
    ScanCounts counts;
    counts.points = static_cast<std::int64_t>(net.points.size());
    counts.levelling = static_cast<std::int64_t>(net.lines.size());
    InputRun run(control, counts);
    run.einpar();
    run.einniv();
    run.solve();
    ASSERT_TRUE(run.sol);

    const NetAdjustment adj = adjust_net(net);
    EXPECT_EQ(run.rs.st.NRED, adj.lsq.f);
    EXPECT_NEAR(run.rs.st.SIGPOST, adj.lsq.s0post(), 1e-12);
    // The global test's record against the reference: f, vTPv and
    // TG = vTPv / f / SIGMA0^2.
    EXPECT_EQ(run.global.counts.NRED, adj.lsq.f);
    EXPECT_NEAR(run.global.vtpv, adj.lsq.omega, 1e-12);
    EXPECT_NEAR(run.global.s0, adj.lsq.s0post(), 1e-12);
    EXPECT_NEAR(run.global.TG, adj.lsq.omega / adj.lsq.f / (0.005 * 0.005), 1e-9);

    const auto expected = reference_heights(net);
    for (int i = 1; i <= run.rs.net.card.IHOEH; ++i) {
        std::string name = run.w.pts.NAMEH[static_cast<std::size_t>(i)];
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_NEAR(run.w.pts.HAUSG[static_cast<std::size_t>(i)], expected.at(name), 1e-9) << name;
    }
}

// The console program on the same network: finished, with every page up
// to the global test and the results-file sections.
void check_console_program(const Net& net, const std::vector<std::string>& sections)
{
    ScratchDir dir;
    const std::string ctl = dir.write("netz.agl", control_text(net));
    const std::string rep = dir.path("netz.aus");
    const int rc = std::system((std::string(KAMIR_CONSOLE_PATH) + " " + ctl + " " + rep).c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    const std::string report = read_file(rep);
    for (const char* block : {"W E S E N T L I C H E", "H O E H E N   I M   Z I E L S Y S T E M",
                              "V E R Z E I C H N I S   D E R   N I V E L L I E R T E N",
                              "GLOBALE PARAMETER DER ERFOLGTEN AUSGLEICHUNG",
                              "KENNGROESSEN DER STATISTISCHEN TESTS", "SIGMA-A-POSTERIORI UND GLOBALTEST"})
        EXPECT_NE(report.find(block), std::string::npos) << block;
    const auto results = lines_of(read_file(rep + ".HTB"));
    for (const std::string& s : sections) EXPECT_GE(find_line(results, s), 0) << s;
    // The a-posteriori value in the results file, to its printed digits.
    const std::string post = line_starting(results, "SIGMA-POST =");
    ASSERT_FALSE(post.empty());
    EXPECT_NEAR(number(post.substr(12)), adjust_net(net).lsq.s0post(), 0.5e-5);
}

TEST(NetworkEndToEnd, FreeNetworkOfThirtySixPoints)
{
    const Net net = grid_net(6, false);
    ASSERT_TRUE(net.free());
    check_against_reference(net);
    check_console_program(net, {"/DPT-PRIO", "/NPT-PRIO", "/TERR_DH-PRIO", "/BEOBACHTUNGEN UND UNBEKANNTE",
                                "/STATISTIK PARAMETER ALLGEMEIN", "/GLOBALTEST", "/TERR_DH-POST",
                                "/DPT-POST", "/NPT-POST"});
}

TEST(NetworkEndToEnd, ConnectedNetworkOfThirtySixPoints)
{
    const Net net = grid_net(6, true);
    ASSERT_FALSE(net.free());
    check_against_reference(net);
    check_console_program(net, {"/FPS-PRIO", "/NPT-PRIO", "/FPA-PRIO", "/TERR_DH-PRIO",
                                "/BEOBACHTUNGEN UND UNBEKANNTE", "/STATISTIK PARAMETER ALLGEMEIN",
                                "/GLOBALTEST", "/TERR_DH-POST", "/FPS-POST", "/NPT-POST", "/FPA-POST"});
}

TEST(NetworkEndToEnd, ConsoleProgramReportsAMalformedFieldAndExitsNonZero)
{
    ScratchDir dir;
    std::string text = control_text(grid_net(3, false));
    const std::size_t at = text.find("G1004") + 20;  // inside the height field of G1004
    text[at] = 'x';
    const std::string ctl = dir.write("netz.agl", text);
    const std::string rep = dir.path("netz.aus");
    const int rc = std::system((std::string(KAMIR_CONSOLE_PATH) + " " + ctl + " " + rep + " 2>" +
                                dir.path("err.txt") + " >" + dir.path("out.txt")).c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), KAMIR_INPUT_ERROR);
    const std::string report = read_file(rep);
    EXPECT_NE(report.find("EINGABEFEHLER"), std::string::npos);
    EXPECT_NE(report.find("DATEI   : " + ctl), std::string::npos);
    EXPECT_NE(report.find("ZEILE   : 12"), std::string::npos);  // header 7 lines, G1004 is the fifth point
    EXPECT_NE(report.find("FELD    : H0 (Spalten 13-27)"), std::string::npos);
    // The reason once, on standard error; nothing on standard output.
    EXPECT_NE(read_file(dir.path("err.txt")).find("Zeile 12"), std::string::npos);
    EXPECT_EQ(read_file(dir.path("out.txt")), "");
}

}  // namespace
