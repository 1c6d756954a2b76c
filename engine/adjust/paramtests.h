// Integration parameters and their significance tests.
#pragma once

#include <vector>

#include "adjust/solutioninterface.h"
#include "core/approach.h"
#include "core/runstate.h"

namespace kamir {

// One integration parameter; its unit follows its letter: M (-), A and B
// (m/km), C to E (m/km**2), F to I (m/km**3).
struct ParameterTest {
    char letter = ' ';
    double x = 0.0;       // estimated value
    double s = 0.0;       // a-priori standard deviation SIGMA0 sqrt(Qjj)
    double PAPRIO = 0.0;  // |x| / (SIGMA0 sqrt(Qjj)), no unit
    double PAPOST = 0.0;  // |x| / (s0 sqrt(Qjj)), 0 when s0 vanishes
};

// The parameters of a run; only a run with sessions and an integration
// approach has any.
struct ParameterTests {
    bool present = false;                 // the run has sessions and an approach
    double KPAPRIO = 0.0, KPAPOST = 0.0;  // critical values of the tests
    bool planning = false;                // standard deviations only, no values
    const Approach* approach = nullptr;   // nullptr: a code outside the table
    std::vector<ParameterTest> params;    // in printed order: M first, then the letters
};

// The parameters from the solution (values and cofactors from position
// NHUNB + 1 on) with s0 = st.SIGPOST and the critical values KPAPRIO and
// KPAPOST of st.
[[nodiscard]] ParameterTests parameter_tests(const RunState& rs, const Statistics& st, const Solution& sol);

}  // namespace kamir
