// Cost of the sparse solution path against the dense inversion.
//
// Builds the normal equations of the networks that make_large_network.py
// writes (grid or chain, free or connected, optionally GPS sessions as
// dense blocks over their points and two integration parameters), then
// times assembly, factorisation with selected inversion, the cofactors a
// report reads, and (up to 5,000 points) the streamed export of the heights
// block. The dense inversion runs beside it where it is quick. Prints
// nonzeros of N and of the factor, CPU time per point and the ratio to the
// dense path. Run:  kamir_bench_sparse [max-points [min-points [amd|nd]]]
// (nd: nested dissection ordering, where the build has METIS).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "adjust/invgj.h"
#include "adjust/sparsesolution.h"
#include "core/sparsenormals.h"

namespace {

using kamir::SparseNormals;

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Spec {
    const char* name;
    int points;
    bool free, chain;
    int sessions = 0, per_session = 8;
};

struct Built {
    SparseNormals ne;
    std::vector<int> datum;
};

Built build(const Spec& s)
{
    const int params = s.sessions > 0 ? 2 : 0;
    const int side = s.chain ? s.points : static_cast<int>(std::ceil(std::sqrt(s.points)));
    const int rows = (s.points + side - 1) / side;
    auto fixed = [&](int k) {
        return !s.free && (k == 0 || k == side - 1 || k == (rows - 1) * side || k == s.points - 1 || k % 1000 == 999);
    };
    // Unknowns: the points that are not fixed, in order, then the parameters.
    std::vector<int> unknown(static_cast<std::size_t>(s.points), 0);
    int h = 0;
    for (int k = 0; k < s.points; ++k)
        if (!fixed(k)) unknown[static_cast<std::size_t>(k)] = ++h;
    Built b{SparseNormals(h + params), {}};
    std::mt19937 rng(4711);
    std::normal_distribution<double> noise(0.0, 0.001);
    for (int k = 0; k < s.points; ++k) {
        const int x = k % side;
        if (x + 1 < side && k + 1 < s.points) b.ne.add_line(unknown[k], unknown[k + 1], 1.0, noise(rng));
        if (k + side < s.points) b.ne.add_line(unknown[k], unknown[k + side], 1.0, noise(rng));
        if (s.free && k % 4 == 0) b.datum.push_back(unknown[k]);
    }
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int ses = 0; ses < s.sessions; ++ses) {
        std::vector<int> cols;
        const int start = static_cast<int>(static_cast<long long>(ses) * s.points / s.sessions);
        for (int j = 0; j < s.per_session; ++j) cols.push_back(unknown[(start + j * 37) % s.points]);
        for (int a = 1; a <= params; ++a) cols.push_back(h + a);
        const std::size_t k = cols.size(), r = 2 * k;
        std::vector<double> a(r * k), nb(k * k, 0.0), rb(k);
        for (double& v : a) v = u(rng);
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = 0; j < k; ++j)
                for (std::size_t t = 0; t < r; ++t) nb[i + j * k] += 1e-2 * a[t + i * r] * a[t + j * r];
        for (double& v : rb) v = 1e-3 * u(rng);
        b.ne.add_block(cols, nb, rb);
    }
    return b;
}

// What a report reads: the diagonal, the element of every line, the
// parameter block, and 300 point pairs.
double read_report_cofactors(const kamir::SparseSolution& sol, int h, int params)
{
    double s = 0.0;
    for (int i = 1; i <= h; ++i) s += sol.Q(i, i);
    for (int i = 1; i < h; ++i) s += sol.Q(i, i + 1);
    for (int a = h + 1; a <= h + params; ++a)
        for (int c = h + 1; c <= h + params; ++c) s += sol.Q(a, c);
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> pick(1, h);
    for (int k = 0; k < 300; ++k) s += sol.quad({pick(rng), pick(rng)}, {1.0, -1.0});
    return s;
}

double dense_seconds(const Built& b)
{
    const int n = b.ne.order() + (b.datum.empty() ? 0 : 1);
    kamir::Matrix a(n, n);
    for (const auto& e : b.ne.entries()) {
        a(e.row + 1, e.col + 1) += e.value;
        if (e.row != e.col) a(e.col + 1, e.row + 1) += e.value;
    }
    for (int i : b.datum) a(i, n) = a(n, i) = 1.0;
    std::vector<std::vector<int>> work(6, std::vector<int>(static_cast<std::size_t>(n) + 1));
    const double t0 = cpu_seconds();
    kamir::INVGJ(a.view(), n, work, [](std::string_view) {});
    return cpu_seconds() - t0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int max_points = argc > 1 ? std::atoi(argv[1]) : 60000;
    const int min_points = argc > 2 ? std::atoi(argv[2]) : 0;
    const bool nd = argc > 3 && std::string_view(argv[3]) == "nd";
    if (nd && !kamir::nested_dissection_available()) {
        std::fprintf(stderr, "kamir_bench_sparse: this build has no nested dissection ordering\n");
        return 64;
    }
    const Spec specs[] = {
        {"connected grid", 1000, false, false},      {"free grid", 1000, true, false},
        {"connected grid", 3000, false, false},      {"free grid", 3000, true, false},
        {"connected grid + 100 GPS", 3000, false, false, 100, 8},
        {"connected grid", 5000, false, false},      {"free grid", 5000, true, false},
        {"connected grid", 10000, false, false},     {"free grid", 10000, true, false},
        {"connected chain", 60000, false, true},     {"connected grid", 60000, false, false},
        {"connected grid", 100000, false, false},    {"connected grid", 1000000, false, false},
    };
    std::printf("%-26s %7s %9s %10s %9s %9s %9s %9s %9s %9s %10s %8s\n", "network", "points", "nnz(N)", "nnz(L)",
                "estim MB", "assemb s", "order s", "factor s", "report s", "export s", "us/point", "dense/sp");
    for (const Spec& s : specs) {
        if (s.points > max_points || s.points < min_points) continue;
        double t0 = cpu_seconds();
        Built b = build(s);
        if (nd) b.ne.set_fill_ordering(kamir::FillOrdering::nested_dissection);
        const double t_asm = cpu_seconds() - t0;
        t0 = cpu_seconds();
        const kamir::SparseEstimate est = kamir::estimate_sparse(b.ne, b.datum);
        const double t_ord = cpu_seconds() - t0;
        t0 = cpu_seconds();
        int warned = 0;
        const kamir::SparseSolution sol(b.ne, b.datum, [&](int, double) { ++warned; });
        const double t_fac = cpu_seconds() - t0;
        if (!sol.positive_definite()) {
            std::printf("%-26s %7d  not positive definite\n", s.name, s.points);
            continue;
        }
        const int params = s.sessions > 0 ? 2 : 0;
        const int h = b.ne.order() - params;
        // A million points: 300 whole solves would take longer than all else.
        t0 = cpu_seconds();
        volatile double sink = s.points <= 100000 ? read_report_cofactors(sol, h, params) : 0.0;
        const double t_rep = cpu_seconds() - t0;
        char t_exp[32] = "-";
        if (s.free && s.points <= 5000) {
            t0 = cpu_seconds();
            double acc = 0.0;
            sol.stream_columns(h, 64, [&](int, int, int, const double* v) { acc += v[0]; });
            sink = acc;
            std::snprintf(t_exp, sizeof t_exp, "%.3f", cpu_seconds() - t0);
        }
        (void)sink;
        const double total = t_asm + t_fac + t_rep;
        char ratio[32] = "-";
        if (s.points <= 1000) std::snprintf(ratio, sizeof ratio, "%.0f", dense_seconds(b) / total);
        std::printf("%-26s %7d %9lld %10lld %9.1f %9.3f %9.3f %9.3f %9.3f %9s %10.1f %8s%s\n", s.name, s.points,
                    static_cast<long long>(est.matrix_nonzeros), static_cast<long long>(sol.factor_nonzeros()),
                    static_cast<double>(est.bytes) / 1e6, t_asm, t_ord, t_fac, t_rep, t_exp, 1e6 * total / s.points,
                    ratio, warned ? "  (small pivots)" : "");
    }
    return 0;
}
