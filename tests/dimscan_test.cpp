// The dimension scan, the capacities and the memory guard.
#include <gtest/gtest.h>

#include <string>

#include "kamir/kamir.h"
#include "run/dimscan.h"
#include "support.h"

using namespace kamir;
using kamir::test::ScratchDir;

namespace {

// A control file skeleton: only line positions and counts matter to the scan.
std::string control(int points, int levelling, const std::vector<int>& sessions, int drop_last = 0)
{
    std::string s = "BEARBEITER\nPROJEKT\nDATUM\n2\n";
    s += std::to_string(points) + " 0 0.05 0.9\n";
    s += std::to_string(levelling) + " 0 0 0 0 0 0\n";
    s += std::to_string(sessions.size()) + " 0 0 1.0\n";
    std::vector<std::string> lines;
    for (int k = 0; k < points + levelling; ++k) lines.push_back("record " + std::to_string(k));
    for (int n : sessions) {
        lines.push_back(std::to_string(n) + "   1  0.005000  1.000000");
        lines.push_back("");
        for (int k = 0; k < n; ++k) lines.push_back("gps point");
    }
    lines.resize(lines.size() - static_cast<std::size_t>(drop_last));
    for (const auto& l : lines) s += l + "\n";
    return s;
}

ScanResult scan_text(const std::string& text)
{
    ScratchDir dir;
    io::TextFile f;
    f.open(dir.write("c.agl", text));
    return DIMSCN(f);
}

TEST(DimensionScan, CapacitiesOfTheTenPointExample)
{
    ScanResult r = scan_text(control(10, 15, {}));
    ASSERT_EQ(r.status, 0) << r.reason;
    auto cap = capacities_from(r.counts);
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->N, 11);
    EXPECT_EQ(cap->MDH, 16);
    EXPECT_EQ(cap->NS, 1);
    EXPECT_EQ(cap->NB, 1);
    EXPECT_EQ(cap->NUMAX, 22);
    EXPECT_EQ(cap->NKMAX, 0);
}

TEST(DimensionScan, LargestSessionSetsNB)
{
    ScanResult r = scan_text(control(4, 2, {5, 8}));
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(capacities_from(r.counts)->NB, 9);
    EXPECT_EQ(capacities_from(r.counts)->NS, 3);
}

TEST(DimensionScan, FailsWhenTheFileEndsEarlyOrACountIsUnreadable)
{
    EXPECT_LT(scan_text(control(10, 15, {}, 3)).status, 0);      // ends inside the levelling list
    EXPECT_LT(scan_text(control(2, 1, {3}, 1)).status, 0);       // ends inside a session
    // An absurd count: the file is far too short for it.
    EXPECT_LT(scan_text("a\nb\nc\n2\n2000000000 0 0 0\n1\n0\nP1\n1 P1 P1\n").status, 0);
    EXPECT_GT(scan_text("a\nb\nc\n2\nzehn 0 0 0\n1\n0\n").status, 0);
    EXPECT_NE(scan_text("a\nb\nc\n2\n-3 0 0 0\n1\n0\n").status, 0);
    EXPECT_LT(scan_text("").status, 0);
}

TEST(DimensionScan, FailedScanEndsTheRunSilentlyWithAnEmptyReport)
{
    ScratchDir dir;
    dir.write("c.agl", control(10, 15, {}, 3));
    auto run = kamir::test::run_engine(kamir::test::argtext(dir.path("c.agl"), dir.path("r.aus")));
    EXPECT_EQ(run.outcome.status, KAMIR_SCAN_FAILED);
    EXPECT_EQ(run.screen, "");
    EXPECT_TRUE(kamir::test::file_exists(dir.path("r.aus")));
    EXPECT_EQ(kamir::test::read_file(dir.path("r.aus")), "");
    EXPECT_EQ(kamir::test::read_file(dir.path("r.aus.HTB")), "");
    // A control file that does not exist fails the same way.
    auto missing = kamir::test::run_engine(kamir::test::argtext(dir.path("none.agl"), dir.path("r2.aus")));
    EXPECT_EQ(missing.outcome.status, KAMIR_SCAN_FAILED);
    EXPECT_EQ(kamir::test::read_file(dir.path("r2.aus")), "");
}

TEST(WorkArrays, SizesAreCheckedBeforeAnythingIsAllocated)
{
    ScanCounts huge;
    huge.points = 2000000000;
    auto cap = capacities_from(huge);
    ASSERT_TRUE(cap);                      // fits 32 bits ...
    EXPECT_FALSE(group_a_bytes(*cap));     // ... but NUMAX^2 doubles overflow 64 bits
    ScanCounts too_big;
    too_big.points = 3000000000LL;
    EXPECT_FALSE(capacities_from(too_big));

    ScanCounts small;
    small.points = 100;
    small.levelling = 10;
    auto c = capacities_from(small);
    const auto need = group_a_bytes(*c);
    ASSERT_TRUE(need);
    // NMAT alone needs NUMAX^2 doubles.
    EXPECT_GE(*need, 112u * 112u * sizeof(double));
    WorkArrays w;
    EXPECT_FALSE(allocate_group_a(w, *c, *need - 1));
    ASSERT_TRUE(allocate_group_a(w, *c, *need));
    EXPECT_EQ(w.ne.NMAT.rows(), 112);
    EXPECT_EQ(w.ne.NMAT(112, 112), 0.0);
    EXPECT_EQ(w.pts.NAMEH.size(), 102u);  // extent N, indexed from 1
}

TEST(WorkArrays, NotEnoughMemoryStopsTheRunWithTheMessage)
{
    ScratchDir dir;
    dir.write("c.agl", control(3000, 0, {}));
    RunOptions opt;
    opt.memory_limit = 1 << 20;  // 3012^2 doubles need about 72 MB
    opt.solver = SolverPath::dense;  // the sparse path would need far less
    auto run = kamir::test::run_engine(kamir::test::argtext(dir.path("c.agl"), dir.path("r.aus")), "", opt);
    EXPECT_EQ(run.outcome.status, KAMIR_NO_MEMORY);
    EXPECT_EQ(run.outcome.message, "PROGRAMMSTOP:ZUWENIG SPEICHER");
    EXPECT_EQ(run.screen, "");  // library mode: the caller shows the message
    EXPECT_EQ(kamir::test::read_file(dir.path("r.aus")), "");
}

}  // namespace
