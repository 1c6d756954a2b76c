// REFTST: test of a GPS session's reference point.
//
// Every height difference of a session refers to the same reference
// point, so an error in its GPS height shifts all of them alike. The test
// takes that as the hypothesis of one common error, with e the vector of
// ones:
//   S_v = e'Pv,  S_P = e'Pe,  S_W = e'We (W = P Qvv P),  r_ref = S_W/S_P;
//   TPRIO = |S_v| / (s0 sqrt S_W),  GF = S_v / S_W (positive when the
//   reference height is too large),  EF = |GF| sqrt(S_P - S_W) / s0;
// planning: GRZW = delta0 s0 / sqrt S_W.
#pragma once

#include <string>
#include <vector>

#include "adjust/observationtests.h"
#include "core/channels.h"
#include "core/matrix.h"

namespace kamir {

struct RefTest {
    double Sv = 0.0, Sp = 0.0, Sw = 0.0, r = 0.0;  // e'Pv, e'Pe, e'We, Sw/Sp
    bool controlled = false;  // S_W above the rounding of its terms (r_ref > 0)
    double TPRIO = 0.0, TPOST = 0.0;
    double GF = 0.0, GRZW = 0.0;
    double EF = 0.0, EFSP = 0.0, EFpost = 0.0, EFpostSP = 0.0;
    bool rejected = false;    // adjustment: the rule of ITEST fires
};

// The figures of the common-error hypothesis over the leading NDH blocks.
RefTest reference_test(MatView W, MatView P, const std::vector<double>& Pv, int NDH, const TestGlobals& g,
                       int ITEST);

// Writes the report block and results-file lines of the test t of the
// reference point `name`.
void REFTST(Channels& ch, const RunState& rs, const std::string& name, const RefTest& t, bool planning);

}  // namespace kamir
