/*
 * Checks that a GPS session's covariance matrix can give weights: each retained difference needs a
 * positive, finite variance, then a Cholesky factorisation of the leading block must find every
 * pivot positive. Each failure goes to stop_covariance with the point's name and the
 * covariance-file line, traced through its record number.
 */
#include "gps/covariancecheck.h"

#include <cmath>

#include "core/thresholds.h"
#include "gps/sessionstop.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

int first_non_positive_pivot(MatView Q, int n)
{
    // Lower triangle of the factor, row by row.
    std::vector<double> L(at(n) * at(n), 0.0);
    const auto l = [&L, n](int i, int j) -> double& { return L[at(i - 1) * at(n) + at(j - 1)]; };
    for (int j = 1; j <= n; ++j) {
        // Pivot of column j: Q(j,j) less the squares already in row j. The negated test also
        // catches NaN, and the bound is relative to |Q(j,j)|.
        double d = Q(j, j);
        for (int k = 1; k < j; ++k) d -= l(j, k) * l(j, k);
        // Rounding may leave a tiny positive rest of a singular matrix.
        if (!(d > kSingularCovariance * std::fabs(Q(j, j)))) return j;
        l(j, j) = std::sqrt(d);
        for (int i = j + 1; i <= n; ++i) {
            double s = Q(i, j);
            for (int k = 1; k < j; ++k) s -= l(i, k) * l(j, k);
            l(i, j) = s / l(j, j);
        }
    }
    return 0;
}

void check_covariance(Channels& ch, const SessionBlock& b, const GpsSession& g, MatView Q, int ndh,
                      const std::vector<int>& records)
{
    const auto origin = [&](int j) {
        const int K = at(j) <= records.size() ? records[at(j - 1)] : j;
        const long line = at(K) <= b.cov_lines.size() ? b.cov_lines[at(K - 1)] : 0;
        const std::string& name = g.point(j).name;
        return std::pair<std::string, long>{name, line};
    };
    for (int j = 1; j <= ndh; ++j) {
        if (Q(j, j) > 0.0 && std::isfinite(Q(j, j))) continue;
        const auto [name, line] = origin(j);
        stop_covariance(ch, b, name, line, CovarianceFault::ZeroVariance);
    }
    const int j = first_non_positive_pivot(Q, ndh);
    if (j == 0) return;
    const auto [name, line] = origin(j);
    stop_covariance(ch, b, name, line, CovarianceFault::NotPositiveDefinite);
}

}  // namespace kamir
