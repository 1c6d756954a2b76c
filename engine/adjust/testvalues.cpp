#include "adjust/testvalues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "adjust/distributions.h"

namespace kamir {

namespace {

constexpr int kInfinity = kDegreesInfinity;

// Error probability of the global test where it cannot be coupled.
constexpr double kAlfaGlobalUncoupled = 0.05;

double root_of_quantile(double P, int M, int N)
{
    double F = 0.0;
    return FQUANT(P, M, N, F) == FQUANT_OK ? std::sqrt(std::fabs(F)) : 0.0;
}

}  // namespace

TestCharacteristics test_characteristics(int f)
{
    constexpr double ALFA0 = Statistics::ALFA0, BETA0 = Statistics::BETA0, ALFAP = Statistics::ALFAP;
    TestCharacteristics t;
    double lambda_store = 4.13;
    t.KTPOST = 1.8;
    t.ALFATT = ALFA0;
    t.BETATG = BETA0;

    const int Mg = std::min(f, kInfinity);
    const bool coupled = Mg < kInfinity;
    // The table shows f itself; the values above use at most 500.
    t.M_TG = f;
    t.N_TT = f - 1;
    t.N_PAPOST = f;

    t.KPAPRIO = root_of_quantile(1.0 - ALFAP, 1, kInfinity);
    if (Mg > 0) {
        if (coupled) {
            NzparOut out;
            const int code = NZPAR(ALFA0, BETA0, 1, kInfinity, Mg, kInfinity, 1.0, lambda_store, out);
            // Fcrit is phase 1's quantile; it stands even when phase 2 fails.
            if (code != NZPAR_BAD_ARGS && code != NZPAR_FQUANT_FAILED) t.KTPRIO = std::sqrt(out.Fcrit);
            if (code == NZPAR_OK) {
                t.ALFATG = out.alpha2;
                t.FKRITG = out.F2;
            }
        } else {
            t.KTPRIO = root_of_quantile(1.0 - ALFA0, 1, kInfinity);
            double F = 0.0;
            if (FQUANT(1.0 - kAlfaGlobalUncoupled, Mg, kInfinity, F) == FQUANT_OK) {
                t.ALFATG = kAlfaGlobalUncoupled;
                t.FKRITG = F;
            }
        }
        // F(1, 1) is the square of Cauchy's t: sqrt(F(1 - a; 1, 1)) =
        // tan(pi (1 - a) / 2), 12.71 for a = 0.05, where the quantile
        // search gives nothing.
        t.KPAPOST = Mg == 1 ? std::tan(std::numbers::pi * (1.0 - ALFAP) / 2.0)
                            : root_of_quantile(1.0 - ALFAP, 1, Mg);
    }
    if (Mg > 2) {
        // The t-test estimates s0 without the tested observation: f - 1.
        NzparOut out;
        if (NZPAR(ALFA0, BETA0, 1, kInfinity, 1, Mg - 1, 1.0, lambda_store, out) == NZPAR_OK) {
            t.ALFATT = out.alpha2;
            t.KTPOST = std::sqrt(std::fabs(out.F2));
        }
    }
    t.DELTA0 = std::sqrt(lambda_store);
    if (!coupled && t.FKRITG > 0.0)
        t.BETATG = noncentral_power(t.FKRITG, Mg, kInfinity, lambda_store);
    return t;
}

}  // namespace kamir
