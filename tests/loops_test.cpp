// Loop check of the levelling lines: the loops against a brute-force
// enumeration of every cycle of small networks, tolerances by hand, a
// 60,000-point network in under a second, and the console's --loops.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "fieldbook/controllines.h"
#include "fieldbook/loops.h"
#include "support.h"

namespace kamir::test {
namespace {

using namespace fieldbook;

// A network whose height differences carry the error 2^e * 0.01 mm on
// line e over exact heights: a loop's misclosure then tells exactly which
// lines it runs through and in which direction.
std::vector<NetworkLine> network(const std::vector<std::pair<int, int>>& pairs)
{
    std::vector<NetworkLine> lines;
    for (std::size_t e = 0; e < pairs.size(); ++e) {
        const auto [a, b] = pairs[e];
        const double height_a = 100.0 + 1.5 * a, height_b = 100.0 + 1.5 * b;
        lines.push_back({static_cast<int>(e + 1), "P" + std::to_string(a), "P" + std::to_string(b),
                         height_b - height_a + std::ldexp(1e-5, static_cast<int>(e)), 0.5, 0.0, 0});
    }
    return lines;
}

// Every simple cycle as its set of lines, with the misclosure of one
// direction around it, by trying every subset of lines.
std::map<std::set<std::size_t>, double> all_cycles(const std::vector<std::pair<int, int>>& pairs)
{
    std::map<std::set<std::size_t>, double> cycles;
    const std::size_t m = pairs.size();
    for (unsigned mask = 1; mask < (1u << m); ++mask) {
        std::map<int, std::vector<std::size_t>> at;  // lines at each point
        for (std::size_t e = 0; e < m; ++e)
            if (mask & (1u << e)) {
                at[pairs[e].first].push_back(e);
                at[pairs[e].second].push_back(e);
            }
        bool degree_two = true;
        for (const auto& [p, es] : at) degree_two = degree_two && es.size() == 2;
        if (!degree_two) continue;
        // Walk around from the lowest line; a cycle uses every chosen line.
        std::size_t e = 0;
        while (!(mask & (1u << e))) ++e;
        const std::size_t first = e;
        int p = pairs[e].first;
        double w = 0.0;
        std::set<std::size_t> used;
        do {
            used.insert(e);
            const bool along = pairs[e].first == p;
            w += (along ? 1.0 : -1.0) * std::ldexp(1e-5, static_cast<int>(e));
            p = along ? pairs[e].second : pairs[e].first;
            const std::vector<std::size_t>& es = at[p];
            e = es[0] == e ? es[1] : es[0];
        } while (e != first);
        if (used.size() == static_cast<std::size_t>(__builtin_popcount(mask))) cycles[used] = w;
    }
    return cycles;
}

std::size_t components(const std::vector<std::pair<int, int>>& pairs, std::size_t& points)
{
    std::map<int, int> parent;
    auto find = [&](int x) {
        while (parent[x] != x) x = parent[x];
        return x;
    };
    for (const auto& [a, b] : pairs) {
        parent.try_emplace(a, a);
        parent.try_emplace(b, b);
        parent[find(a)] = find(b);
    }
    points = parent.size();
    std::set<int> roots;
    for (const auto& [p, q] : parent) roots.insert(find(p));
    return roots.size();
}

// Rank over GF(2) of the loops' line sets.
std::size_t rank(std::vector<std::vector<bool>> rows)
{
    std::size_t r = 0;
    const std::size_t cols = rows.empty() ? 0 : rows[0].size();
    for (std::size_t c = 0; c < cols && r < rows.size(); ++c) {
        std::size_t pivot = r;
        while (pivot < rows.size() && !rows[pivot][c]) ++pivot;
        if (pivot == rows.size()) continue;
        std::swap(rows[r], rows[pivot]);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i != r && rows[i][c])
                for (std::size_t j = 0; j < cols; ++j) rows[i][j] = rows[i][j] != rows[r][j];
        ++r;
    }
    return r;
}

TEST(LoopCheck, AgreesWithBruteForceCycleEnumeration)
{
    const std::vector<std::vector<std::pair<int, int>>> networks = {
        // the example network's nine lines
        {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 5}, {5, 6}, {6, 1}, {3, 6}, {4, 6}},
        // a forward and a back run of one line, a bridge, a triangle
        {{1, 2}, {2, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 3}},
        // two separate parts, one a tree, one a square with both diagonals
        {{1, 2}, {2, 3}, {10, 11}, {11, 12}, {12, 13}, {13, 10}, {10, 12}, {11, 13}},
        // a chain without any loop
        {{1, 2}, {2, 3}, {3, 4}},
    };
    for (const auto& pairs : networks) {
        SCOPED_TRACE(pairs.size());
        const std::vector<NetworkLine> lines = network(pairs);
        const LoopCheck check = check_loops(lines, 0.004);
        const std::map<std::set<std::size_t>, double> cycles = all_cycles(pairs);
        std::size_t points = 0;
        const std::size_t parts = components(pairs, points);
        EXPECT_EQ(check.points, points);
        EXPECT_EQ(check.components, parts);
        EXPECT_EQ(check.loops.size(), pairs.size() - points + parts);  // dimension of the cycle space
        std::vector<std::vector<bool>> rows;
        for (const Loop& loop : check.loops) {
            const std::vector<LoopStep> steps = loop_steps(check, loop);
            std::set<std::size_t> used;
            for (const LoopStep& s : steps) used.insert(s.line);
            EXPECT_EQ(used.size(), steps.size());
            EXPECT_EQ(loop.lines, steps.size());
            // Each step starts where the one before ended, and the last ends at the start.
            std::string at = lines[steps.front().line].from;
            for (const LoopStep& s : steps) {
                const NetworkLine& l = lines[s.line];
                EXPECT_EQ(s.along ? l.from : l.to, at);
                at = s.along ? l.to : l.from;
            }
            EXPECT_EQ(at, lines[steps.front().line].from);
            const auto found = cycles.find(used);
            ASSERT_NE(found, cycles.end()) << "not a cycle of the network";
            EXPECT_NEAR(std::fabs(loop.misclosure), std::fabs(found->second), 1e-9);
            EXPECT_NEAR(loop.length_km, 0.5 * static_cast<double>(used.size()), 1e-12);
            EXPECT_NEAR(loop.tolerance, 0.004 * std::sqrt(loop.length_km), 1e-12);
            std::vector<bool> row(pairs.size(), false);
            for (std::size_t e : used) row[e] = true;
            rows.push_back(row);
        }
        EXPECT_EQ(rank(rows), check.loops.size());  // independent
        std::vector<std::size_t> in_no_cycle;
        for (std::size_t e = 0; e < pairs.size(); ++e) {
            bool in_cycle = false;
            for (const auto& [c, w] : cycles) in_cycle = in_cycle || c.count(e) > 0;
            if (!in_cycle) in_no_cycle.push_back(e);
        }
        EXPECT_EQ(check.uncontrolled, in_no_cycle);
        for (std::size_t i = 1; i < check.loops.size(); ++i) {
            const Loop& a = check.loops[i - 1];
            const Loop& b = check.loops[i];
            EXPECT_GE(std::fabs(a.misclosure) / a.tolerance, std::fabs(b.misclosure) / b.tolerance - 1e-12);
        }
    }
}

// The example network (standard deviations, no lengths): the triangle
// HP1001-HP1002-HP1003 closes with 3.53180 - 6.32270 + 2.79210 = +1.20 mm;
// tolerance 3 * sqrt(1.5² + 1.2² + 1.0²) mm = 3 * 2.16564 = 6.4969 mm.
TEST(LoopCheck, ExampleNetworkTriangleByHand)
{
    const ControlLines control = read_control_lines(std::string(KAMIR_EXAMPLES) + "/levelling-free.agl");
    ASSERT_TRUE(control.error.empty()) << control.error;
    ASSERT_EQ(control.lines.size(), 9u);
    EXPECT_FALSE(control.with_lengths);
    const LoopCheck check = check_loops(control.lines, 0.004);
    EXPECT_EQ(check.loops.size(), 9u - 6u + 1u);
    bool triangle = false;
    for (const Loop& l : check.loops) {
        std::set<int> nrs;
        for (const LoopStep& s : loop_steps(check, l)) nrs.insert(control.lines[s.line].nr);
        if (nrs != std::set<int>{1, 2, 3}) continue;
        triangle = true;
        EXPECT_NEAR(std::fabs(l.misclosure), 0.00120, 1e-9);
        EXPECT_NEAR(l.tolerance, 0.0064969, 1e-6);
        EXPECT_TRUE(l.passed);
    }
    EXPECT_TRUE(triangle);
    EXPECT_TRUE(check.uncontrolled.empty());
}

// The one-second bound holds for optimised builds; unoptimised and
// sanitizer builds run the same check with room for their slowdown.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr double kLoopSeconds = 1.0;
#else
constexpr double kLoopSeconds = 30.0;
#endif

TEST(LoopCheck, SixtyThousandPointsInUnderASecond)
{
    // A 245 x 245 grid: 60,025 points, 119,560 lines.
    const int n = 245;
    std::vector<NetworkLine> lines;
    auto name = [](int i, int j) { return std::to_string(i) + "/" + std::to_string(j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (j + 1 < n) lines.push_back({0, name(i, j), name(i, j + 1), 0.001, 0.1, 0.0, 0});
            if (i + 1 < n) lines.push_back({0, name(i, j), name(i + 1, j), -0.001, 0.1, 0.0, 0});
        }
    // The best of three runs: a machine busy with other work does not count.
    LoopCheck check;
    double seconds = HUGE_VAL;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        check = check_loops(lines, 0.004);
        seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_EQ(check.points, 60025u);
    EXPECT_EQ(check.loops.size(), lines.size() - 60025u + 1u);
    EXPECT_LT(seconds, kLoopSeconds);
    // Every grid square closes with +1 -1 -1 +1 mm around = 0: no loop fails.
    for (const Loop& l : check.loops) EXPECT_NEAR(l.misclosure, 0.0, 1e-9);
}

TEST(LoopCheck, ConsoleListsLoopsAndChangesNoFile)
{
    ScratchDir dir;
    // A triangle with lengths (model on): 0.004 + 0.003 - 0.010 = -3.00 mm over
    // 1 + 2 + 1 = 4 km, tolerance 4 mm * 2 = 8 mm; and a bridge to P4.
    const std::string control =
        "A\nB\nC\n2\n4 0 0.05 0.9\n4 1 0 0.001 0 0 0\n0 0 0 1.0\n"
        "P1                 100.0000 4   0.000000\n"
        "P2                 100.0000 0   0.000000\n"
        "P3                 100.0000 0   0.000000\n"
        "P4                 100.0000 0   0.000000\n"
        "   1 P1          P2                 0.00400   1.00000\n"
        "   2 P2          P3                 0.00300   2.00000\n"
        "   3 P3          P1                -0.01000   1.00000\n"
        "   4 P3          P4                 1.00000   1.00000\n";
    const std::string agl = dir.write("netz.agl", control);
    const std::string out = dir.path("out.txt");
    auto run = [&](const std::string& args) {
        const int rc = std::system((std::string(KAMIR_CONSOLE_PATH) + " --loops " + args + " >" + out + " 2>&1").c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    EXPECT_EQ(run(agl), 0);
    const std::string text = read_file(out);
    EXPECT_NE(text.find("Widerspruch -3.00 mm, Laenge 4.000 km, Toleranz 8.00 mm"), std::string::npos) << text;
    EXPECT_NE(text.find("Linien in keiner Schleife (nicht kontrolliert): 1\n    Nr.    4  P3"), std::string::npos) << text;
    // k = 1 mm: tolerance 2 mm < 3 mm.
    EXPECT_EQ(run(agl + " --k 1"), 8);
    EXPECT_NE(read_file(out).find("UEBERSCHRITTEN"), std::string::npos);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.dir())) ++files;
    EXPECT_EQ(files, 2u);  // the control file and our captured output
    EXPECT_EQ(run(dir.path("fehlt.agl")), 1);
    const std::string bad = dir.write("bad.agl", control.substr(0, control.find("   3 P3")) + "   3 P3          P1                -0.0x000   1.00000\n");
    EXPECT_EQ(run(bad), 4);
    EXPECT_NE(read_file(out).find("Zeile 14"), std::string::npos) << read_file(out);
}

}  // namespace
}  // namespace kamir::test
