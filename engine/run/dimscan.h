// DIMSCN: the quick pre-scan of the control file; MAXDIM: the console
// display of the capacities.
#pragma once

#include <string>
#include <vector>

#include "core/console.h"
#include "core/runstate.h"
#include "core/workarrays.h"
#include "io/textfile.h"

namespace kamir {

struct ScanResult {
    int status = 0;       // 0 success; < 0 end of file; > 0 unreadable
    ScanCounts counts;
    std::string reason;   // for the caller's status message, empty on success
    // File-name lines of the GPS sessions scanned (also when the scan
    // failed later), as they stand.
    std::vector<std::string> covariance_fields;
};

ScanResult DIMSCN(io::TextFile& control);

// The run state's covariance paths from the scan's file-name lines.
void note_covariance_files(RunState& rs, const ScanResult& scan);

// Shows the capacities and waits for Enter (console mode only).
void MAXDIM(Console& con, const Capacities& cap);

}  // namespace kamir
