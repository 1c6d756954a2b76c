#include "reports/connectionpoints.h"

#include <string>

#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// A stochastic connection point as its lines show it.
struct PointLine {
    std::string name;  // 11 characters
    double height = 0.0;
};

double percent(double r) { return 100.0 * r; }

void adjustment_uncontrolled(Channels& ch, bool results_on, const PointLine& pt, const ObservationTest& t)
{
    ch.report.put(Rec(" ") << A(11, pt.name) << X(1) << F(11, 5, pt.height) << F(9, 4, t.GENAU) << X(1)
                           << F(9, 5, t.VERB) << X(3) << "||" << X(2) << F(6, 4, t.SIGBEO) << X(1)
                           << F(4, 0, t.r) << " >> N.K. <<");
    if (results_on)
        ch.results.put(Rec() << A(11, pt.name) << X(1) << F(12, 5, pt.height) << X(1) << F(9, 5, t.GENAU) << X(1)
                             << F(9, 5, t.SIGBEO) << X(1) << F(7, 5, t.VERB) << X(1) << "0.0" << X(1)
                             << F(4, 0, t.r) << " >> NICHT KONTROLLIERT <<");
    ZEILEN(ch.report, 1);
}

void write_gross_error_block(Report& rep, const ObservationTest& t)
{
    rep.put(Rec(blanks(45)) << ">>> GF      = " << F(10, 5, t.GF) << " (m)");
    rep.put(Rec(blanks(49)) << "EP      = " << F(10, 5, t.EP) << " (m)");
    rep.put(Rec(blanks(49)) << "EF      = " << F(10, 1, t.EFX) << " (-)");
    rep.put(Rec(blanks(49)) << "EF * SP = " << F(10, 5, t.EFXSP) << " (m)");
}

void adjustment_controlled(Channels& ch, bool results_on, const PointLine& pt, const ObservationTest& t)
{
    ch.report.put(Rec(" ") << A(11, pt.name) << X(2) << F(11, 5, pt.height) << F(9, 5, t.GENAU) << X(1)
                           << F(9, 5, t.VERB) << X(5) << F(8, 5, t.SIGBEO) << X(2) << F(3, 0, percent(t.r))
                           << X(2) << F(6, 1, t.TPRIO) << X(1) << F(4, 1, t.TPOST));
    if (results_on)
        ch.results.put(Rec() << A(11, pt.name) << X(1) << F(12, 5, pt.height) << X(1) << F(9, 5, t.GENAU) << X(1)
                             << F(9, 5, t.SIGBEO) << X(1) << F(7, 5, t.VERB) << X(1) << F(3, 0, percent(t.r))
                             << X(1) << F(6, 1, t.TPRIO) << X(1) << F(4, 1, t.TPOST) << X(1) << F(11, 5, t.GF)
                             << X(1) << F(10, 5, t.EP) << F(7, 1, t.EFX) << X(1) << F(9, 4, t.EFXSP));
    ZEILEN(ch.report, 1);
    if (t.rejected) {
        ZEILEN(ch.report, 4);
        write_gross_error_block(ch.report, t);
    }
}

void planning_uncontrolled(Channels& ch, bool results_on, const PointLine& pt, const ObservationTest& t)
{
    ch.report.put(Rec(" ") << A(11, pt.name) << X(2) << F(9, 4, pt.height) << F(9, 4, t.GENAU) << X(1)
                           << F(9, 4, t.VERB) << X(1) << "||" << X(1) << F(6, 4, t.SIGBEO) << X(1)
                           << ">> Nicht kontrolliiert <<");
    if (results_on)
        ch.results.put(Rec() << A(11, pt.name) << X(1) << F(12, 5, pt.height) << X(1) << F(7, 5, t.GENAU) << X(1)
                             << F(9, 5, t.SIGBEO) << X(1) << F(8, 5, t.VERB) << X(1)
                             << ">> NICHT KONTROLLI IERT <<");
    ZEILEN(ch.report, 1);
}

void planning_controlled(Channels& ch, bool results_on, const PointLine& pt, const ObservationTest& t)
{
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

void write_group_block(Report& rep, const GroupShare& group, double sg, double s0)
{
    const std::string rule = " " + repeat('-', 54);
    ZEILEN(rep, 14);
    rep.empty();
    rep.put(rule);
    rep.put(" GENAUIGKEITSBEWERTUNG / A-POSTERIORI-VARIANZSCHAETZUNG");
    rep.put("   S T O C H A S T .   A N S C H L U S S P U N K T E   ");
    rep.put(rule);
    write_group_values(rep, 1, group, sg, s0);
    rep.put(rule);
    rep.empty();
    rep.empty();
}

}  // namespace

const char* connection_point_columns(bool planning)
{
    return planning ? ";  NAMEH(I)          H(I)  GENAU(I)    S_POST "
                      "VERB(I)  RED TPRIO TPOST  GRZW    EP         EF   EF*SP"
                    : ";  NAMEH(I)          H(I)  GENAU(I)    S_POST "
                      "VERB(I)  RED  TPRIO TPOST     GF      EP       EF  EF*SP";
}

void list_connection_points(Channels& ch, bool results_on, const TestGlobals& g, const PointTable& pts,
                            const Solution& sol, int NBEW, GroupShare& group)
{
    group = GroupShare{};
    for (int j = 1; j <= NBEW; ++j) {
        const auto q = static_cast<std::size_t>(j);
        const PointLine pt{fit(pts.NAMEH[q], 11), pts.HAUSG[q]};
        const double V = sol.x(j);
        const double p = pts.PBEW[q];
        const ObservationTest t = test_connection_point(g, V, p, sol.Q(j, j));
        add_to_group(group, t.r, p, V);
        if (t.rejected) ++group.rejected;
        if (g.planning)
            (t.controlled ? planning_controlled : planning_uncontrolled)(ch, results_on, pt, t);
        else
            (t.controlled ? adjustment_controlled : adjustment_uncontrolled)(ch, results_on, pt, t);
    }
    // A planned network has no residuals to estimate from.
    const double sg = g.planning ? g.s0 : group_sigma(group, g.s0);
    write_group_block(ch.report, group, sg, g.s0);
}

}  // namespace kamir
