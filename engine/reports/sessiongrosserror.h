// GFBLOK: the four report lines under a rejected GPS height difference.
#pragma once

#include "core/report.h"

namespace kamir {

struct GrossErrorBlock {
    double GF = 0.0, EP = 0.0;
    double EFX = 0.0, EFXSP = 0.0;          // with s0, and times SPPOST
    double EFXpost = 0.0, EFXpostSP = 0.0;  // with s0post, and times SPPOST
    long long SZ = 0;                       // share taken up by the parameters (%)
};

// Writes the block (the caller has counted its lines).
void GFBLOK(Report& rep, const GrossErrorBlock& b);

}  // namespace kamir
