// Reference values of the F distribution, computed independently of the
// engine's parity series: the closed-form density (through lgamma), its
// integral by Simpson's rule, the regularised incomplete beta function by
// its continued fraction, and the non-central power as a Poisson mixture
// of central tails.
#pragma once

#include <cmath>

namespace kamir::test {

inline double f_log_norm(int M, int N)
{
    const double m = M, n = N;
    return std::lgamma((m + n) / 2) - std::lgamma(m / 2) - std::lgamma(n / 2) + (m / 2) * std::log(m / n);
}

inline double f_density_ref(double F, int M, int N)
{
    const double m = M, n = N;
    return std::exp(f_log_norm(M, N) + (m / 2 - 1) * std::log(F) - ((m + n) / 2) * std::log1p(m * F / n));
}

// P(F' <= F) by Simpson's rule in u = sqrt(F), which removes the
// singularity of the density at 0 when M = 1.
inline double f_cdf_integrated(double F, int M, int N, int intervals = 20000)
{
    auto g = [&](double u) {
        if (u == 0.0) return M == 1 ? 2.0 * std::exp(f_log_norm(M, N)) : 0.0;
        return 2.0 * u * f_density_ref(u * u, M, N);
    };
    const double h = std::sqrt(F) / intervals;
    double sum = g(0.0) + g(std::sqrt(F));
    for (int k = 1; k < intervals; ++k) sum += g(k * h) * (k % 2 == 1 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

// Continued fraction of the incomplete beta function (modified Lentz).
inline double beta_fraction(double a, double b, double x)
{
    constexpr double tiny = 1e-300;
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double c = 1.0, d = 1.0 - qab * x / qap;
    if (std::fabs(d) < tiny) d = tiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= 100000; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < 1e-16) break;
    }
    return h;
}

// Regularised incomplete beta function I_x(a, b).
inline double incomplete_beta(double x, double a, double b)
{
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1.0) / (a + b + 2.0)) return front * beta_fraction(a, b, x) / a;
    return 1.0 - front * beta_fraction(b, a, 1.0 - x) / b;
}

// P(F'(M, N, lambda) > F): Poisson(lambda/2) mixture of the central upper
// tails of F(M + 2k, N) at F*M/(M + 2k), each I_x(N/2, M/2 + k) with
// x = N/(N + M*F).
inline double f_power_mixture(double F, int M, int N, double lambda)
{
    const double x = N / (N + M * F);
    const double half = lambda / 2.0;
    if (half == 0.0) return incomplete_beta(x, N / 2.0, M / 2.0);
    const int last = static_cast<int>(half + 20.0 * std::sqrt(half + 1.0) + 60.0);
    double sum = 0.0;
    for (int k = 0; k <= last; ++k) {
        const double w = std::exp(-half + k * std::log(half) - std::lgamma(k + 1.0));
        sum += w * incomplete_beta(x, N / 2.0, M / 2.0 + k);
    }
    return sum;
}

// Central upper tail P(F' > F).
inline double f_upper_tail(double F, int M, int N)
{
    return incomplete_beta(N / (N + M * F), N / 2.0, M / 2.0);
}

}  // namespace kamir::test
