// Export for the deformation-analysis program ZOLVEK_1D.
//
// Two plain-text files beside the report: the coordinate file (report
// name + ".K1D": redundancy, vTPv, s0, the adjusted heights) and the
// covariance file (report name + ".KOV": s0, then the cofactor matrix of
// the heights row by row). Fixed heights (hierarchical connection points)
// have no cofactors: their rows and columns are 0. The matrix is written
// exactly symmetric, each number in the shortest decimal form that reads
// back to the same double.
#pragma once

#include <optional>
#include <string>

#include "adjust/solutioninterface.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

struct ExportNames {
    std::string k1d, kov;
};

// Report name without trailing blanks + ".K1D" / ".KOV"; nullopt for a
// blank report name.
std::optional<ExportNames> export_names(const std::string& report_field);

// A number in free format: one blank, then the shortest text that reads
// back to exactly the same double.
std::string free_number(double v);

// Runs when NDAT > 0: asks in console mode, writes both files and the
// report lines that name them.
void DEFEXP(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol);

}  // namespace kamir
