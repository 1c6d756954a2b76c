// Characteristics of all statistical tests of a computation (B-method).
//
// The one-dimensional test of a single observation (alpha0, beta0, 1 and
// 500 degrees of freedom, 500 standing for infinity) fixes the lower bound
// lambda0 of the non-centrality; the global test and the t-test receive
// the error probabilities that give them the same power against lambda0.
#pragma once

#include "run/runstate.h"

namespace kamir {

// Denominator degrees of freedom that stand for infinity.
constexpr int kDegreesInfinity = 500;

struct TestCharacteristics {
    double DELTA0 = 0.0;   // sqrt(lambda0)
    double KTPRIO = 0.0;   // normalised residual
    double KTPOST = 0.0;   // t-test
    double FKRITG = 0.0;   // global test
    double KPAPRIO = 0.0;  // parameter test, a priori
    double KPAPOST = 0.0;  // parameter test, a posteriori
    double ALFATG = 0.0, ALFATT = 0.0;
    double BETATG = 0.0;  // power of the global test against lambda0
    // Degrees of freedom as printed in the table: f and f - 1 as they
    // stand, also where the computation caps them at 500.
    int M_TG = 0, N_TT = 0, N_PAPOST = 0;
};

// The test characteristics for redundancy f. From 500 degrees of freedom
// on the global test cannot be coupled to lambda0 (its numerator would
// reach the 500 denominator degrees that stand for infinity, and the
// coupled error probability tends to 1 anyway); it then gets the
// conventional error probability 0.05 with F(0.95; 500, 500), and its
// actual power against lambda0 is reported.
TestCharacteristics test_characteristics(int f);

// Keeps the critical values and error probabilities that the later tests
// read in st.
void keep_test_characteristics(Statistics& st, const TestCharacteristics& t);

}  // namespace kamir
