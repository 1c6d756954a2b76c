// The outcome of solving the normal equations, on both solver paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adjust/solve.h"
#include "core/thresholds.h"

namespace kamir {
namespace {

struct Line {
    int from, to;
    double p, l;  // weight; measured less approximate difference H(to) - H(from)
};

// A free levelling network of n heights, assembled as the input steps do
// on the dense or the sparse path (room for the datum border).
NormalEquations normals(int n, const std::vector<Line>& lines, bool sparse)
{
    NormalEquations ne;
    const int room = n + 1;
    ne.NVEK.assign(static_cast<std::size_t>(room) + 1, 0.0);
    ne.XVEK.assign(static_cast<std::size_t>(room) + 1, 0.0);
    ne.INVIDX.assign(6, std::vector<int>(static_cast<std::size_t>(room) + 1, 0));
    ne.sparse_path = sparse;
    if (sparse) {
        ne.sparse.emplace(n);
        for (const Line& ln : lines) ne.sparse->add_line(ln.from, ln.to, ln.p, ln.l);
        return ne;
    }
    ne.NMAT = Matrix(room, room);
    for (const Line& ln : lines) {
        ne.NMAT(ln.from, ln.from) += ln.p;
        ne.NMAT(ln.to, ln.to) += ln.p;
        ne.NMAT(ln.from, ln.to) -= ln.p;
        ne.NMAT(ln.to, ln.from) -= ln.p;
        ne.NVEK[static_cast<std::size_t>(ln.from)] -= ln.p * ln.l;
        ne.NVEK[static_cast<std::size_t>(ln.to)] += ln.p * ln.l;
    }
    return ne;
}

Unknowns free_heights(int n) { return Unknowns{n, 0, 1}; }

// Triangle 1 -> 2 -> 3 -> 1, weight p, misclosure 6 mm on the last line.
constexpr double kP = 2.0;
const std::vector<Line> kTriangle{{1, 2, kP, 0.0}, {2, 3, kP, 0.0}, {3, 1, kP, 0.006}};

TEST(SolveNormals, BothPathsSolveTheFreeTriangleAlike)
{
    for (bool sparse : {false, true}) {
        SCOPED_TRACE(sparse ? "sparse" : "dense");
        NormalEquations ne = normals(3, kTriangle, sparse);
        const SolveOutcome out = solve_normals(ne, free_heights(3), {1, 2, 3});
        ASSERT_EQ(out.status, SolveStatus::solved);
        ASSERT_TRUE(out.solution);
        EXPECT_TRUE(out.undetermined.empty());
        EXPECT_TRUE(out.pivots.empty());
        // Each residual -2 mm; with the sum of the heights held, the
        // corrections are +2, 0, -2 mm.
        EXPECT_NEAR(out.solution->x(1), 0.002, 1e-14);
        EXPECT_NEAR(out.solution->x(2), 0.0, 1e-14);
        EXPECT_NEAR(out.solution->x(3), -0.002, 1e-14);
        // Q = (I - J/3) / 3p has the diagonal 2/(9p), N the diagonal 2p:
        // the bound N_jj Q_jj is 4/9.
        EXPECT_NEAR(out.solution->Q(1, 1), 2.0 / (9 * kP), 1e-14);
        EXPECT_NEAR(out.condition, 4.0 / 9.0, 1e-13);
    }
}

TEST(SolveNormals, UndeterminedHeightsAreNamedNotPrinted)
{
    struct Case {
        const char* what;
        int heights;
        std::vector<bool> unreached;
        std::vector<int> undetermined;
    };
    const Case cases[] = {
        {"a point in no observation", 4, {}, {4}},
        {"a point the network check did not reach", 3, {false, false, false, true}, {3}},
    };
    for (const Case& c : cases) {
        for (bool sparse : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sparse ? ", sparse" : ", dense"));
            std::vector<int> datum;
            for (int i = 1; i <= c.heights; ++i) datum.push_back(i);
            NormalEquations ne = normals(c.heights, kTriangle, sparse);
            const SolveOutcome out = solve_normals(ne, free_heights(c.heights), datum, c.unreached);
            EXPECT_EQ(out.status, SolveStatus::undetermined);
            EXPECT_EQ(out.undetermined, c.undetermined);
            EXPECT_FALSE(out.found_in_cofactors);  // known before any inversion
            EXPECT_EQ(out.condition, 0.0);
            // The dense path inverts all the same (a generalised inverse);
            // the sparse one stops before its factor.
            EXPECT_EQ(out.solution != nullptr, !sparse);
        }
    }
}

TEST(SolveNormals, DenseSingularSystemReportsItsPivotAsARecord)
{
    NormalEquations ne = normals(4, kTriangle, false);
    const SolveOutcome out = solve_normals(ne, free_heights(4), {1, 2, 3, 4});
    // Point 4 is tied only by the datum condition: the bordered system of
    // five unknowns has rank four, and one exchange step meets a pivot
    // that is zero to within rounding.
    ASSERT_EQ(out.pivots.size(), 1u);
    const SmallPivot& p = out.pivots.front();
    EXPECT_LT(std::fabs(p.value), kSmallPivot);
    EXPECT_GE(p.step, 1);
    EXPECT_LE(p.step, 5);
}

TEST(SolveNormals, SparseFreeNetworkWithoutDatumFailsWithoutBlame)
{
    NormalEquations ne = normals(3, kTriangle, true);
    const SolveOutcome out = solve_normals(ne, free_heights(3), {});
    EXPECT_EQ(out.status, SolveStatus::failed);
    EXPECT_FALSE(out.solution);
    EXPECT_TRUE(out.undetermined.empty());
    EXPECT_EQ(out.lost_unknown, 0);
}

}  // namespace
}  // namespace kamir
