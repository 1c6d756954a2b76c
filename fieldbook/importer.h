// The import of digital-level recordings: read every file (format from
// its content), join interrupted lines, reduce each line with its checks,
// pair forward and back runs, and form the control file's levelling
// records. The console program and the front end call import_recordings.
#pragma once

#include <string>
#include <vector>

#include "protocol.h"
#include "reduction.h"
#include "runs.h"

namespace kamir::fieldbook {

struct SourceText {
    std::string name;
    std::string content;
};

struct ImportOptions {
    ReductionOptions reduction;
    double runs_k = 0.004;      // forward/back tolerance k·sqrt(L): metres per sqrt(km)
    bool mean_of_runs = false;  // one record per forward/back pair: the mean of the two runs
    int first_number = 1;       // observation number of the first record
};

// One levelling record of the control file: the fifth value is the line's
// length in km (the accuracy model computes sigma from it).
struct LevellingOutput {
    int nr = 0;
    std::string from, to;
    double dh = 0.0, length_km = 0.0;
    bool struck = false;  // a check failed: the record is written struck
};

struct ImportResult {
    Protocol protocol;
    std::vector<ReducedLine> lines;
    std::vector<RunPair> pairs;
    std::vector<LevellingOutput> records;  // empty after a read error

    // 0 every check passed, 1 a check failed, 2 a file could not be read.
    int exit_code() const;
};

// Mark of a struck record (columns 54-58).
constexpr const char* kStruckMark = "PRUEF";

ImportResult import_recordings(const std::vector<SourceText>& files, const ImportOptions& opt);

// The protocol with its closing verdict line.
std::string protocol_with_verdict(const ImportResult& r);

// The record as a control-file line: I4, 1X, A11, 1X, A11, F15.5, F10.5, A5.
std::string levelling_record_text(const LevellingOutput& r);

}  // namespace kamir::fieldbook
