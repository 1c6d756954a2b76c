// Central and non-central F distribution for integer degrees of freedom.
//
// With x = 1/(1 + F*M/N), H = 1 - x and s = sqrt(H/x), the central
// distribution function is a finite sum whose form depends on the parity
// of M and N (M even; M odd and N even; both odd). Its last summand V
// gives the density f(F) = (1 + (M-2)/N)*x*(M/2)*V, divided by s*s when M
// is odd and N even.
//
// FQUANT inverts the distribution function by Newton's method from a
// normal-approximation start. NZPAR finds the non-centrality lambda at
// which an F test of error probability alpha has power beta (phase 1),
// and the critical value F2 and error probability alpha2 of a second test
// with other degrees of freedom that detects b*lambda with the same power
// (phase 2). The power of a test is the Poisson-weighted series of the
// non-central F distribution.
//
// Every iteration has a step limit; a case that converges within it gives
// the same values as an unlimited iteration.
#pragma once

namespace kamir {

// How the terms of the central series are formed: as running products,
// or through their base-10 logarithms so that powers such as x**250 do not
// underflow before they are combined.
enum class SeriesTerms { products, log10 };

// The central F distribution at one F (> 0; M >= 1, N >= 2).
struct CentralF {
    double x = 0.0, H = 0.0, s = 0.0;
    double cdf = 0.0;      // P(F' <= F)
    double last = 0.0;     // V, the last summand with its prefactor
    double density = 0.0;  // f(F)
};

CentralF central_f(double F, int M, int N, SeriesTerms terms = SeriesTerms::products);

// Codes of FQUANT.
enum FquantCode {
    FQUANT_OK = 0,
    FQUANT_BAD_ARGS = 1,     // M <= 0, N < 2, P <= 0 or P > 0.9999
    FQUANT_NOT_POSITIVE = 2, // an iterate is not a positive finite number
    FQUANT_NO_CONVERGENCE = 3,
};

// Quantile F(P; M, N) of the central F distribution. F is set only when
// the code is FQUANT_OK.
int FQUANT(double P, int M, int N, double& F);

// Power P(F'(M, N, lambda) > F) of the test with critical value F against
// non-centrality lambda (F > 0, M >= 1, N >= 2); NaN when the series
// cannot be evaluated.
double noncentral_power(double F, int M, int N, double lambda);

// Codes of NZPAR.
enum NzparCode {
    NZPAR_OK = 0,
    NZPAR_BAD_ARGS = 1,
    NZPAR_FQUANT_FAILED = 2,
    NZPAR_NO_START = 3,       // no admissible start value for F2
    NZPAR_NO_CONVERGENCE = 4, // step limit, or the series did not converge
};

// Results of NZPAR; each field is written only when its phase completes,
// so the caller's presets stay otherwise.
struct NzparOut {
    double Fcrit = 0.0;   // F(1 - alpha; M1, N1)
    double lambda = 0.0;  // phase 1
    double alpha2 = 0.0;  // phase 2
    double F2 = 0.0;      // phase 2
};

// lambda_store: set to 10.0 once the arguments are valid, holds b*lambda
// after a successful phase 1.
int NZPAR(double alpha, double beta, int M1, int N1, int M2, int N2, double b,
          double& lambda_store, NzparOut& out);

}  // namespace kamir
