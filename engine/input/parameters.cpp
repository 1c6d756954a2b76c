/*
 * EINPAR reads the control file in a fixed order: three header lines, then the four parameter
 * lines of the card, then the points. Between these steps it writes the banner page, case box,
 * essential parameters and heights heading. Each card count is checked against its capacity right
 * after its line is read, so a shifted read stops at the first count that overflows. After the
 * points are read and reordered by class, the name index and the numbering of unknowns are built.
 * The sparse normal-equation store is then sized before list_points runs.
 */
#include "input/parameters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/approach.h"
#include "core/banner.h"
#include "core/stop.h"
#include "core/thresholds.h"
#include "core/unknowns.h"
#include "input/essentials.h"
#include "input/pointlist.h"
#include "input/pointorder.h"
#include "input/points.h"
#include "input/stopmessage.h"
#include "io/fields.h"
#include "io/records.h"

namespace kamir {

using namespace io;

namespace {

// The texts of one limit message; the counts follow in I4.
struct Limit {
    const char* too_many;  // followed by the count and " ZU HOCH"
    const char* current;
    const char* maximum;
    const char* hint;
    const char* count_name;
    const char* capacity_name;
};

// Each message names the count, the current value, the capacity and the card value to raise.
const Limit kPointLimit{" ANZAHL DER HOEHEN IM KOORDINATENVERZEICHNIS ",
                        " AKTUELLE ANZAHL, IHOEH  = ",
                        " MAXIMALE ANZAHL, N      = ",
                        " ==> WERT \"N\" IN DER PARAMETERKARTE AUF \"IHOEH\" ERHOEHEN",
                        "IHOEH",
                        "N"};
const Limit kLevellingLimit{" ANZAHL DER NIVELLIERTEN HOEHENUNTERSCHIEDE  ",
                            " AKTUELLE ANZAHL, INIV   = ",
                            " MAXIMALE ANZAHL, MDH    = ",
                            " ==> WERT \"MDH\" IN DER PARAMETERKARTE AUF \"INIV\" ERHOEHEN",
                            "INIV",
                            "MDH"};
const Limit kSessionLimit{" ANZAHL DER RELATIVEN GPS-SESSIONS  ",
                          " AKTUELLE ANZAHL, ISESS  = ",
                          " MAXIMALE ANZAHL, NS     = ",
                          " ==> WERT \"NS\" IN DER PARAMETERKARTE AUF \"ISESS\" ERHOEHEN",
                          "ISESS",
                          "NS"};

// A count above its capacity: the dimension scan read other lines than
// the card (an empty parameter line shifts every later one).
void check_limit(Channels& ch, const Limit& l, int count, int capacity)
{
    // A count equal to its capacity passes: IHOEH 500 with N 500 is accepted, 501 stops the run.
    if (count <= capacity) return;
    write_stop_message(ch,
                       {l.too_many + fmt_i(4, count) + " ZU HOCH", l.current + fmt_i(4, count),
                        l.maximum + fmt_i(4, capacity), l.hint, " >> PROGRAMM-ABBRUCH <<"},
                       StopScreen::Always);
    stop_run(std::string("Parameterkarte: ") + l.count_name + " = " + std::to_string(count) +
             " übersteigt " + l.capacity_name + " = " + std::to_string(capacity));
}

// A code outside the table of approaches would silently give a session
// combination without parameters: a typo of 13 for 31 changes the model.
[[noreturn]] void stop_bad_approach(Channels& ch, int code, long line)
{
    write_stop_message(ch,
                       {" INTEGRATIONSANSATZ " + std::to_string(code) + " UNZULAESSIG (ZULAESSIG SIND " +
                            approach_codes("UND") + ")",
                        record_origin(ch.control.path(), line), " >> PROGRAMM-ABBRUCH <<"},
                       StopScreen::Always);
    throw RunStop(KAMIR_INPUT_ERROR, "Unzulässiger Integrationsansatz IANSATZ = " + std::to_string(code) +
                                         " (" + record_place(ch.control.path(), line) +
                                         "); zulässig sind " + approach_codes("und"));
}

void read_header(TextFile& control, PageFrame& frame)
{
    // The page frame is filled before the first KOPFZ call in EINPAR. The names are fitted to 65,
    // 65 and 20 characters.
    frame.BEARBEITER = fit(read_line(control, "Kopfzeile BEARBEITER"), 65);
    frame.PROJEKT = fit(read_line(control, "Kopfzeile PROJEKT"), 65);
    frame.DATUM = fit(read_line(control, "Kopfzeile BERECHNUNGSDATUM"), 20);
}

void read_card(Channels& ch, RunState& rs)
{
    ParameterCard& c = rs.net.card;
    TextFile& f = ch.control;

    ListRead(f, "Berechnungsfall").integer(c.IFALL, "IFALL");
    // Any value other than 2, including 0 or a negative one, is taken as planning.
    if (c.IFALL != 2) c.IFALL = 1;

    ListRead(f, "Punktparameter")
        .integer(c.IHOEH, "IHOEH")
        .integer(c.IRELGEN, "IRELGEN")
        .real(c.ALPHA, "ALPHA")
        .real(c.BETA, "BETA");
    // A near-zero ALPHA defaults to 0.05. A BETA below 0.5 in magnitude defaults to 0.9, so 0.3
    // becomes 0.9.
    if (std::fabs(c.ALPHA) < kNoAlpha) c.ALPHA = 0.05;
    if (std::fabs(c.BETA) < 0.5) c.BETA = 0.9;
    check_limit(ch, kPointLimit, c.IHOEH, rs.cap.N);

    ListRead(f, "Nivellementparameter")
        .integer(c.INIV, "INIV")
        .integer(c.IMODNIV, "IMODNIV")
        .real(c.A0, "A0")
        .real(c.A1, "A1")
        .real(c.A2, "A2")
        .real(c.A3, "A3")
        .integer(c.NIVTST, "NIVTST");
    check_limit(ch, kLevellingLimit, c.INIV, rs.cap.MDH);

    ListRead(f, "GPS-Parameter")
        .integer(c.ISESS, "ISESS")
        .integer(c.IANSATZ, "IANSATZ")
        .integer(c.ITEST, "ITEST")
        .real(c.GLOBFAK, "GLOBFAK");
    // A GLOBFAK below kNoGlobalFactor, including zero or a negative value, becomes 1.0.
    if (c.GLOBFAK < kNoGlobalFactor) c.GLOBFAK = 1.0;
    check_limit(ch, kSessionLimit, c.ISESS, rs.cap.NS);
    // The approach code is checked only when sessions exist. The stop message cites the control
    // file's current line number.
    if (c.ISESS > 0 && !approach(c.IANSATZ)) stop_bad_approach(ch, c.IANSATZ, f.line_number());
    // IGPSTY is reset on every card, whatever the file holds.
    c.IGPSTY = 0;
}

void write_results_start(Results& res, int IFALL)
{
    // The results file opens with the case marker followed by kResultsProgramId.
    res.put(std::string(IFALL == 2 ? "/AUSGLEICHUNG - " : "/NETZPLANUNG  - ") +
            std::string(kResultsProgramId));
}

}  // namespace

void EINPAR(Channels& ch, RunState& rs, PointTable& pts, NormalEquations& ne)
{
    Report& rep = ch.report;
    read_header(ch.control, rep.frame);
    KOPFZ(rep);
    for (const std::string& line : banner_lines()) rep.put(blanks(10) + line);

    read_card(ch, rs);
    write_case_box(rep, rs.net.card.IFALL);
    write_results_start(ch.results, rs.net.card.IFALL);
    write_essentials(rep, rs.net.card);

    KOPFZ(rep);
    rep.put(Rec(blanks(10)) << repeat('*', 39));
    rep.put(Rec(blanks(10)) << "H O E H E N   I M   Z I E L S Y S T E M");
    count_lines(rep, 3);

    read_points(ch, rs.net.card, rs.net.cls, pts);
    write_network_block(rep, rs.net.card.IHOEH, rs.net.cls, pts);
    if (rs.net.cls.INETZ == 1)
        reorder_free(pts, rs.net.card.IHOEH, rs.net.cls.NDAT);
    else
        reorder_connected(pts, rs.net.card.IHOEH, rs.net.cls.NBEW, rs.net.cls.NNEU, rs.net.cls.NHIER);
    // The index is built after reordering, so its positions are those of the reordered table that
    // every later step uses.
    pts.index = NameIndex(pts.NAMEH, rs.net.card.IHOEH);
    // The numbering of the unknowns, for every later step.
    rs.net.unk = unknowns_of(rs.net.card, rs.net.cls);
    const int unknowns = rs.net.unk.heights + rs.net.unk.params;
    // The sparse store is created only on the sparse path and when there is at least one unknown.
    if (ne.sparse_path && unknowns >= 1) {
        ne.sparse.emplace(unknowns);
        // A levelling line adds at most three contributions, a stochastic
        // connection point one: room for them at once, no regrowth.
        const auto count = [](int k) { return static_cast<std::size_t>(std::max(k, 0)); };
        // For example, INIV 100 and NBEW 5 reserve 305 entries. Negative counts count as zero.
        ne.sparse->reserve(3 * count(rs.net.card.INIV) + count(rs.net.cls.NBEW));
    }
    list_points(ch, rs, pts, ne);
}

}  // namespace kamir
