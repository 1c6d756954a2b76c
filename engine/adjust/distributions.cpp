#include "adjust/distributions.h"

#include <cmath>
#include <numbers>

namespace kamir {

namespace {

constexpr int kNewtonStepLimit = 200;
constexpr int kSeriesTermLimit = 20000;
// The central probability entering the power series is capped below 1,
// at 0.999999 as a single-precision number.
constexpr double kCdfCap = static_cast<double>(0.999999f);

// One chain of series terms t_0 = base**power, t_j = t_(j-1)*ratio_j,
// kept as the product itself or as its base-10 logarithm.
class TermChain {
public:
    TermChain(double base, double power, SeriesTerms terms)
        : logs_(terms == SeriesTerms::log10),
          acc_(logs_ ? power * std::log10(base) : std::pow(base, power))
    {
    }
    void times(double ratio)
    {
        if (logs_)
            acc_ += std::log10(ratio);
        else
            acc_ *= ratio;
    }
    double value() const { return logs_ ? std::pow(10.0, acc_) : acc_; }

private:
    bool logs_;
    double acc_;
};

bool valid_central(double F, int M, int N)
{
    return M >= 1 && N >= 2 && F > 0.0 && std::isfinite(F);
}

}  // namespace

CentralF central_f(double F, int M, int N, SeriesTerms terms)
{
    CentralF c;
    if (!valid_central(F, M, N)) {
        c.cdf = c.last = c.density = std::nan("");
        return c;
    }
    const double m = M, n = N;
    c.x = 1.0 / (1.0 + F * m / n);
    c.H = 1.0 - c.x;
    c.s = std::sqrt(c.H / c.x);
    const double x = c.x, H = c.H;

    if (M % 2 == 0) {
        TermChain t(x, n / 2.0, terms);
        double sum = t.value();
        for (int j = 1; j <= (M - 2) / 2; ++j) {
            t.times(H * (1.0 + ((n - 2.0) / 2.0) / j));
            sum += t.value();
        }
        c.cdf = 1.0 - sum;
        c.last = t.value();
    } else if (N % 2 == 0) {
        TermChain t(H, m / 2.0, terms);
        double sum = t.value();
        for (int j = 1; j <= (N - 2) / 2; ++j) {
            t.times(x * (1.0 + ((m - 2.0) / 2.0) / j));
            sum += t.value();
        }
        c.cdf = sum;
        c.last = t.value();
    } else {
        TermChain u(2.0 * x / std::numbers::pi, 1.0, terms);
        double usum = u.value();
        for (int j = 1; j <= (N - 3) / 2; ++j) {
            u.times(x * (2.0 * j) / (2.0 * j + 1.0));
            usum += u.value();
        }
        const double A = (2.0 / std::numbers::pi) * std::atan(c.s) + c.s * usum;
        TermChain v = u;
        v.times(1.0 / c.s);
        double vsum = 0.0;
        for (int k = 1; k <= (M - 1) / 2; ++k) {
            v.times(H * (1.0 + (n - 2.0) / (2.0 * k - 1.0)));
            vsum += v.value();
        }
        c.cdf = A - vsum;
        c.last = v.value();
    }

    c.density = (1.0 + (m - 2.0) / n) * x * (m / 2.0) * c.last;
    if (M % 2 == 1 && N % 2 == 0) c.density /= c.s * c.s;
    return c;
}

namespace {

// Upper-tail normal quantile by Hastings' rational approximation, with the
// coefficients as single-precision numbers.
double hastings_z(double q)
{
    constexpr double c0 = 2.515517f, c1 = 0.802853f, c2 = 0.010328f;
    constexpr double d1 = 1.432788f, d2 = 0.189269f, d3 = 0.001308f;
    const double t = std::sqrt(2.0 * std::log(1.0 / q));
    return t - (c0 + c1 * t + c2 * t * t) / (1.0 + d1 * t + d2 * t * t + d3 * t * t * t);
}

// Student's t by the Cornish-Fisher expansion, squared (M = 1).
double start_one(double z, int N)
{
    const double a = 1.0 / N;
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z, z9 = z7 * z * z;
    const double g1 = (z3 + z) / 4.0;
    const double g2 = (5.0 * z5 + 16.0 * z3 + 3.0 * z) / 96.0;
    const double g3 = (3.0 * z7 + 19.0 * z5 + 17.0 * z3 - 15.0 * z) / 384.0;
    const double g4 = (79.0 * z9 + 776.0 * z7 + 1482.0 * z5 - 1920.0 * z3 - 945.0 * z) / 92160.0;
    const double t = z + a * (g1 + a * (g2 + a * (g3 + a * g4)));
    return t * t;
}

// Normal approximation of F for M >= 3.
double start_many(double z, int M, int N)
{
    const double a = 1.0 / (M - 1.0);
    const double b = 1.0 / (N - 0.7);
    const double lam = (z * z - 3.0) / 6.0;
    const double h = 2.0 / (a + b);
    const double w = z * std::sqrt(h + lam) / h - (a - b) * (lam + 5.0 / 6.0 - 2.0 / (3.0 * h));
    return std::exp(2.0 * w);
}

double fquant_start(double P, int M, int N)
{
    const double q = M == 1 ? (1.0 - P) / 2.0 : 1.0 - P;
    const double z = hastings_z(q);
    if (M == 1) return start_one(z, N);
    if (M == 2) return -std::log(1.0 - P);
    return start_many(z, M, N);
}

}  // namespace

int FQUANT(double P, int M, int N, double& F)
{
    if (M <= 0 || N < 2 || !(P > 0.0) || P > 0.9999) return FQUANT_BAD_ARGS;
    double f = fquant_start(P, M, N);
    for (int step = 0; step < kNewtonStepLimit; ++step) {
        const CentralF c = central_f(f, M, N);
        const double dF = (P - c.cdf) / c.density;
        f += dF;
        if (!(f > 0.0) || !std::isfinite(f)) return FQUANT_NOT_POSITIVE;
        if (!(std::fabs(dF) > 1e-8)) {
            F = f;
            return FQUANT_OK;
        }
    }
    return FQUANT_NO_CONVERGENCE;
}

namespace {

// Relative stopping tolerances of the power series; NZPAR tightens them
// as its iterations proceed.
struct SeriesTolerances {
    double I = 1e-8, W = 1e-8, J = 1e-8;
};

// Power of the F test at F against non-centrality lambda, with the
// derivatives used by the Newton steps.
struct Power {
    bool ok = false;
    CentralF central;  // cdf capped
    double B = 0.0;    // P(F'(M, N, lambda) > F)
    double C_lambda = 0.0;  // -dB/dlambda
    double C_F = 0.0;       // -dB/dF, the non-central density
};

Power power(double F, int M, int N, double lambda, const SeriesTolerances& tol)
{
    Power p;
    CentralF c = central_f(F, M, N, SeriesTerms::log10);
    if (!std::isfinite(c.cdf) || !std::isfinite(c.last)) return p;
    if (c.cdf > kCdfCap) c.cdf = kCdfCap;
    const double m = M, n = N, H = c.H;
    const double T0 = (1.0 + (n - 2.0) / m) * ((M % 2 == 1 && N % 2 == 0) ? c.x : H) * c.last;

    double I = c.cdf, G = c.cdf, K = T0, J = -c.cdf, W = T0 * m / 2.0;
    bool converged = false;
    for (int L = 1; L <= kSeriesTermLimit; ++L) {
        const double R = (lambda / 2.0) / L;
        const double Gn = R * (G - K);
        I += Gn;
        const double Kn = (1.0 + (n - 2.0) / (m + 2.0 * L)) * K * H * R;
        const double O = (1.0 - R) * (G - K);
        J += O;
        const double D = (L + m / 2.0) * Kn;
        W += D;
        K = Kn;
        G = Gn;
        if (!std::isfinite(I) || !std::isfinite(J) || !std::isfinite(W)) return p;
        if (std::fabs(Gn / I) <= tol.I && std::fabs(D / W) <= tol.W && std::fabs(O / J) <= tol.J) {
            converged = true;
            break;
        }
    }
    if (!converged) return p;
    const double e = std::exp(-lambda / 2.0);
    p.central = c;
    p.B = 1.0 - e * I;
    p.C_lambda = 0.5 * e * J;
    p.C_F = e * (m / n) * W / (c.s * c.s);
    p.ok = std::isfinite(p.B) && std::isfinite(p.C_lambda) && std::isfinite(p.C_F);
    return p;
}

}  // namespace

double noncentral_power(double F, int M, int N, double lambda)
{
    if (!valid_central(F, M, N)) return std::nan("");
    const Power p = power(F, M, N, lambda, SeriesTolerances{});
    return p.ok ? p.B : std::nan("");
}

namespace {

bool nzpar_args_valid(double alpha, double beta, int M1, int N1, int M2, int N2)
{
    if (M1 == 1 && N1 == 2) return false;
    if (M1 == 2 && N2 == 3) return false;
    if (M1 <= 0 || M1 >= N1 || M2 <= 0 || M2 >= N2) return false;
    if (!(alpha > 0.0) || !(alpha < 1.0) || !(beta > alpha)) return false;
    return true;
}

// Phase 1: lambda at which the test (M, N) with critical value Fcrit has
// power beta. Newton steps upward are limited to 10.
int phase_lambda(double beta, int M, int N, double Fcrit, double start, SeriesTolerances& tol,
                 double& lambda)
{
    double lam = start;
    for (int step = 0; step < kNewtonStepLimit; ++step) {
        const Power p = power(Fcrit, M, N, lam, tol);
        if (!p.ok) return NZPAR_NO_CONVERGENCE;
        double d = (p.B - beta) / p.C_lambda;
        if (d > 10.0) d = 10.0;
        // A non-centrality is positive: a step that would leave the
        // positive numbers halves lambda instead (without this guard a
        // small beta can end in a spurious negative root).
        if (!(lam + d > 0.0)) d = -lam / 2.0;
        lam += d;
        if (std::fabs(d) < 1e-8) {
            lambda = lam;
            return NZPAR_OK;
        }
        tol.J = 1e-8 * 0.05 / std::fabs(d);
    }
    return NZPAR_NO_CONVERGENCE;
}

// Phase 2: critical value F2 at which the test (M, N) has power beta
// against lambda2, and its error probability alpha2 by extrapolating the
// central upper tail from the last evaluation. Start values 5.9, 5.8, ...;
// a start is abandoned when its iterate leaves the positive numbers or
// the power cannot be evaluated there.
int phase_critical(double beta, int M, int N, double lambda2, SeriesTolerances& tol,
                   double& F2, double& alpha2)
{
    for (int attempt = 1;; ++attempt) {
        double F = 6.0 - 0.1 * attempt;
        if (F <= 0.0) return NZPAR_NO_START;
        int step = 0;
        for (; step < kNewtonStepLimit && F > 0.0; ++step) {
            const Power p = power(F, M, N, lambda2, tol);
            if (!p.ok) break;  // e.g. all terms underflow far in the lower tail
            double dF = (p.B - beta) / p.C_F;
            if (dF > 10.0) dF = 10.0;
            tol.I = 1e-8 * p.C_F * 0.05 / p.B;
            F += dF;
            if (std::fabs(dF) < 1e-8) {
                F2 = F;
                alpha2 = (1.0 - p.central.cdf) - dF * p.central.density;
                return NZPAR_OK;
            }
            tol.W = 1e-8 * 0.05 / std::fabs(dF);
        }
        if (step == kNewtonStepLimit) return NZPAR_NO_CONVERGENCE;
    }
}

}  // namespace

int NZPAR(double alpha, double beta, int M1, int N1, int M2, int N2, double b,
          double& lambda_store, NzparOut& out)
{
    if (!nzpar_args_valid(alpha, beta, M1, N1, M2, N2)) return NZPAR_BAD_ARGS;
    SeriesTolerances tol;
    lambda_store = 10.0;
    double Fcrit = 0.0;
    if (FQUANT(1.0 - alpha, M1, N1, Fcrit) != FQUANT_OK) return NZPAR_FQUANT_FAILED;
    out.Fcrit = Fcrit;

    double lambda = 0.0;
    if (const int code = phase_lambda(beta, M1, N1, Fcrit, lambda_store, tol, lambda); code != NZPAR_OK)
        return code;
    out.lambda = lambda;
    lambda_store = lambda * b;

    double F2 = 0.0, alpha2 = 0.0;
    if (const int code = phase_critical(beta, M2, N2, lambda_store, tol, F2, alpha2); code != NZPAR_OK)
        return code;
    out.F2 = F2;
    out.alpha2 = alpha2;
    return NZPAR_OK;
}

}  // namespace kamir
