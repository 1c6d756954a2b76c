// Global test and a-posteriori variance.
//
// Computed right after the solution: global parameters and redundancy f,
// the characteristics of all tests, vTPv (formed from the residuals), the
// a-posteriori standard deviation s0 = sqrt(vTPv/f) and the test statistic
// TG = (s0/SIGMA0)**2 against FKRITG (equality accepts).
#pragma once

#include "adjust/globalcounts.h"
#include "adjust/solutioninterface.h"
#include "adjust/testvalues.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// What the global test of a run comes to.
struct GlobalTest {
    GlobalCounts counts;        // observations, unknowns, defect, redundancy f
    TestCharacteristics tests;  // critical values for f
    bool planning = false;      // a planning run: s0 is SIGMA0 and nothing is decided
    double vtpv = 0.0;          // v'Pv from the residuals, m**2
    double vtpv_check = 0.0;    // |l'Pl - x'n|, m**2: loses digits when l'Pl >> v'Pv
    double s0_estimate = 0.0;   // sqrt(v'Pv/f) (SIGMA0 in planning or without redundancy), m
    double TG = 0.0;            // (s0_estimate/SIGMA0)**2, no unit
    bool vanished = false;      // s0_estimate is 0 against SIGMA0: s0 falls back to SIGMA0
    double s0 = 0.0;            // the a-posteriori s0 every later step reads, m
    bool accepted = true;       // TG <= FKRITG
};

// The global test of the solution sol, with v'Pv = vtpv and l'Pl from
// rs.st. ne gives x'n for the check of v'Pv.
[[nodiscard]] GlobalTest global_test(const RunState& rs, const NormalEquations& ne, const Solution& sol,
                                     double vtpv);

// Keeps what the later steps read in st: f, the test characteristics,
// v'Pv, s0 (SIGPOST), TG and the verdict.
void keep_global_test(Statistics& st, const GlobalTest& g);

}  // namespace kamir
