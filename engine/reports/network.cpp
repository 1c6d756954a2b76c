/*
 * NETZCH writes the network characteristics to the report and, when rs.IHTB is 1, the
 * "/NETZ-STATISTIK" section to the results file. It writes the title, the expected and achieved
 * mean point errors, the table head, one row per session with an optional GPS global row, then
 * optional levelling and connection rows, and last the sum. Every results-file record goes through
 * put_results, and values() formats the four figures of each row for both outputs. The results
 * file separates label and figures with "=", the report with "|".
 */
#include "reports/network.h"

#include <string>

#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// The four values after a row's label: Omega F12.8, 2X, Sr F10.5, then s
// (1X, F10.5, or in the levelling line of the results file 3X, F8.5),
// 2X, F F5.2.
Rec& values(Rec& r, const GroupAccuracy& g, bool narrow_s = false)
{
    // The narrow sigma keeps the same total width, 3 + 8 = 11 and 1 + 10 = 11, so the factor
    // column lines up in either form.
    r << F(12, 8, g.share.OMEGA) << X(2) << F(10, 5, g.share.RED);
    if (narrow_s)
        r << X(3) << F(8, 5, g.sigma);
    else
        r << X(1) << F(10, 5, g.sigma);
    // Returns the same record so a caller can hand the finished row straight to put.
    return r << X(2) << F(5, 2, g.factor);
}

void put_results(Channels& ch, const RunState& rs, Rec r)
{
    // This is the only gate for results output: with any IHTB other than 1, the rows go to the
    // report alone.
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
    // Only INETZ equal to 1 gives the free-network subtitle; any other value gives the connected
    // one.
    if (rs.net.cls.INETZ == 1)
        rep.put("                  F R E I E S   N E T Z                     ");
    else
        rep.put("         A N G E S C H L O S S E N E S  N E T Z             ");
    rep.put("  ========================================================== ");
}

void write_mean_point_errors(Channels& ch, const RunState& rs, const NetworkStatistics& n)
{
    // These two values and the column-head comment go to the results file before the report's own
    // two lines.
    put_results(ch, rs, Rec("MP-ERWARTET = ") << F(9, 5, n.MPFPRIO));
    put_results(ch, rs, Rec("MP-ERREICHT = ") << F(9, 5, n.MPFPOST));
    put_results(ch, rs, Rec("; BEOB.TYP      OMEGA-ANTEIL  RED-ANTEIL   SIGMA-POST FAKTOR"));
    ch.report.put(Rec("  ERWARTETER MITTLERER PUNKTFEHLER = ") << F(9, 5, n.MPFPRIO) << "  (m)");
    ch.report.put(Rec("  ERZIELTER  MITTLERER PUNKTFEHLER = ") << F(9, 5, n.MPFPOST) << "  (m)");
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
// together.
void write_sessions(Channels& ch, const RunState& rs, const NetworkStatistics& n)
{
    // Sessions are numbered from 1 in the order of n.sessions; the third prints as "SESSION  3" in
    // I3.
    int k = 0;
    for (const GroupAccuracy& g : n.sessions) {
        ++k;
        put_results(ch, rs, values(Rec("SESSION") << I(3, k) << "  = " << X(2), g));
        ch.report.put(values(Rec("  SESSION ") << I(3, k) << " |" << X(2), g));
        ZEILEN(ch.report, 1);
    }
    // The GPS global block and its rules depend only on n.gps holding a value.
    if (!n.gps) return;
    const char* const rule = "  --------------------------------------------------------- ";
    ZEILEN(ch.report, 1);
    ch.report.put(rule);
    ch.report.put(values(Rec("  GPS  global |") << X(2), *n.gps));
    ch.report.put(rule);
    put_results(ch, rs, values(Rec("GPS  global = ") << X(2), *n.gps));
}

void write_group(Channels& ch, const RunState& rs, const char* name, const GroupAccuracy& g,
                 bool narrow_s_in_results)
{
    // The results row uses " = " and two blanks, the report row " | " and one blank; only the
    // results row can take the narrow sigma.
    put_results(ch, rs, values(Rec(name) << " = " << X(2), g, narrow_s_in_results));
    ch.report.put(values(Rec("  ") << name << " | " << X(1), g));
    ZEILEN(ch.report, 1);
}

}  // namespace

void NETZCH(Channels& ch, const RunState& rs, const NetworkStatistics& n)
{
    KOPFZ(ch.report);
    // The results section opens with an empty record and then its tag.
    if (rs.IHTB == 1) {
        ch.results.empty();
        ch.results.put("/NETZ-STATISTIK");
    }
    write_title(ch, rs);
    write_mean_point_errors(ch, rs, n);
    write_group_head(ch.report);

    write_sessions(ch, rs, n);
    // Levelling prints its sigma narrow in the results file; the connection group prints it at the
    // standard width.
    if (n.levelling) write_group(ch, rs, "NIVELLEMENT", *n.levelling, true);
    if (n.connection) write_group(ch, rs, "BEWEGL.PKT.", *n.connection, false);

    ZEILEN(ch.report, 2);
    ch.report.put("  ========================================================= ");
    // The sum row is always written, after a closing rule in the report.
    put_results(ch, rs, values(Rec("SUMME       = ") << X(2), n.sum));
    ch.report.put(values(Rec("  SUMME       | ") << X(1), n.sum));
}

}  // namespace kamir
