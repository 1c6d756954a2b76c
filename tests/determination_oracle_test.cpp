// Random small networks against a numeric oracle: the rank of the design
// matrix (levelling lines, GPS differences with the integration
// polynomial, pseudo-observations of stochastic connection points) with
// the datum condition of a free network, from its singular values. Both
// solver paths must finish exactly the networks the oracle finds
// determined and stop the others as undetermined.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "io/fields.h"
#include "kamir/kamir.h"
#include "support.h"

using namespace kamir;
using namespace kamir::test;

namespace {

// A point of the oracle's network: code 4 gets no unknown column (its height is given), code 2
// adds a direct height observation, code 1 marks the points that carry the datum condition, and
// any code 2 or 4 point drops that condition altogether.
struct OraclePoint {
    std::string name;
    int code = 0;           // 0, 1 (datum), 2 (stochastic), 4 (hierarchical)
    double h = 0.0;         // metres
    long east = 0, north = 0;  // metres from the centroid
};

// The GPS heights in hgps run parallel to points; every point but the last gives one difference
// against the last.
struct OracleSession {
    std::vector<int> points;  // the last is the reference
    std::vector<double> hgps;
};

// Each line is a pair of point indices levelled from the first to the second; an approach of 10 or
// more adds one column for the GPS height differences.
struct OracleNetwork {
    std::vector<OraclePoint> pts;
    std::vector<std::array<int, 2>> lines;
    std::vector<OracleSession> sessions;
    int approach = 0;
};

// Polynomial terms of the reduced position (km) and the parameter count
// of each approach, written out here independently of the engine.
std::vector<double> poly_terms(int approach, double re, double ho)
{
    // Terms in order of degree: two linear, three quadratic, four cubic.
    const std::array<double, 9> t = {re, ho, re * re, re * ho, ho * ho, re * re * re, re * re * ho, re * ho * ho,
                                     ho * ho * ho};
    // Two-digit approaches share the family of their tens digit, so 31 takes the terms of 3;
    // approach 0 gives no terms.
    const int family = approach >= 10 ? approach / 10 : approach;
    const int first = family == 2 ? 2 : 0;
    // For example, approach 21 gives family 2, so first 2 and count 3 select re², re·ho and ho²;
    // family 3 takes five terms, linear and quadratic.
    const int count = family == 1 ? 2 : family == 2 ? 3 : family == 3 ? 5 : family == 4 ? 9 : 0;
    return std::vector<double>(t.begin() + first, t.begin() + first + count);
}

// Determined (1), undetermined (0) or too close to call (-1).
int oracle(const OracleNetwork& net)
{
    const int n = static_cast<int>(net.pts.size());
    bool connected = false, flagged = false;
    for (const OraclePoint& p : net.pts) {
        connected = connected || p.code == 2 || p.code == 4;
        flagged = flagged || p.code == 1;
    }
    // Maps each point to its height column; code 4 points stay at -1, and put then skips them, so
    // given heights enter no row.
    std::vector<int> col(static_cast<std::size_t>(n), -1);
    int heights = 0;
    for (int i = 0; i < n; ++i)
        if (net.pts[static_cast<std::size_t>(i)].code != 4) col[static_cast<std::size_t>(i)] = heights++;
    const bool gps = !net.sessions.empty();
    // Only the number of terms matters here, so the position passed is zero.
    const int npar = gps ? static_cast<int>(poly_terms(net.approach, 0, 0).size()) + (net.approach >= 10 ? 1 : 0) : 0;
    std::vector<std::vector<double>> rows;
    auto row = [&]() { return std::vector<double>(static_cast<std::size_t>(heights + npar), 0.0); };
    auto put = [&](std::vector<double>& r, int point, double v) {
        if (col[static_cast<std::size_t>(point)] >= 0) r[static_cast<std::size_t>(col[static_cast<std::size_t>(point)])] += v;
    };
    // A levelling line observes the height at b minus the height at a.
    for (const auto& [a, b] : net.lines) {
        std::vector<double> r = row();
        put(r, b, 1.0);
        put(r, a, -1.0);
        rows.push_back(r);
    }
    // A stochastic connection point observes its own height directly.
    for (int i = 0; i < n; ++i) {
        if (net.pts[static_cast<std::size_t>(i)].code != 2) continue;
        std::vector<double> r = row();
        put(r, i, 1.0);
        rows.push_back(r);
    }
    for (const OracleSession& s : net.sessions) {
        const int ref = s.points.back();
        const OraclePoint& pr = net.pts[static_cast<std::size_t>(ref)];
        for (std::size_t k = 0; k + 1 < s.points.size(); ++k) {
            const OraclePoint& pk = net.pts[static_cast<std::size_t>(s.points[k])];
            std::vector<double> r = row();
            put(r, s.points[k], 1.0);
            put(r, ref, -1.0);
            // Positions are divided by 1000 so the polynomial works in kilometres, as poly_terms
            // expects.
            const std::vector<double> tk = poly_terms(net.approach, static_cast<double>(pk.east) / 1000.0, static_cast<double>(pk.north) / 1000.0);
            const std::vector<double> tr = poly_terms(net.approach, static_cast<double>(pr.east) / 1000.0, static_cast<double>(pr.north) / 1000.0);
            for (std::size_t c = 0; c < tk.size(); ++c) r[static_cast<std::size_t>(heights) + c] = tk[c] - tr[c];
            // The extra column takes the GPS height difference of the point against the reference.
            if (net.approach >= 10) r.back() = s.hgps[k] - s.hgps.back();
            rows.push_back(r);
        }
    }
    // Without any code 2 or 4 point the network is free: one row sums all heights, or only those
    // of code 1 points when any exist.
    if (!connected) {  // the datum condition
        std::vector<double> r = row();
        for (int i = 0; i < n; ++i)
            if (!flagged || net.pts[static_cast<std::size_t>(i)].code == 1) put(r, i, 1.0);
        rows.push_back(r);
    }
    const int u = heights + npar;
    if (u == 0) return 1;  // every point a given height: nothing to determine
    // Fewer rows than unknowns cannot give full column rank, so no decomposition is needed.
    if (static_cast<int>(rows.size()) < u) return 0;
    Eigen::MatrixXd A(static_cast<Eigen::Index>(rows.size()), u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int j = 0; j < u; ++j) A(static_cast<Eigen::Index>(i), j) = rows[i][static_cast<std::size_t>(j)];
    // Each column is scaled to unit length so kilometre terms and height columns are compared
    // fairly; an all-zero column stays zero and drives the smallest singular value to zero.
    for (int j = 0; j < u; ++j)
        if (A.col(j).norm() > 0.0) A.col(j) /= A.col(j).norm();
    const Eigen::VectorXd sv = Eigen::JacobiSVD<Eigen::MatrixXd>(A).singularValues();
    const double ratio = sv(sv.size() - 1) / sv(0);
    // The ratio of the smallest to the largest singular value decides: below 1e-10 rank-deficient,
    // above 1e-6 determined, between the two no verdict.
    return ratio < 1e-10 ? 0 : ratio > 1e-6 ? 1 : -1;
}

// Draws 3 to 9 points, up to n+1 levelling lines and up to two sessions from the given generator,
// so a fixed seed repeats the same networks.
OracleNetwork random_network(std::mt19937& rng)
{
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    OracleNetwork net;
    const int n = uniform(3, 9);
    const bool connected = uniform(0, 1) == 1;
    long esum = 0, nsum = 0;
    for (int i = 0; i < n; ++i) {
        OraclePoint p;
        p.name = "P" + std::to_string(i + 1);
        // A connected network draws codes 0, 0, 2 and 4 with equal chance, so it may still hold no
        // 2 or 4; otherwise one point in four becomes a datum point.
        p.code = connected ? std::array<int, 4>{0, 0, 2, 4}[static_cast<std::size_t>(uniform(0, 3))]
                           : (uniform(0, 3) == 0 ? 1 : 0);
        p.h = 100.0 + uniform(0, 500000) / 10000.0;
        // The last point takes minus the sum of the others, so east and north each sum to zero.
        p.east = i + 1 < n ? uniform(-5000, 5000) : -esum;
        p.north = i + 1 < n ? uniform(-5000, 5000) : -nsum;
        esum += p.east;
        nsum += p.north;
        net.pts.push_back(p);
    }
    const int nlines = uniform(0, n + 1);
    for (int k = 0; k < nlines; ++k) {
        // Lines from a point to itself are dropped, while repeated pairs are kept.
        const int a = uniform(0, n - 1), b = uniform(0, n - 1);
        if (a != b) net.lines.push_back({a, b});
    }
    const int nsess = uniform(0, 2);
    const std::array<int, 7> approaches = {0, 1, 11, 2, 21, 3, 31};
    net.approach = approaches[static_cast<std::size_t>(uniform(0, 6))];
    for (int s = 0; s < nsess; ++s) {
        OracleSession ses;
        for (int i = 0; i < n; ++i)
            if (uniform(0, 2) > 0) ses.points.push_back(i);
        // A session with fewer than two points gives no difference and is skipped, so fewer
        // sessions than drawn may remain.
        if (ses.points.size() < 2) continue;
        // GPS heights lie about 45 m above the given heights, with up to 0.05 m of noise.
        for (const int i : ses.points) ses.hgps.push_back(net.pts[static_cast<std::size_t>(i)].h + 45.0 + uniform(-500, 500) / 10000.0);
        net.sessions.push_back(ses);
    }
    return net;
}

std::string control_file(const OracleNetwork& net)
{
    std::string t = card_text("2", std::to_string(net.pts.size()) + " 0 0.05 0.9",
                              std::to_string(net.lines.size()) + " 0 0 0 0 0 0",
                              std::to_string(net.sessions.size()) + " " + std::to_string(net.approach) + " 0 1.0");
    for (const OraclePoint& p : net.pts)
        t += point_record(p.name, io::fmt_f(15, 4, p.h), std::to_string(p.code), p.code == 2 ? "0.010000" : "");
    int nr = 0;
    for (const auto& [a, b] : net.lines) {
        const OraclePoint &pa = net.pts[static_cast<std::size_t>(a)], &pb = net.pts[static_cast<std::size_t>(b)];
        ++nr;
        // Each levelled difference is off by 0.002 m times its number, so the observations do not
        // fit exactly and the run has residuals.
        t += levelling_record(std::to_string(nr), pa.name, pb.name, io::fmt_f(15, 5, pb.h - pa.h + 0.002 * nr),
                              "0.00100");
    }
    for (const OracleSession& s : net.sessions) {
        // Session header: point count, model 1, two numbers, then an empty line before the points.
        t += io::fmt_i(4, static_cast<long long>(s.points.size())) + io::fmt_i(4, 1) + "  0.001000  1.000000\n\n";
        for (std::size_t k = 0; k < s.points.size(); ++k)
            t += io::fit(net.pts[static_cast<std::size_t>(s.points[k])].name, 11) + " " + io::fmt_f(15, 4, s.hgps[k]) +
                 "\n";
    }
    return t;
}

std::string coordinate_file(const OracleNetwork& net)
{
    // Coordinates are shifted to 3500000 east and 5400000 north, the same offsets the engine's
    // coordinate examples use.
    std::string t = "1\n";
    for (const OraclePoint& p : net.pts)
        t += io::fit(p.name, 11) + " " + io::fmt_f(15, 4, 3500000.0 + static_cast<double>(p.east)) + " " +
             io::fmt_f(15, 4, 5400000.0 + static_cast<double>(p.north)) + "\n";
    return t;
}

}  // namespace

TEST(DeterminationOracle, BothPathsDecideAsTheSingularValuesOfTheDesign)
{
    std::mt19937 rng(20261213);
    int determined = 0, undetermined = 0, close = 0;
    for (int k = 0; k < 250; ++k) {
        const OracleNetwork net = random_network(rng);
        const int verdict = oracle(net);
        SCOPED_TRACE("network " + std::to_string(k) + "\n" + control_file(net));
        ScratchDir dir;
        const std::string ctl = dir.write("netz.agl", control_file(net));
        const std::string koo = dir.write("netz.koo", coordinate_file(net));
        int status[2] = {0, 0};
        for (const SolverPath path : {SolverPath::dense, SolverPath::sparse}) {
            RunOptions opt;
            opt.solver = path;
            const EngineRun r = run_engine(argtext(ctl, dir.path("netz.aus"), koo), "", opt);
            // Dense results go to status[0] and sparse to status[1].
            status[path == SolverPath::sparse] = r.outcome.status;
        }
        EXPECT_EQ(status[1], status[0]);
        // Networks without a verdict still have to agree across both paths but are not checked
        // against the oracle.
        if (verdict < 0) {
            ++close;
            continue;
        }
        (verdict == 1 ? determined : undetermined) += 1;
        EXPECT_EQ(status[0], verdict == 1 ? KAMIR_FINISHED : KAMIR_UNDETERMINED);
    }
    // The sample holds both kinds in numbers, and few too close to call.
    EXPECT_GT(determined, 50);
    EXPECT_GT(undetermined, 50);
    // The fixed seed makes these counts fixed for the sample, so they check that the generator
    // covers both outcomes.
    EXPECT_LT(close, 10);
}
