#include "gps/observationtest.h"

#include <cmath>

#include "adjust/toolkit.h"
#include "core/thresholds.h"

namespace kamir {

namespace {

// P_kk - W_kk = (P Qll^ P)_kk is never negative in exact arithmetic; a
// rounding below zero counts as 0 instead of giving NaN.
double spent_weight(MatView P, MatView W, int k)
{
    const double d = P(k, k) - W(k, k);
    return d > 0.0 ? d : 0.0;
}

void adjustment(MatView W, MatView P, double wk, int k, const TestGlobals& g, double SPf, GpsTest& t)
{
    const double Wkk = W(k, k);
    const bool weighted = Wkk > kNoTestWeight;
    if (g.s0post <= kNoSigmaPost) return;
    if (weighted) t.TPRIO = std::fabs(wk) / (g.s0 * std::sqrt(Wkk));
    if (g.f > 1) {
        if (weighted) {
            // Not negative in exact arithmetic; rounding must not stop the run.
            const double s2 = (g.f * g.s0post * g.s0post - wk * wk / Wkk) / (g.f - 1);
            const double sk = std::sqrt(std::fabs(s2));
            t.GF = -wk / Wkk;
            t.TPOST = std::fabs(wk) / (sk * std::sqrt(Wkk));
        }
        t.EF = std::sqrt(t.GF * t.GF * spent_weight(P, W, k)) / g.s0;
        t.EFpost = t.EF * g.s0 / g.s0post;
        t.EFSP = t.EF * SPf;
        t.EFpostSP = t.EFpost * SPf;
    } else if (g.f == 1 && weighted) {
        t.TPOST = std::fabs(wk) / (g.s0post * std::sqrt(Wkk));
    }
}

void planning(MatView W, MatView P, int k, const TestGlobals& g, double SPf, GpsTest& t)
{
    const double Wkk = W(k, k);
    t.GRZW = Wkk > kNoPlanningTestWeight ? g.DELTA0 * g.s0 / std::sqrt(Wkk) : 0.0;
    t.EF = std::sqrt(t.GRZW * t.GRZW * spent_weight(P, W, k)) / g.s0;
    t.EFpost = t.EF;
    t.EFSP = t.EF * SPf;
    t.EFpostSP = t.EFpost * SPf;
}

}  // namespace

GpsTest BEOTST(MatView W, MatView P, const std::vector<double>& Pv, int k, const TestGlobals& g, double SPf,
               double r)
{
    GpsTest t;
    if (r <= kNoGpsRedundancy) return t;
    if (g.planning)
        planning(W, P, k, g, SPf, t);
    else
        adjustment(W, P, Pv.at(static_cast<std::size_t>(k)), k, g, SPf, t);
    return t;
}

Influence EINFLU(MatView A, MatView P, const Solution& sol, int k, double error, int npar, int NHUNB,
                 int NDH, const TestGlobals& g, InfluenceWork w)
{
    const int u = NHUNB + npar;
    NULLV(w.e, NDH);
    w.e.at(static_cast<std::size_t>(k)) = error;
    // The error's effect on the unknowns: dx = Qxx A'P e.
    ATPL(A, P, w.e, w.g, 1, NDH, 1, u, 1, NDH, 1, 2);
    sol.times(w.g, w.dx, u);

    Influence f;
    for (int j = 1; j <= NHUNB; ++j) f.EP += A(k, j) * w.dx[static_cast<std::size_t>(j)];
    if (npar <= 0) return f;
    // The parameter part of A'P e, weighed with the parameter block alone.
    for (int c = 1; c <= npar; ++c) w.gp.at(static_cast<std::size_t>(c)) = w.g[static_cast<std::size_t>(NHUNB + c)];
    f.EFpar = std::sqrt(std::fabs(sol.quad_par(w.gp, npar))) / g.s0;
    f.EFparpost = g.s0post > kNoSigmaPost ? f.EFpar * g.s0 / g.s0post : 0.0;
    return f;
}

}  // namespace kamir
