/*
 * Builds the fixed-width report lines and results-file lines for GPS height differences, along
 * with the legend and the table heading of a session. The two public line functions choose one of
 * four private formatters by the planning flag. Each formatter then branches on whether the
 * observation is controlled: when it is not, a marker text takes the place of the test columns.
 * Every formatter starts from names(), which puts the reference point and the GPS point into
 * 11-character fields. The heading adds its own lines to the count, but the legend adds none.
 */
#include "reports/sessionlines.h"

#include "io/cp437.h"

namespace kamir {

using namespace io;

// The leading ';' is part of the text itself. write_session_results writes this head only in the
// planning case and only when IHTB is 1.
const char* const kGpsPlanningResultsHead =
    "; GNSS-REF     GNSS_ROV     GPS-DH   SIGMA   VERB RED  TPRIO  TP OST  GRZW     EP       EF    EFX    PROZ "
    "EFX*SP";

namespace {

// Report lines pass a single blank as lead and results lines pass none, so in the report every
// column sits one character further right.
Rec names(std::string_view lead, const GpsObservation& o)
{
    return Rec(lead) << A(11, o.ref) << X(1) << A(11, o.point);
}

Rec adjusted_report(const GpsObservation& o)
{
    Rec r = names(" ", o);
    if (!o.controlled)
        return r << X(1) << F(10, 5, o.dh) << X(1) << F(7, 5, o.sigma) << X(1) << F(8, 4, o.KORR) << X(1)
                 << F(7, 4, o.VERB) << X(1) << ">> NICHT KONTR. <<";
    return r << X(1) << F(10, 4, o.dh) << X(1) << F(7, 5, o.sigma) << X(1) << F(8, 4, o.KORR) << X(1)
             << F(7, 4, o.VERB) << X(1) << F(5, 0, 100.0 * o.r) << X(2) << F(4, 1, o.t.TPRIO) << X(2)
             << F(4, 1, o.t.TPOST);
}

// The first five fields are the same in both cases. An uncontrolled observation then gets a
// literal 0.0 in the share column, followed by the marker. A controlled one gets the share, both
// tests, GF, EP, both influence factors with their SP products, and SZ.
Rec adjusted_results(const GpsObservation& o)
{
    Rec r = names("", o);
    r << X(1) << F(11, 5, o.dh) << X(1) << F(7, 5, o.sigma) << X(1) << F(9, 5, o.KORR) << X(1) << F(7, 4, o.VERB)
      << X(1);
    if (!o.controlled) return r << "0.0  >> NICHT KONTROLLIERT <<";
    return r << F(5, 0, 100.0 * o.r) << X(1) << F(4, 1, o.t.TPRIO) << X(2) << F(4, 1, o.t.TPOST) << X(1)
             << F(7, 4, o.t.GF) << X(1) << F(6, 4, o.infl.EP) << X(1) << F(4, 1, o.t.EF) << X(1)
             << F(6, 3, o.t.EFSP) << X(1) << F(4, 1, o.t.EFpost) << X(1) << F(6, 3, o.t.EFpostSP) << X(1)
             << I(3, o.SZ);
}

// Planning lines carry no corrections or tests. A controlled line shows the share, GRZW, EP, EF,
// EFX, SZ and EFX*SP, and takes EFX and EFXSP from the observation itself, not from its test
// values.
Rec planned_report(const GpsObservation& o)
{
    Rec r = names(" ", o);
    if (!o.controlled)
        return r << X(1) << F(9, 4, o.dh) << X(2) << F(6, 4, o.sigma) << X(1) << F(3, 1, o.KORR) << X(1)
                 << ">> NICHT KONTROLLIERBAR <<";
    return r << X(1) << F(10, 5, o.dh) << X(1) << F(6, 4, o.sigma) << X(1) << F(2, 1, o.KORR) << X(1)
             << F(4, 0, 100.0 * o.r) << X(1) << F(6, 4, o.t.GRZW) << X(1) << F(6, 4, o.infl.EP) << X(1)
             << F(3, 1, o.t.EF) << X(1) << F(3, 1, o.EFX) << X(1) << I(3, o.SZ) << X(1) << F(6, 4, o.EFXSP);
}

// This uses the same columns as the planning report line but with wider gaps, and it adds TPRIO
// and TPOST between the share and GRZW.
Rec planned_results(const GpsObservation& o)
{
    Rec r = names("", o);
    if (!o.controlled)
        return r << X(2) << F(9, 4, o.dh) << X(2) << F(6, 4, o.sigma) << X(1) << F(3, 1, o.KORR) << X(1)
                 << "0.0  >> NICHT KONTROLLIERBAR <<";
    return r << X(2) << F(10, 5, o.dh) << X(1) << F(8, 5, o.sigma) << X(1) << F(3, 1, o.KORR) << X(1)
             << F(4, 0, 100.0 * o.r) << X(3) << F(3, 1, o.t.TPRIO) << X(3) << F(3, 1, o.t.TPOST) << X(3)
             << F(6, 4, o.t.GRZW) << X(3) << F(6, 4, o.infl.EP) << X(3) << F(3, 1, o.t.EF) << X(3)
             << F(3, 1, o.EFX) << X(3) << I(3, o.SZ) << X(3) << F(6, 4, o.EFXSP);
}

}  // namespace

// Each legend line gets one leading blank so that its text lines up with the first column of the
// tables.
void write_gps_legend(Report& rep)
{
    static const char* const kLines[] = {
        "         -------------------------------------",
        "                       ERLAEUTERUNGEN         ",
        "         -------------------------------------",
        "KORR   = BETRAG, WELCHER DURCH DAS INTEGRATIONS-POLYNOM",
        "         (A,B,C,..) KOMPENSIERT WIRD",
        "VERB   = VERBESSERUNG DES BEOBACHTETEN GPS-HOEHENUNTERSCHIEDES ",
        "EV     = REDUNDANZANTEIL",
        "GF     = GESCHAETZTER GROBER FEHLER",
        "GRZW   = GROBER FEHLER, DER DURCH T-PRIO MIT 80%",
        "         WAHRSCHEINLICHKEIT AUFGEDECKT WIRD",
        "EP     = EINFLUSS VON \"GRZW\"  BZW. \"GF\" AUF DEN ",
        "         AUSGEGLICHENEN HOEHENUNTERSCHIED IM LANDESSYSTEM",
        "T-PRIO = A-PRIOR-VARIANZ-BEZOGENE TESTGROESSE (VERALLG. NV)",
        "T-POST = A-POSTERIORI-VARIANZ-BEZOGENE TESTGROESSE (VERALLG. T)",
        "EF     = EINFLUSSFAKTOR BEZOGEN AUF ALLE UNBEKANNTEN   ",
        "         1=MIT A-PRIORI GENAUIGKEIT; 2=MIT A-POS. GENAUIGKEIT",
        "EFX    = EINFLUSSFAKTOR REDUZIERT/BEZOGEN AUF DIE KOORDINATEN",
        "         1=MIT A-PRIORI GENAUIGKEIT; 2=MIT A-POS. GENAUIGKEIT",
        "SZ     = PROZENTSATZ, UM DEN EFX KLEINER IST ALS EF    ",
        "         \"SCHLUPF\" DURCH DIE INTEGRATIONSPARAMETER",
        "EFX*SP = MAXIMALE VERFAELSCHUNG DER PUNKTLAGE IM NETZ ",
        "         1=MIT A-PRIORI GENAUIGKEIT; 2=MIT A-POS. GENAUIGKEIT",
    };
    for (const char* line : kLines) rep.put(std::string(" ") + line);
}

// Writes two empty lines, a title, a rule, two column-head lines and a closing rule, which makes
// the seven lines counted at the end. Any change in the number of lines written here must change
// that count as well.
void write_gps_table_head(Report& rep, bool planning)
{
    const std::string rule = " " + repeat('-', 79);
    rep.empty();
    rep.empty();
    if (planning) {
        // Only the planning title contains a non-ASCII letter, so only it passes through cp437.
        // The adjusted title is plain ASCII.
        rep.put(cp437(" R E L A T I V E S   G P S   - GENAUIGKEIT UND ZUVERLÄSSIGKEIT   "));
        rep.put(rule);
        rep.put(std::string(" REF.- PUNKT GPS - PUNKT") + "  GPS-DH  SIGMA KORR  EV " + "   GRZW  EP   EF  EFX  SZ EFX*SP ");
        rep.put(std::string(" ") + "                         (m)     (m)   (m)   (%)  " + " " + "(m)   (m)  (-) (-)  (%)  (m) ");
    } else {
        rep.put(" R E L A T I V E S   G P S   - VERBESSERUNGEN, GENAUIGKEIT, TESTS");
        rep.put(rule);
        rep.put(std::string(" REF.- PUNKT GPS - PUNKT") + "  GPS-DH   SIGMA     KORR     VERB" + "    EV   T-PRIO T-POST");
        rep.put(std::string(" ") + "                           (m)     (m)      (m)      (m)   " + " " + " (%)    (-)    (-)  ");
    }
    rep.put(rule);
    count_lines(rep, 7);
}

// Both public line functions dispatch on the same flag, so the report line and the results line of
// one observation always take the same case.
Rec gps_report_line(const GpsObservation& o, bool planning)
{
    return planning ? planned_report(o) : adjusted_report(o);
}

Rec gps_results_line(const GpsObservation& o, bool planning)
{
    return planning ? planned_results(o) : adjusted_results(o);
}

}  // namespace kamir
