// Tests and reliability of one GPS height difference.
//
// The height differences of a session are correlated through its weight
// matrix P, so the single-observation figures come from W = P Qvv P and
// the vector Pv instead of p r and p v (for a diagonal P they reduce to
// the levelling formulas):
//
//   TPRIO = |w_k| / (s0 sqrt W_kk),   w_k = (Pv)_k
//   GF    = -w_k / W_kk               (estimated gross error)
//   TPOST = |w_k| / (s_k sqrt W_kk),  s_k^2 = (f s0post^2 - w_k^2/W_kk)/(f-1)
//   EF    = sqrt(GF^2 (P_kk - W_kk)) / s0
//
// EF is the effect of the error on all unknowns (heights and integration
// parameters) in units of their standard deviation; EINFLU gives the part
// that falls on the integration parameters, and EFX what is left for the
// heights. In planning the boundary value GRZW = delta0 s0 / sqrt W_kk
// takes the place of GF.
#pragma once

#include <vector>

#include "adjust/observationtests.h"
#include "adjust/solutioninterface.h"
#include "core/matrix.h"

namespace kamir {

// BEOTST results; everything 0 where it is not formed.
struct GpsTest {
    double TPRIO = 0.0, TPOST = 0.0;
    double GF = 0.0;    // adjustment
    double GRZW = 0.0;  // planning
    double EF = 0.0, EFSP = 0.0, EFpost = 0.0, EFpostSP = 0.0;
};

// Observation k with redundancy number r; SPf multiplies EF and EFpost.
GpsTest BEOTST(MatView W, MatView P, const std::vector<double>& Pv, int k, const TestGlobals& g, double SPf,
               double r);

// EINFLU results: effect EP on the adjusted height difference of the target
// system, and the share EFpar (with s0) and EFparpost (with s0post) of EF
// that the integration parameters take up.
struct Influence {
    double EP = 0.0, EFpar = 0.0, EFparpost = 0.0;
};

// Work vectors of EINFLU: e (NDH), g and dx (u), gp (npar).
struct InfluenceWork {
    std::vector<double>& e;
    std::vector<double>& g;
    std::vector<double>& dx;
    std::vector<double>& gp;
};

// Error `error` in observation k of a session with design rows A (NDH x u,
// u = NHUNB + npar), weights P and the solved system (cofactors Qxx of the
// unknowns and the inverted parameter block).
Influence EINFLU(MatView A, MatView P, const Solution& sol, int k, double error, int npar, int NHUNB,
                 int NDH, const TestGlobals& g, InfluenceWork w);

}  // namespace kamir
