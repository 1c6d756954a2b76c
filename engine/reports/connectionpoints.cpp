/*
 * Writes the lines of the stochastic connection points into the report and, when results_on is
 * set, into the results channel, then the group accuracy block. list_connection_points chooses one
 * of four writers for each point from two things: the kind of run (planning or adjustment) and
 * whether the point's test is controlled. Each writer puts one report line, and a results line
 * when enabled, then calls ZEILEN for the report. connection_point_columns gives the matching
 * results column head. Planning shows the boundary value GRZW where an adjustment shows the gross
 * error GF.
 */
#include "reports/connectionpoints.h"

#include <string>

#include "adjust/connectionresults.h"
#include "io/fields.h"
#include "reports/testlegends.h"

namespace kamir {

using namespace io;

namespace {

// Redundancy share as a percent. For example, r = 0.4567 gives 45.67, which the F(3,0) and F(4,0)
// fields print with no decimals.
double percent(double r) { return 100.0 * r; }

// Uncontrolled point in an adjustment. It has no test values, so the line ends with a
// not-controlled mark. The report prints r itself, not a percent, and the results line puts "0.0"
// before r.
void adjustment_uncontrolled(Channels& ch, bool results_on, const ConnectionPointResult& pt)
{
    const ObservationTest& t = pt.test;
    ch.report.put(Rec(" ") << A(11, pt.name) << X(1) << F(11, 5, pt.height) << F(9, 4, t.GENAU) << X(1)
                           << F(9, 5, t.VERB) << X(3) << "||" << X(2) << F(6, 4, t.SIGBEO) << X(1)
                           << F(4, 0, t.r) << " >> N.K. <<");
    if (results_on)
        ch.results.put(Rec() << A(11, pt.name) << X(1) << F(12, 5, pt.height) << X(1) << F(9, 5, t.GENAU) << X(1)
                             << F(9, 5, t.SIGBEO) << X(1) << F(7, 5, t.VERB) << X(1) << "0.0" << X(1)
                             << F(4, 0, t.r) << " >> NICHT KONTROLLIERT <<");
    ZEILEN(ch.report, 1);
}

// Four lines for a rejected observation: GF, EP, EF and EF*SP, indented under the point's line.
// The caller calls ZEILEN with 4 before writing them.
void write_gross_error_block(Report& rep, const ObservationTest& t)
{
    rep.put(Rec(blanks(45)) << ">>> GF      = " << F(10, 5, t.GF) << " (m)");
    rep.put(Rec(blanks(49)) << "EP      = " << F(10, 5, t.EP) << " (m)");
    rep.put(Rec(blanks(49)) << "EF      = " << F(10, 1, t.EFX) << " (-)");
    rep.put(Rec(blanks(49)) << "EF * SP = " << F(10, 5, t.EFXSP) << " (m)");
}

// Controlled point in an adjustment. It adds the redundancy percent and the test values TPRIO and
// TPOST. The results line also carries GF, EP, EF and EF*SP, while the report shows these only in
// the extra block of a rejected point.
void adjustment_controlled(Channels& ch, bool results_on, const ConnectionPointResult& pt)
{
    const ObservationTest& t = pt.test;
    ch.report.put(Rec(" ") << A(11, pt.name) << X(2) << F(11, 5, pt.height) << F(9, 5, t.GENAU) << X(1)
                           << F(9, 5, t.VERB) << X(5) << F(8, 5, t.SIGBEO) << X(2) << F(3, 0, percent(t.r))
                           << X(2) << F(6, 1, t.TPRIO) << X(1) << F(4, 1, t.TPOST));
    if (results_on)
        ch.results.put(Rec() << A(11, pt.name) << X(1) << F(12, 5, pt.height) << X(1) << F(9, 5, t.GENAU) << X(1)
                             << F(9, 5, t.SIGBEO) << X(1) << F(7, 5, t.VERB) << X(1) << F(3, 0, percent(t.r))
                             << X(1) << F(6, 1, t.TPRIO) << X(1) << F(4, 1, t.TPOST) << X(1) << F(11, 5, t.GF)
                             << X(1) << F(10, 5, t.EP) << F(7, 1, t.EFX) << X(1) << F(9, 4, t.EFXSP));
    ZEILEN(ch.report, 1);
    // Only a rejected point gets the gross error block, so its entry takes five report lines
    // instead of one.
    if (t.rejected) {
        ZEILEN(ch.report, 4);
        write_gross_error_block(ch.report, t);
    }
}

// Uncontrolled point in a planning run. It shows height, GENAU, VERB and SIGBEO with a
// not-controlled mark, using four decimals in the report where the adjustment lines use five.
void planning_uncontrolled(Channels& ch, bool results_on, const ConnectionPointResult& pt)
{
    const ObservationTest& t = pt.test;
    ch.report.put(Rec(" ") << A(11, pt.name) << X(2) << F(9, 4, pt.height) << F(9, 4, t.GENAU) << X(1)
                           << F(9, 4, t.VERB) << X(1) << "||" << X(1) << F(6, 4, t.SIGBEO) << X(1)
                           << ">> Nicht kontrolliiert <<");
    if (results_on)
        ch.results.put(Rec() << A(11, pt.name) << X(1) << F(12, 5, pt.height) << X(1) << F(7, 5, t.GENAU) << X(1)
                             << F(9, 5, t.SIGBEO) << X(1) << F(8, 5, t.VERB) << X(1)
                             << ">> NICHT KONTROLLI IERT <<");
    ZEILEN(ch.report, 1);
}

// Controlled point in a planning run. GRZW takes the place of GF. Unlike the other three writers,
// this one writes the results line before the report line.
void planning_controlled(Channels& ch, bool results_on, const ConnectionPointResult& pt)
{
    const ObservationTest& t = pt.test;
    if (results_on)
        ch.results.put(Rec() << A(11, pt.name) << X(1) << F(12, 5, pt.height) << X(1) << F(7, 5, t.GENAU) << X(1)
                             << F(12, 5, t.SIGBEO) << X(1) << F(7, 5, t.VERB) << X(1) << F(4, 0, percent(t.r))
                             << X(3) << F(3, 1, t.TPRIO) << X(3) << F(3, 1, t.TPOST) << X(1) << F(7, 4, t.GRZW)
                             << X(1) << F(7, 4, t.EP) << X(2) << F(6, 1, t.EFX) << X(1) << F(7, 4, t.EFXSP));
    ch.report.put(Rec(" ") << A(11, pt.name) << X(1) << F(9, 4, pt.height) << X(1) << F(6, 4, t.GENAU) << X(1)
                           << F(7, 4, t.VERB) << X(1) << "||" << X(1) << F(6, 4, t.SIGBEO) << X(2)
                           << F(3, 0, percent(t.r)) << F(6, 3, t.GRZW) << X(2) << F(6, 3, t.EP) << X(2)
                           << F(4, 1, t.EFX) << X(2) << F(5, 3, t.EFXSP));
    ZEILEN(ch.report, 1);
}

// The group's accuracy values under a framed heading. ZEILEN is called with 14 before any line of
// the block is written.
void write_group_block(Report& rep, const GroupAccuracy& group)
{
    const std::string rule = " " + repeat('-', 54);
    ZEILEN(rep, 14);
    rep.empty();
    rep.put(rule);
    rep.put(" GENAUIGKEITSBEWERTUNG / A-POSTERIORI-VARIANZSCHAETZUNG");
    rep.put("   S T O C H A S T .   A N S C H L U S S P U N K T E   ");
    rep.put(rule);
    write_group_values(rep, 1, group);
    rep.put(rule);
    rep.empty();
    rep.empty();
}

}  // namespace

// The two heads differ in the column after TPOST: GRZW for planning, GF for an adjustment,
// matching the controlled results lines.
const char* connection_point_columns(bool planning)
{
    return planning ? ";  NAMEH(I)          H(I)  GENAU(I)    S_POST "
                      "VERB(I)  RED TPRIO TPOST  GRZW    EP         EF   EF*SP"
                    : ";  NAMEH(I)          H(I)  GENAU(I)    S_POST "
                      "VERB(I)  RED  TPRIO TPOST     GF      EP       EF  EF*SP";
}

// Points are listed in the order of results.points. The group block follows once, even when there
// are no points.
void list_connection_points(Channels& ch, bool results_on, bool planning, const ConnectionPointResults& results)
{
    for (const ConnectionPointResult& pt : results.points) {
        const bool controlled = pt.test.controlled;
        if (planning)
            (controlled ? planning_controlled : planning_uncontrolled)(ch, results_on, pt);
        else
            (controlled ? adjustment_controlled : adjustment_uncontrolled)(ch, results_on, pt);
    }
    write_group_block(ch.report, results.group);
}

}  // namespace kamir
