// F distribution, F quantiles and the non-centrality of the B-method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "adjust/distributions.h"
#include "fdist_reference.h"

using namespace kamir;
using namespace kamir::test;

namespace {

// |value - printed| within half a unit of the last printed digit.
void expect_printed(double value, double printed, int decimals, const char* what)
{
    // The tolerance is half a unit in the last printed digit. With decimals 4 it is 5e-5, so a
    // printed 4.9646 accepts any value from 4.96455 to 4.96465.
    EXPECT_LE(std::fabs(value - printed), 0.5 * std::pow(10.0, -decimals)) << what << " = " << value;
}

// F starts at -1, a value no quantile can take. If FQUANT fails, the expectation records the
// failure and the caller's own checks then see the impossible -1.
double quantile(double P, int M, int N)
{
    double F = -1.0;
    EXPECT_EQ(FQUANT(P, M, N, F), FQUANT_OK) << "P " << P << " M " << M << " N " << N;
    return F;
}

}  // namespace

// Each case is checked three ways, for both term forms: the CDF against a numerical integral of
// the density, the CDF against one minus an upper tail, and the density against a closed form. The
// pairs mix odd and even M and N, and include extreme shapes such as M = 499 and N = 500.
TEST(CentralF, SeriesAgreeWithClosedFormDensityAndItsIntegral)
{
    // Every parity case of the series, in both forms of the terms.
    const struct {
        double F;
        int M, N;
    } cases[] = {
        {4.9646, 1, 10}, {0.3, 1, 2}, {2.5, 2, 7}, {3.7, 3, 10}, {1.2, 3, 9}, {0.8, 4, 7},
        {2.7, 5, 20}, {1.9, 10, 500}, {0.95, 499, 500}, {6.0, 7, 3}, {0.05, 1, 3}, {12.0, 1, 500},
    };
    for (const auto& c : cases) {
        for (SeriesTerms terms : {SeriesTerms::products, SeriesTerms::log10}) {
            const CentralF d = central_f(c.F, c.M, c.N, terms);
            SCOPED_TRACE(testing::Message() << "F " << c.F << " M " << c.M << " N " << c.N
                                            << (terms == SeriesTerms::log10 ? " log10" : " products"));
            EXPECT_NEAR(d.cdf, f_cdf_integrated(c.F, c.M, c.N), 1e-10);
            EXPECT_NEAR(d.cdf, 1.0 - f_upper_tail(c.F, c.M, c.N), 1e-10);
            // The density is compared as a ratio, because its magnitude differs widely between
            // cases and a fixed absolute tolerance would mean little at either end.
            EXPECT_NEAR(d.density / f_density_ref(c.F, c.M, c.N), 1.0, 1e-10);
        }
    }
}

// Each worked value must match the printed value to its last digit, through expect_printed.
TEST(FQuantile, WorkedValuesToThePrintedDigit)
{
    expect_printed(quantile(0.95, 1, 10), 4.9646, 4, "F(0.95;1,10)");
    expect_printed(quantile(0.95, 2, 10), 4.1028, 4, "F(0.95;2,10)");
    expect_printed(quantile(0.95, 3, 10), 3.7083, 4, "F(0.95;3,10)");
    expect_printed(quantile(0.95, 2, 2), 19.000, 3, "F(0.95;2,2)");
    expect_printed(quantile(0.95, 5, 20), 2.7109, 4, "F(0.95;5,20)");
}

TEST(FQuantile, ClosedForms)
{
    // M = 2: CDF = 1 - (1 + 2F/N)**(-N/2), so F = N/2 * ((1-P)**(-2/N) - 1).
    for (int N : {2, 3, 10, 77, 500})
        for (double P : {0.05, 0.5, 0.95, 0.999, 0.9999}) {
            // For N = 2 and P = 0.95 the formula gives 1 * (0.05^-1 - 1) = 19, the same value
            // checked as F(0.95;2,2) above.
            const double exact = N / 2.0 * (std::pow(1.0 - P, -2.0 / N) - 1.0);
            // The tolerance scales with the quantile. For N = 2 and P = 0.9999 the exact value is
            // 9999, so a fixed 1e-10 would demand more digits than a double holds.
            EXPECT_NEAR(quantile(P, 2, N), exact, 1e-10 * std::max(1.0, exact)) << "P " << P << " N " << N;
        }
    // M = 1, N = 2: F = t**2 with CDF sqrt(F/(F + 2)), so F = 2P**2/(1 - P**2).
    for (double P : {0.1, 0.5, 0.95, 0.999})
        EXPECT_NEAR(quantile(P, 1, 2), 2 * P * P / (1 - P * P), 1e-10) << "P " << P;
    // M = 1: the square of Student's t (two-sided tables).
    EXPECT_NEAR(quantile(0.95, 1, 10), 2.228138852 * 2.228138852, 1e-8);
    EXPECT_NEAR(quantile(0.99, 1, 20), 2.845339710 * 2.845339710, 1e-8);
    EXPECT_NEAR(quantile(0.95, 1, 5), 2.570581836 * 2.570581836, 1e-8);
}

// The computed quantile is fed back through the integrated density, which does not use the series.
// This must return P within 1e-9, across tails from P = 0.01 to 0.9999 and both small and large
// degrees of freedom.
TEST(FQuantile, InvertsTheIntegratedDensity)
{
    const struct {
        double P;
        int M, N;
    } cases[] = {
        {0.95, 3, 10}, {0.99, 3, 9}, {0.95, 5, 20}, {0.9, 4, 7}, {0.999, 1, 500}, {0.5, 7, 13},
        {0.05, 2, 5}, {0.9999, 10, 500}, {0.95, 500, 500}, {0.01, 9, 4},
    };
    for (const auto& c : cases) {
        const double F = quantile(c.P, c.M, c.N);
        EXPECT_NEAR(f_cdf_integrated(F, c.M, c.N), c.P, 1e-9) << "P " << c.P << " M " << c.M << " N " << c.N;
    }
}

// The first five cases cover rejected arguments: P above 0.9999, N = 1, M = 0, and P at or below
// zero. In every failing case, including the non-converging one, F must keep the -7 the caller put
// there.
TEST(FQuantile, FailureCodesLeaveTheResultUnset)
{
    const struct {
        double P;
        int M, N, code;
    } cases[] = {
        {0.99995, 1, 10, FQUANT_BAD_ARGS}, {0.95, 1, 1, FQUANT_BAD_ARGS}, {0.95, 0, 10, FQUANT_BAD_ARGS},
        {0.0, 3, 10, FQUANT_BAD_ARGS},     {-0.5, 3, 10, FQUANT_BAD_ARGS},
        // Rounding keeps the Newton step of this heavy tail above 1e-8 for
        // ever; the step limit ends it.
        {0.9999, 5, 2, FQUANT_NO_CONVERGENCE},
    };
    for (const auto& c : cases) {
        double F = -7.0;
        EXPECT_EQ(FQUANT(c.P, c.M, c.N, F), c.code) << "P " << c.P << " M " << c.M << " N " << c.N;
        EXPECT_EQ(F, -7.0);
    }
    double F = 0.0;
    // Only 0.9999 is accepted; 0.99995 is rejected in the table above.
    EXPECT_EQ(FQUANT(0.9999, 3, 10, F), FQUANT_OK);  // the largest P accepted
}

TEST(NonCentrality, WorkedValuesToThePrintedDigit)
{
    double store = 0.0;
    NzparOut out;
    // With b = 1 the store must end up holding lambda itself.
    ASSERT_EQ(NZPAR(0.001, 0.80, 1, 500, 10, 500, 1.0, store, out), NZPAR_OK);
    expect_printed(out.Fcrit, 10.9567, 4, "Fcrit");
    expect_printed(out.lambda, 17.2611, 4, "lambda");
    // delta0 is the square root of lambda: sqrt(17.2611) is about 4.1547.
    expect_printed(std::sqrt(out.lambda), 4.1547, 4, "delta0");
    expect_printed(out.F2, 1.9083, 4, "F2");
    expect_printed(out.alpha2, 0.04185, 5, "alpha2");
    EXPECT_EQ(store, out.lambda);

    ASSERT_EQ(NZPAR(0.05, 0.80, 1, 500, 1, 499, 1.0, store, out), NZPAR_OK);
    expect_printed(out.lambda, 7.8791, 4, "lambda(0.05)");
}

// For each case, Fcrit must cut off alpha under the central F(M1,N1). The Poisson-mixture
// reference must give power beta at Fcrit with lambda. F2 must reach the same power under F(M2,N2)
// with non-centrality b * lambda, and alpha2 must be the central upper tail at F2.
TEST(NonCentrality, BothTestsReachThePowerByPoissonMixture)
{
    const struct {
        double alpha, beta;
        int M1, N1, M2, N2;
        double b;
    } cases[] = {
        {0.001, 0.80, 1, 500, 10, 500, 1.0}, {0.001, 0.80, 1, 500, 1, 2, 1.0},
        {0.001, 0.80, 1, 500, 499, 500, 1.0}, {0.05, 0.90, 1, 700, 1, 700, 1.0},
        {0.01, 0.90, 3, 20, 5, 40, 2.0},
        // A small power: the Newton step from the start value 10 overshoots
        // below zero; lambda must still be the positive root.
        {0.10, 0.50, 1, 11, 1, 3, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " beta " << c.beta << " (" << c.M1 << ","
                                        << c.N1 << ") (" << c.M2 << "," << c.N2 << ") b " << c.b);
        double store = 0.0;
        NzparOut out;
        ASSERT_EQ(NZPAR(c.alpha, c.beta, c.M1, c.N1, c.M2, c.N2, c.b, store, out), NZPAR_OK);
        EXPECT_GT(out.lambda, 0.0);
        EXPECT_NEAR(f_upper_tail(out.Fcrit, c.M1, c.N1), c.alpha, 1e-9);
        EXPECT_NEAR(f_power_mixture(out.Fcrit, c.M1, c.N1, out.lambda), c.beta, 1e-7);
        // The store receives b times lambda. The case with b = 2 shows it is scaled, not merely
        // copied.
        EXPECT_DOUBLE_EQ(store, c.b * out.lambda);
        EXPECT_NEAR(f_power_mixture(out.F2, c.M2, c.N2, store), c.beta, 1e-7);
        EXPECT_NEAR(out.alpha2, f_upper_tail(out.F2, c.M2, c.N2), 1e-8);
    }
}

// The series used by noncentral_power must agree within 1e-8 with the Poisson-mixture reference.
// This includes the worked Fcrit and F2 with lambda 17.2611, and a large lambda of 60.
TEST(NonCentrality, PowerSeriesMatchesPoissonMixture)
{
    const struct {
        double F;
        int M, N;
        double lambda;
    } cases[] = {
        {10.9567, 1, 500, 17.2611}, {1.9083, 10, 500, 17.2611}, {3.0, 3, 9, 5.0},
        {2.0, 4, 7, 0.5}, {1.1, 499, 500, 30.0}, {4.0, 2, 3, 60.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(noncentral_power(c.F, c.M, c.N, c.lambda), f_power_mixture(c.F, c.M, c.N, c.lambda), 1e-8)
            << "F " << c.F << " M " << c.M << " N " << c.N << " lambda " << c.lambda;
}

TEST(NonCentrality, FailureCodesKeepWhatTheCallerPreset)
{
    const struct {
        double alpha, beta;
        int M1, N1, M2, N2;
    } invalid[] = {
        {0.05, 0.8, 1, 2, 1, 10}, {0.05, 0.8, 2, 10, 1, 3}, {0.05, 0.8, 0, 10, 1, 10},
        {0.05, 0.8, 10, 10, 1, 10}, {0.05, 0.8, 1, 10, 0, 10}, {0.05, 0.8, 1, 10, 500, 500},
        {0.0, 0.8, 1, 10, 1, 10}, {1.0, 0.8, 1, 10, 1, 10}, {0.05, 0.05, 1, 10, 1, 10},
    };
    // Every invalid argument set must leave both the store (4.13) and the output (-1) exactly as
    // preset.
    for (const auto& c : invalid) {
        double store = 4.13;
        NzparOut out{-1.0, -1.0, -1.0, -1.0};
        EXPECT_EQ(NZPAR(c.alpha, c.beta, c.M1, c.N1, c.M2, c.N2, 1.0, store, out), NZPAR_BAD_ARGS)
            << c.alpha << " " << c.beta << " " << c.M1 << " " << c.N1 << " " << c.M2 << " " << c.N2;
        EXPECT_EQ(store, 4.13);
        EXPECT_EQ(out.Fcrit, -1.0);
    }

    // 1 - alpha above 0.9999: the quantile fails after the argument check.
    double store = 4.13;
    NzparOut out{-1.0, -1.0, -1.0, -1.0};
    // Here 1 - alpha is 0.99999, which is beyond what FQUANT accepts. The arguments pass the first
    // check, so the store has already been set to 10.0, the start value named in the case table
    // above, while Fcrit keeps its preset -1.
    EXPECT_EQ(NZPAR(0.00001, 0.8, 1, 500, 1, 10, 1.0, store, out), NZPAR_FQUANT_FAILED);
    EXPECT_EQ(store, 10.0);
    EXPECT_EQ(out.Fcrit, -1.0);

    // A power so close to 1 that the series cannot resolve it: phase 1
    // ends at its step limit; Fcrit stands.
    EXPECT_EQ(NZPAR(0.0001, 0.99999999, 1, 500, 10, 500, 1.0, store, out), NZPAR_NO_CONVERGENCE);
    EXPECT_EQ(store, 10.0);
    EXPECT_NEAR(f_upper_tail(out.Fcrit, 1, 500), 0.0001, 1e-12);
    // Phase 1 did not converge, so lambda keeps its preset -1 even though Fcrit was computed.
    EXPECT_EQ(out.lambda, -1.0);

    // b far too large for phase 2: no start value leads anywhere; phase 1
    // results stand and the store holds b*lambda.
    out = NzparOut{-1.0, -1.0, -1.0, -1.0};
    // Only phase 2 fails. Fcrit and lambda are valid, but F2 and alpha2 keep their presets.
    EXPECT_EQ(NZPAR(0.05, 0.9, 1, 700, 1, 700, 1e6, store, out), NZPAR_NO_START);
    EXPECT_DOUBLE_EQ(store, 1e6 * out.lambda);
    EXPECT_NEAR(f_power_mixture(out.Fcrit, 1, 700, out.lambda), 0.9, 1e-7);
    EXPECT_EQ(out.F2, -1.0);
    EXPECT_EQ(out.alpha2, -1.0);
}
