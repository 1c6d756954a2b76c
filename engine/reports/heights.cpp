/*
 * Writes the adjusted heights to the report and, when IHTB is 1, the matching sections to the
 * results file. HOEAUS opens a page, writes the title, the network-kind block and a column head
 * that differs between planning and adjustment, then branches on INETZ. A free network (INETZ 1)
 * lists the non-datum and then the datum points. Any other network lists stochastic connection
 * points with their tests, new points and hierarchical points, each only when its class count is
 * positive. Each section heading goes to both channels, so report and results sections stay in
 * step.
 */
#include "reports/heights.h"

#include <string>

#include "adjust/observationtests.h"
#include "input/networkkind.h"
#include "io/fields.h"
#include "reports/connectionpoints.h"

namespace kamir {

using namespace io;

namespace {

// Prefixes the text with 10 blanks.
void line10(Report& rep, const std::string& text) { rep.put(blanks(10) + text); }

void write_title(Report& rep)
{
    line10(rep, repeat('*', 39));
    line10(rep, "A U S G E G L I C H E N E   H O E H E N");
    count_lines(rep, 2);
}

void write_network_block(Report& rep, const NetworkKind& kind)
{
    write_network_kind(rep, kind);
    // The line count passed to count_lines depends on whether the network is free.
    count_lines(rep, kind.free ? 6 : 8);
}

void write_table_head(Report& rep, bool planning)
{
    // The rule is 1 + 37 + 42 = 80 characters in planning and 1 + 37 + 37 = 75 otherwise, because
    // the planning head has more columns on the right.
    const std::string rule = " " + repeat('-', 37) + repeat('-', planning ? 42 : 37);
    rep.empty();
    rep.put(rule);
    if (planning) {
        rep.put(std::string(" PUNKTNAME    END.HOEHE  GENAU   DX/V") + " || SIGBEO  EV    GRZW   EP     EFX  EFX*SP");
        rep.put(std::string("                (m)       (m)     (m)") + " ||  (m)    (%)   (m)    (m)    (-)    (m)");
    } else {
        rep.put(std::string(" PUNKTNAME    END.HOEHE    GENAU      DX/V") + "   ||  SIGBEO   EV  T-PRIO T-POST");
        rep.put(std::string("               (m)          (m)       (m) ") + "   ||   (m)     (%)   (-)    (-) ");
    }
    rep.put(rule);
    count_lines(rep, 4);
}

// Heading of one point class: report title and underline (after an empty
// line), results-file section and column head.
struct Section {
    const char* title;
    const char* underline;
    const char* name;
    // The column head for the results file; the four-argument heading can pass a different one.
    const char* columns;
    bool gap_in_results;  // an empty results line before the section
};

// Non-datum and new points share the section name "/NPT-POST". The hierarchical section is the
// only one without an empty results line before it.
const Section kNonDatum{"    NICHT - DATUMSPUNKTE", "    ====================", "/NPT-POST",
                        ";   NAMEH(I)     H-DACH(I)  SIG(I)  DX(I)", true};
const Section kDatum{"  ANFELDERUNGS- / DATUMSPUNKTE", "  ============================", "/DPT-POST",
                     ";    NAMEH(I)            H(I)    SIG_DACH(I)    DX(I)", true};
const Section kNew{"   NEU-PUNKTE", "   ==========", "/NPT-POST", "; NAMEH(I)     H_AGL(I)    SIG(I)    DX(I)", true};
const Section kHierarchical{"  HIERARCHISCHE ANSCHLUSSPUNKTE", "  =============================", "/FPA-POST",
                            "; NAMEH(I)     H(I)     SIG(I)     DX(I)", false};

// The report always gets an empty line, the title and the underline. The results file gets the gap
// line, the section name and the column head only when results_on is set.
void heading(Channels& ch, bool results_on, const Section& s, const char* columns)
{
    ch.report.empty();
    line10(ch.report, s.title);
    line10(ch.report, s.underline);
    if (!results_on) return;
    if (s.gap_in_results) ch.results.empty();
    ch.results.put(s.name);
    ch.results.put(columns);
}

void heading(Channels& ch, bool results_on, const Section& s) { heading(ch, results_on, s, s.columns); }

// Layouts of the points without tests: A free network, B new points,
// C hierarchical points (fixed, so their accuracy and correction are 0).
enum class Layout { A, B, C };

// Names are cut or padded to 11 characters. Layout C prints the accuracy and correction with 5
// decimals in the report, and A and B with 4. In the results file, A and B differ only in spacing
// and in the width of DX (F9.5 against F12.5).
void list(Channels& ch, bool results_on, Layout layout, const std::vector<AdjustedHeight>& rows)
{
    for (const AdjustedHeight& r : rows) {
        const std::string name = fit(r.name, 11);
        if (layout == Layout::C) {
            ch.report.put(Rec(" ") << A(11, name) << X(2) << F(9, 4, r.h) << F(10, 5, r.s) << F(11, 5, r.dx));
            if (results_on)
                ch.results.put(Rec() << A(11, name) << X(1) << F(12, 5, r.h) << F(10, 5, r.s) << F(9, 5, r.dx));
        } else {
            ch.report.put(Rec(" ") << A(11, name) << X(2) << F(9, 4, r.h) << F(9, 4, r.s) << X(1) << F(9, 4, r.dx));
            if (results_on && layout == Layout::A)
                ch.results.put(Rec() << A(11, name) << X(1) << F(12, 5, r.h) << X(1) << F(9, 5, r.s) << X(1)
                                     << F(9, 5, r.dx));
            else if (results_on)
                ch.results.put(Rec() << A(11, name) << X(1) << F(12, 5, r.h) << F(9, 5, r.s) << X(1)
                                     << F(12, 5, r.dx));
        }
        // ZEILEN is called once per point written.
        ZEILEN(ch.report, 1);
    }
}

// The non-datum section is skipped when there are no such points, but the datum section is always
// written, even with no rows.
void list_free(Channels& ch, bool results_on, const HeightResults& hr)
{
    if (!hr.nondatum.empty()) {
        heading(ch, results_on, kNonDatum);
        count_lines(ch.report, 3);
        list(ch, results_on, Layout::A, hr.nondatum);
    }
    heading(ch, results_on, kDatum);
    count_lines(ch.report, 3);
    list(ch, results_on, Layout::A, hr.datum);
}

// Which sections appear is decided by the counts in rs.net.cls, not by whether the row vectors are
// empty. The connection-point section is built here with an empty column head, because its head
// depends on planning and comes from connection_point_columns.
void list_connected(Channels& ch, bool results_on, const TestGlobals& g, const RunState& rs, const HeightResults& hr,
                    const ConnectionPointResults& cp)
{
    const PointClasses& cls = rs.net.cls;
    if (cls.NBEW > 0) {
        // Before the connection points and the hierarchical points, but not before the new points,
        // three lines are passed to ZEILEN.
        ZEILEN(ch.report, 3);
        const Section stochastic{"  BEWEGLICHE ANSCHLUSSPUNKTE", "  ==========================", "/FPS-POST", "",
                                 true};
        heading(ch, results_on, stochastic, connection_point_columns(g.planning));
        list_connection_points(ch, results_on, g.planning, cp);
    }
    if (cls.NNEU > 0) {
        heading(ch, results_on, kNew);
        list(ch, results_on, Layout::B, hr.new_points);
    }
    if (cls.NHIER > 0) {
        ZEILEN(ch.report, 3);
        heading(ch, results_on, kHierarchical);
        list(ch, results_on, Layout::C, hr.hierarchical);
    }
}

}  // namespace

GroupShare HOEAUS(Channels& ch, const RunState& rs, const HeightResults& hr, const ConnectionPointResults& cp)
{
    const TestGlobals g = test_globals(rs);
    const bool results_on = rs.IHTB == 1;

    KOPFZ(ch.report);
    write_title(ch.report);
    write_network_block(ch.report, hr.kind);
    write_table_head(ch.report, g.planning);
    // Any value other than 1 means a connected network. It returns the connection points' group
    // share, while a free network returns an empty GroupShare.
    if (rs.net.cls.INETZ != 1) {
        list_connected(ch, results_on, g, rs, hr, cp);
        return cp.group.share;
    }
    list_free(ch, results_on, hr);
    return GroupShare{};
}

}  // namespace kamir
