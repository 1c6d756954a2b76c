// The levelling results as records: every levelled height difference with
// its residual, redundancy number and tests (adjustment) or boundary value
// (planning), and the accuracy of the levelling group. The report, the
// network picture and the GeoJSON format these records and form no figure
// of their own.
//
// A network may hold very many lines, so their records are not kept: each
// is formed when it is visited and dropped after.
#pragma once

#include <functional>
#include <string>

#include "adjust/observationtests.h"
#include "adjust/solutioninterface.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// One levelled height difference after the adjustment.
struct LevellingLineResult {
    int nr = 0;                      // observation number of the control file
    std::string from_name, to_name;  // as stored by the input (11 characters)
    int from = 0, to = 0;            // positions in the point table; 0: the name is not in it
    double dh = 0.0;                 // observed height difference, metres
    double p = 0.0;                  // weight, (SIGMA0/sigma)^2
    double sigma = 0.0;              // a-priori standard deviation, metres
    double length = -1.0;            // length of the line, km, as the accuracy model read it; -1 unknown
    bool struck = false;             // struck by the user: listed, never used, no figure formed
    // Residual (VERB, metres), redundancy number, test values, gross
    // error or boundary value and their effects, rejection; nothing of it
    // is formed for a line whose points are not both known.
    ObservationTest test;
};

using LevellingLineVisitor = std::function<void(const LevellingLineResult&)>;

// The results of the used levelling observations 1..NNIV of a solved run
// (adjusted heights set). Holds references to its arguments.
class LevellingResults {
public:
    LevellingResults(const RunState& rs, const PointTable& pts, const Levelling& niv, const Solution& sol);

    // Case, critical values KTPRIO and KTPOST and rejection rule NIVTST.
    const TestGlobals& tests() const { return g_; }
    int count() const { return count_; }

    // The record of line k (1..count).
    LevellingLineResult line(int k) const;

    // Hands the record of every line to `visit` in the order of the control
    // file and returns the accuracy of the levelling group.
    GroupAccuracy visit(const LevellingLineVisitor& visit) const;

    // Hands the record of every struck line to `visit` in file order.
    void visit_struck(const LevellingLineVisitor& visit) const;

private:
    const PointTable& pts_;
    const Levelling& niv_;
    const Solution& sol_;
    TestGlobals g_;
    int count_ = 0;
    int NHUNB_ = 0;  // unknown heights; the points beyond are fixed
};

}  // namespace kamir
