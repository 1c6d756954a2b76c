#include "reports/network.h"

#include <cmath>
#include <string>

#include "adjust/thresholds.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

constexpr double SIGMA0 = Statistics::SIGMA0;

// One printed group: its shares, s and the accuracy factor F = s/SIGMA0.
struct GroupRow {
    double omega = 0.0, red = 0.0, s = SIGMA0, F = 1.0;
};

GroupRow accuracy(double omega, double red, bool planning)
{
    GroupRow g{omega, red, SIGMA0, 1.0};
    if (planning || red <= kNoGroupRedundancy) return g;
    g.s = std::sqrt(std::fabs(omega / red));
    g.F = g.s / SIGMA0;
    return g;
}

// The four values after a row's label: Omega F12.8, 2X, Sr F10.5, then s
// (1X, F10.5, or in the levelling line of the results file 3X, F8.5),
// 2X, F F5.2.
Rec& values(Rec& r, const GroupRow& g, bool narrow_s = false)
{
    r << F(12, 8, g.omega) << X(2) << F(10, 5, g.red);
    if (narrow_s)
        r << X(3) << F(8, 5, g.s);
    else
        r << X(1) << F(10, 5, g.s);
    return r << X(2) << F(5, 2, g.F);
}

void put_results(Channels& ch, const RunState& rs, Rec r)
{
    if (rs.IHTB == 1) ch.results.put(r);
}

void write_title(Channels& ch, const RunState& rs)
{
    Report& rep = ch.report;
    const std::string indent(8, ' ');
    rep.put(indent + " ***************************************");
    rep.put(indent + " N E T Z - C H A R A K T E R I S T I K A");
    rep.put(indent + " ***************************************");
    rep.empty();
    rep.empty();
    rep.empty();
    rep.put("  ========================================================== ");
    rep.put("  M I T T L E R   P U N K T F E H L E R   D E S  N E T Z E S");
    if (rs.net.cls.INETZ == 1)
        rep.put("                  F R E I E S   N E T Z                     ");
    else
        rep.put("         A N G E S C H L O S S E N E S  N E T Z             ");
    rep.put("  ========================================================== ");
}

void write_mean_point_errors(Channels& ch, const RunState& rs)
{
    put_results(ch, rs, Rec("MP-ERWARTET = ") << F(9, 5, rs.st.MPFPRIO));
    put_results(ch, rs, Rec("MP-ERREICHT = ") << F(9, 5, rs.st.MPFPOST));
    put_results(ch, rs, Rec("; BEOB.TYP      OMEGA-ANTEIL  RED-ANTEIL   SIGMA-POST FAKTOR"));
    ch.report.put(Rec("  ERWARTETER MITTLERER PUNKTFEHLER = ") << F(9, 5, rs.st.MPFPRIO) << "  (m)");
    ch.report.put(Rec("  ERZIELTER  MITTLERER PUNKTFEHLER = ") << F(9, 5, rs.st.MPFPOST) << "  (m)");
}

void write_group_head(Report& rep)
{
    const char* const rule = "  ========================================================= ";
    rep.empty();
    rep.empty();
    rep.put(rule);
    rep.put("  B E O B A C H T U N S G R U P P E N  - GENAUIGKEITEN      ");
    rep.put(rule);
    rep.put("  BEOB.TYP    | OMEGA-ANTEIL   RED.ANTEIL    SIGMAD  FAKTOR ");
    rep.put(rule);
    count_lines(rep, 17);
}

// The sessions one by one, then (more than one session) all of them
// together; their shares are added to the totals.
void write_sessions(Channels& ch, const RunState& rs, GroupRow& total)
{
    const bool planning = rs.net.card.IFALL == 1;
    GroupRow last;
    for (int k = 1; k <= rs.net.card.ISESS; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        // A session without results (none reported) has no share.
        const GroupShare share = at < rs.st.SESGRP.size() ? rs.st.SESGRP[at] : GroupShare{};
        last = accuracy(share.OMEGA, share.RED, planning);
        total.omega += last.omega;
        total.red += last.red;
        put_results(ch, rs, values(Rec("SESSION") << I(3, k) << "  = " << X(2), last));
        ch.report.put(values(Rec("  SESSION ") << I(3, k) << " |" << X(2), last));
        ZEILEN(ch.report, 1);
    }
    if (rs.net.card.ISESS <= 1) return;
    // Without control in all sessions the last session's s and F stand.
    GroupRow gps_total = accuracy(total.omega, total.red, planning);
    if (total.red <= kNoGroupRedundancy) {
        gps_total.s = last.s;
        gps_total.F = last.F;
    }
    const char* const rule = "  --------------------------------------------------------- ";
    ZEILEN(ch.report, 1);
    ch.report.put(rule);
    ch.report.put(values(Rec("  GPS  global |") << X(2), gps_total));
    ch.report.put(rule);
    put_results(ch, rs, values(Rec("GPS  global = ") << X(2), gps_total));
}

void write_group(Channels& ch, const RunState& rs, const char* name, const GroupShare& share, GroupRow& total,
                 bool narrow_s_in_results)
{
    const GroupRow g = accuracy(share.OMEGA, share.RED, rs.net.card.IFALL == 1);
    put_results(ch, rs, values(Rec(name) << " = " << X(2), g, narrow_s_in_results));
    ch.report.put(values(Rec("  ") << name << " | " << X(1), g));
    total.omega += g.omega;
    total.red += g.red;
    ZEILEN(ch.report, 1);
}

}  // namespace

void NETZCH(Channels& ch, const RunState& rs)
{
    GroupRow total{0.0, 0.0};
    KOPFZ(ch.report);
    if (rs.IHTB == 1) {
        ch.results.empty();
        ch.results.put("/NETZ-STATISTIK");
    }
    write_title(ch, rs);
    write_mean_point_errors(ch, rs);
    write_group_head(ch.report);

    if (rs.net.card.ISESS > 0) write_sessions(ch, rs, total);
    if (rs.net.NNIV > 0) write_group(ch, rs, "NIVELLEMENT", rs.st.NIVGRP, total, true);
    if (rs.net.cls.NBEW > 0) write_group(ch, rs, "BEWEGL.PKT.", rs.st.BEWGRP, total, false);

    ZEILEN(ch.report, 2);
    ch.report.put("  ========================================================= ");
    const GroupRow sum = accuracy(total.omega, total.red, rs.net.card.IFALL == 1);
    put_results(ch, rs, values(Rec("SUMME       = ") << X(2), sum));
    ch.report.put(values(Rec("  SUMME       | ") << X(1), sum));
}

}  // namespace kamir
