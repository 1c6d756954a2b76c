// Cost of the in-place inversion of a normal matrix.
//
// The exchange steps cost about n^3 multiply-adds, so doubling the order
// should multiply the time by about 8. Run:
//   kamir_bench_invgj --benchmark_counters_tabular=true
// The "BigO" line gives the fitted n^3 coefficient, "RMS" how well the
// times follow it; "MulAdds/s" the rate of the inner update.
#include <benchmark/benchmark.h>

#include <random>
#include <string_view>
#include <vector>

#include "adjust/invgj.h"

namespace {

// A well-conditioned symmetric matrix, like a normal matrix of a levelling
// network with a strong diagonal.
kamir::Matrix normal_matrix(int n)
{
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    kamir::Matrix a(n, n);
    for (int j = 1; j <= n; ++j) {
        for (int i = j + 1; i <= n; ++i) a(i, j) = a(j, i) = u(gen);
        a(j, j) = n + 1.0;
    }
    return a;
}

void BM_Invgj(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const kamir::Matrix original = normal_matrix(n);
    std::vector<std::vector<int>> work(6, std::vector<int>(static_cast<std::size_t>(n) + 1));
    const kamir::LineSink ignore = [](std::string_view) {};
    for (auto _ : state) {
        kamir::Matrix a = original;
        kamir::INVGJ(a.view(), n, work, ignore);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    const double muladds = static_cast<double>(n) * n * n;
    state.counters["MulAdds/s"] =
        benchmark::Counter(muladds, benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(n);
}

BENCHMARK(BM_Invgj)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNCubed);

}  // namespace

BENCHMARK_MAIN();
