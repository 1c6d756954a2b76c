/*
 * Builds the fixed-column records of the levelling lines. There are report lines for adjustment
 * and for planning, each in a controlled form and an uncontrolled form whose marker replaces the
 * test values. There is also the four-line gross-error block and the results-file records. Every
 * report line starts with the number, the from point and the to point, the names cut or padded to
 * 11 characters; results records also carry DH in that prefix.
 */
#include "reports/levellinglines.h"

namespace kamir {

using namespace io;

namespace {

const char* const kNotControlledAdjustment = "   >> N.K <<";
const char* const kNotControlledPlanning = "  >>   Nicht  kontrolliert  <<";

// 1X, number I4, 2X, from A11, 3X, to A11, 1X: the start of every report line.
Rec report_start(const LevellingLineResult& l)
{
    return Rec(" ") << I(4, l.nr) << X(2) << A(11, fit(l.from_name, 11)) << X(3) << A(11, fit(l.to_name, 11)) << X(1);
}

// Number I4, 1X, from A11, 1X, to A11, 1X, DH F11.5.
Rec results_start(const LevellingLineResult& l)
{
    return Rec() << I(4, l.nr) << X(1) << A(11, fit(l.from_name, 11)) << X(1) << A(11, fit(l.to_name, 11)) << X(1)
                 << F(11, 5, l.dh);
}

// The redundancy share as a percentage, printed as F4.0: for example 0.35 gives 35.
double percent(double r) { return 100.0 * r; }

}  // namespace

Rec adjustment_line(const LevellingLineResult& l)
{
    const ObservationTest& t = l.test;
    return report_start(l) << F(9, 5, l.dh) << X(1) << F(8, 5, t.GENAU) << X(1) << F(9, 5, t.VERB) << X(2)
                           << F(4, 0, percent(t.r)) << X(2) << F(4, 1, t.TPRIO) << X(2) << F(4, 1, t.TPOST);
}

// An uncontrolled line prints DH with 4 decimals and a redundancy of 0. The marker stands in the
// place of TPRIO and TPOST.
Rec adjustment_line_uncontrolled(const LevellingLineResult& l)
{
    const ObservationTest& t = l.test;
    return report_start(l) << F(9, 4, l.dh) << X(2) << F(7, 4, t.GENAU) << X(1) << F(7, 5, t.VERB) << X(2)
                           << F(4, 0, 0.0) << kNotControlledAdjustment;
}

// A planning line has no correction or test values. Instead it prints the limit value GRZW and the
// EP, EFX and EFX*SP columns.
Rec planning_line(const LevellingLineResult& l)
{
    const ObservationTest& t = l.test;
    return report_start(l) << F(9, 4, l.dh) << X(1) << F(7, 5, t.GENAU) << X(1) << F(4, 0, percent(t.r))
                           << X(1) << F(5, 3, t.GRZW) << X(2) << F(5, 3, t.EP) << X(1) << F(4, 1, t.EFX)
                           << X(2) << F(5, 3, t.EFXSP);
}

Rec planning_line_uncontrolled(const LevellingLineResult& l)
{
    const ObservationTest& t = l.test;
    return report_start(l) << F(9, 4, l.dh) << X(1) << F(7, 5, t.GENAU) << kNotControlledPlanning;
}

void write_gross_error_block(Report& rep, const ObservationTest& t)
{
    // The " >>> GF" line is indented by 49 blanks and the others by 53, so every "=" falls in the
    // same column: 49 + 13 = 53 + 9 = 62.
    rep.put(Rec(blanks(49)) << " >>> GF    = " << F(10, 5, t.GF) << " (m)");
    rep.put(Rec(blanks(53)) << " EP    = " << F(10, 5, t.EP) << " (m)");
    rep.put(Rec(blanks(53)) << " EFX   = " << F(10, 1, t.EFX) << " (-)");
    rep.put(Rec(blanks(53)) << " EFX*SP= " << F(10, 5, t.EFXSP) << " (m)");
}

// Planning and adjustment share one record layout; the seventh value is GRZW in planning and GF
// otherwise.
Rec results_record(const LevellingLineResult& l, bool planning)
{
    const ObservationTest& t = l.test;
    return results_start(l) << X(1) << F(7, 5, t.GENAU) << X(1) << F(8, 5, t.VERB) << X(1)
                            << F(4, 0, percent(t.r)) << X(1) << F(4, 1, t.TPRIO) << X(1) << F(4, 1, t.TPOST)
                            << X(1) << F(7, 4, planning ? t.GRZW : t.GF) << X(1) << F(7, 4, t.EP) << X(1)
                            << F(3, 1, t.EFX) << X(1) << F(7, 4, t.EFXSP);
}

Rec results_record_uncontrolled(const LevellingLineResult& l, bool planning)
{
    const ObservationTest& t = l.test;
    // The planning form has two spaces before GENAU, VERB in F7.5 and the long marker. The
    // adjustment form uses F8.5 and the short "N.K" marker.
    if (planning)
        return results_start(l) << X(2) << F(7, 5, t.GENAU) << X(1) << F(7, 5, t.VERB) << X(1) << F(4, 0, 0.0)
                                << kNotControlledPlanning;
    return results_start(l) << X(1) << F(7, 5, t.GENAU) << X(1) << F(8, 5, t.VERB) << X(1) << F(4, 0, 0.0)
                            << kNotControlledAdjustment;
}

}  // namespace kamir
