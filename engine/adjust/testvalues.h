// Characteristics of all statistical tests of a computation (B-method).
//
// The one-dimensional test of a single observation (alpha0, beta0, 1 and
// 500 degrees of freedom, 500 standing for infinity) fixes the lower bound
// lambda0 of the non-centrality; the global test and the t-test receive
// the error probabilities that give them the same power against lambda0.
#pragma once

#include "core/runstate.h"

namespace kamir {

// Denominator degrees of freedom that stand for infinity.
constexpr int kDegreesInfinity = 500;

// The test characteristics for redundancy f. From 500 degrees of freedom
// on the global test cannot be coupled to lambda0 (its numerator would
// reach the 500 denominator degrees that stand for infinity, and the
// coupled error probability tends to 1 anyway); it then gets the
// conventional error probability 0.05 with F(0.95; 500, 500), and its
// actual power against lambda0 is reported.
TestCharacteristics test_characteristics(int f);

}  // namespace kamir
