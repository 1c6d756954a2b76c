// The head of a GPS session block: header line and file-name line.
//
// Header line (fixed columns): IANZ I4 (points incl. reference), ISTOCH
// I4 (stochastic model), SIGSES F10.6 (model 1), FAKLOK F10.6 (local
// factor; below 1e-10 it is 1.0). The next line names the session's
// covariance-matrix file (model 0).
#pragma once

#include <string>
#include <vector>

#include "core/report.h"
#include "io/textfile.h"

namespace kamir {

// Stochastic models of a session.
enum StochasticModel { kFullMatrix = 0, kEqualSigma = 1, kOwnSigma = 2 };

struct SessionBlock {
    int s = 0;             // session number
    int IANZ = 0;          // points as the header gives them, reference included
    int ISTOCH = 0;        // stochastic model code
    double SIGSES = 0.0;   // model 1: sigma of every height difference (m)
    double FAKLOK = 1.0;   // local factor between inner and outer accuracy
    std::string file;      // covariance-matrix file name, 256-character field
    std::string control;   // control file and line of the header, for messages
    long line = 0;
    std::string cov_path;            // model 0: the covariance-matrix file
    std::vector<long> cov_lines;     // and the line of its row K at [K - 1]
};

// Reads the header line of session s.
SessionBlock read_session_header(io::TextFile& control, int s);

// Reads the file-name line into b.file.
void read_file_name_line(io::TextFile& control, SessionBlock& b);

// The five count and factor lines (the header's counts, before struck
// points are removed).
void list_session_counts(Report& rep, const SessionBlock& b, double GLOBFAK);

}  // namespace kamir
