// The table of preliminary misclosures of a GPS session.
//
// One row per observed height difference: reference and point name, the
// GPS height difference with its sigma, the difference of the approximate
// heights and their difference, the misclosure that enters the adjustment.
#pragma once

#include <string>

#include "core/report.h"

namespace kamir {

struct MisclosureRow {
    std::string ref, point;  // 11-character names
    double dh_gps = 0.0;     // GPS height difference (m)
    double sigma = 0.0;      // its standard deviation (m)
    double dh_0 = 0.0;       // difference of the approximate heights (m)
    double w = 0.0;          // misclosure dh_gps - dh_0 (m)
};

void misclosure_heading(Report& rep);
void misclosure_row(Report& rep, const MisclosureRow& r);

}  // namespace kamir
