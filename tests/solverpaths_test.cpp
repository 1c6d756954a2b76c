// The dense and the sparse path on the same networks: reports and results
// files byte for byte, the covariance export to 1e-10 of its largest
// element. The dense path is the reference (Gauss-Jordan on the bordered
// matrix); the sparse one factors and selects its cofactors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "kamir/kamir.h"
#include "lsq_reference.h"
#include "run/driver.h"
#include "support.h"

using namespace kamir;
using namespace kamir::test;

namespace {

struct PathFiles {
    int status = -1;
    std::string screen, report, results, k1d, kov;
};

PathFiles run_path(SolverPath path, const std::string& control, const std::string& report,
                   const std::string& coords, std::uint64_t memory_limit = 0)
{
    RunOptions opt;
    opt.solver = path;
    opt.memory_limit = memory_limit;
    const EngineRun run = run_engine(argtext(control, report, coords), "", opt);
    PathFiles f;
    f.status = run.outcome.status;
    f.screen = run.screen;
    f.report = read_file(report);
    f.results = file_exists(report + ".HTB") ? read_file(report + ".HTB") : "";
    f.k1d = file_exists(report + ".K1D") ? read_file(report + ".K1D") : "";
    f.kov = file_exists(report + ".KOV") ? read_file(report + ".KOV") : "";
    return f;
}

std::vector<double> numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

void expect_paths_agree(const std::string& control, const std::string& coords, const std::string& label,
                        int status = 0)
{
    ScratchDir dir;
    // Both paths write to the same name, since the report names its files.
    const std::string report = dir.path("netz.aus");
    const PathFiles dense = run_path(SolverPath::dense, control, report, coords);
    const PathFiles sparse = run_path(SolverPath::sparse, control, report, coords);
    ASSERT_EQ(dense.status, status) << label;
    EXPECT_EQ(sparse.status, dense.status) << label;
    EXPECT_EQ(sparse.screen, dense.screen) << label;
    EXPECT_EQ(sparse.report, dense.report) << label;
    EXPECT_EQ(sparse.results, dense.results) << label;
    EXPECT_EQ(sparse.k1d, dense.k1d) << label;
    const std::vector<double> a = numbers(dense.kov), b = numbers(sparse.kov);
    ASSERT_EQ(a.size(), b.size()) << label;
    double largest = 0.0;
    for (double x : a) largest = std::max(largest, std::fabs(x));
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(b[k], a[k], 1e-10 * largest) << label << " " << k;
}

// A ring of n points with chords every fifth point, free (every third a
// datum point) or tied to two hierarchical points and stochastic ones.
Net ring(int n, bool connected)
{
    Net net;
    for (int k = 0; k < n; ++k) {
        int code = k % 3 == 0 ? 1 : 0;
        double sigma = 0.0;
        if (connected) {
            code = k == 0 || k == n / 2 ? 4 : (k % 4 == 1 ? 2 : 0);
            sigma = code == 2 ? 0.004 : 0.0;
        }
        net.points.push_back({"R" + std::to_string(100 + k), 200.0 + 0.37 * k + 0.01 * (k % 7), code, sigma});
    }
    const auto name = [&](int k) { return net.points[static_cast<std::size_t>(k % n)].name; };
    for (int k = 0; k < n; ++k) {
        net.lines.push_back({name(k), name(k + 1), 0.37 + 0.001 * (k % 5) - 0.002, 0.001 + 0.0001 * (k % 3)});
        if (k % 5 == 0) net.lines.push_back({name(k), name(k + 7), 7 * 0.37 + 0.0015, 0.002});
    }
    return net;
}

TEST(SolverPaths, ExamplesGiveTheSameFilesOnBothPaths)
{
    const std::string ex = std::string(KAMIR_EXAMPLES) + "/";
    expect_paths_agree(ex + "levelling-free.agl", "", "levelling-free");
    expect_paths_agree(ex + "levelling-connected.agl", "", "levelling-connected");
    expect_paths_agree(ex + "gps-integration.agl", ex + "gps-integration.koo", "gps-integration");
    expect_paths_agree(ex + "gps-planning.agl", ex + "gps-integration.koo", "gps-planning");
}

TEST(SolverPaths, GeneratedNetworksGiveTheSameFilesOnBothPaths)
{
    for (bool connected : {false, true})
        for (int ifall : {1, 2}) {
            Net net = ring(60, connected);
            net.ifall = ifall;
            ScratchDir dir;
            const std::string ctl = dir.write("ring.agl", control_text(net));
            expect_paths_agree(ctl, "", "ring connected=" + std::to_string(connected) + " ifall=" +
                                            std::to_string(ifall));
        }
}

// A ring with a spur of points each tied by one line only: those lines are
// uncontrolled, their residuals rounding noise whose sign differs between
// the paths (checked: the spur lines print "-0.0000" on one path and
// "0.0000" on the other for some of them when the sign of noise shows).
TEST(SolverPaths, UncontrolledLinesPrintTheSameZerosOnBothPaths)
{
    for (bool connected : {false, true}) {
        Net net = ring(40, connected);
        std::string last = net.points.front().name;
        for (int k = 0; k < 40; ++k) {
            const std::string name = "S" + std::to_string(100 + k);
            net.points.push_back({name, 150.0 + 0.731 * k, 0, 0.0});
            net.lines.push_back({last, name, 0.731 + 0.0137 * (k % 9), 0.001});
            last = name;
        }
        ScratchDir dir;
        const std::string ctl = dir.write("spur.agl", control_text(net));
        expect_paths_agree(ctl, "", "spur connected=" + std::to_string(connected));
    }
}

// A point without observations: both paths name it with the same
// records and stop. The sparse path does not invert the singular system
// (no dense fallback, whose cost the number of points sets), so only the
// dense path's pivot warnings of that inversion are missing from it.
TEST(SolverPaths, UndeterminedPointIsNamedAlikeWithoutADenseFallback)
{
    for (bool connected : {false, true}) {
        Net net = ring(30, connected);
        net.points.push_back({"ALLEIN", 150.0, 0, 0.0});
        ScratchDir dir;
        const std::string ctl = dir.write("ring.agl", control_text(net));
        const PathFiles dense = run_path(SolverPath::dense, ctl, dir.path("netz.aus"), "");
        const PathFiles sparse = run_path(SolverPath::sparse, ctl, dir.path("netz.aus"), "");
        EXPECT_EQ(dense.status, KAMIR_UNDETERMINED);
        EXPECT_EQ(sparse.status, KAMIR_UNDETERMINED);
        EXPECT_EQ(sparse.results, dense.results);
        std::string without_warnings;
        std::istringstream in(dense.report);
        for (std::string line; std::getline(in, line);)
            if (line.find("MOEGL.SINGULARITAET") == std::string::npos) without_warnings += line + "\n";
        EXPECT_NE(dense.report, without_warnings);
        EXPECT_EQ(sparse.report, without_warnings);
        EXPECT_NE(sparse.report.find("PUNKT ALLEIN      VERMUTLICH NICHT BESTIMMT"), std::string::npos);
    }
}

// 3,000 points: the dense matrix alone needs 72 MB, the sparse path a few.
TEST(SolverPaths, SparsePathRunsWhereTheDenseMatrixDoesNotFit)
{
    ScratchDir dir;
    const std::string ctl = dir.write("ring.agl", control_text(ring(3000, true)));
    const std::uint64_t limit = 16u << 20;
    const PathFiles dense = run_path(SolverPath::dense, ctl, dir.path("d.aus"), "", limit);
    EXPECT_EQ(dense.status, KAMIR_NO_MEMORY);
    const PathFiles sparse = run_path(SolverPath::sparse, ctl, dir.path("s.aus"), "", limit);
    EXPECT_EQ(sparse.status, 0);
    EXPECT_NE(sparse.report.find("A U S G E G L I C H E N E   H O E H E N"), std::string::npos);
    // Automatic choice above the threshold: the sparse path.
    EXPECT_EQ(run_path(SolverPath::automatic, ctl, dir.path("a.aus"), "", limit).status, 0);
}

}  // namespace
