#include "reports/heights.h"

#include <cmath>
#include <string>

#include "adjust/observationtests.h"
#include "adjust/solution.h"
#include "io/fields.h"
#include "reports/connectionpoints.h"
#include "reports/networkkind.h"

namespace kamir {

using namespace io;

namespace {

void line10(Report& rep, const std::string& text) { rep.put(blanks(10) + text); }

void write_title(Report& rep)
{
    line10(rep, repeat('*', 39));
    line10(rep, "A U S G E G L I C H E N E   H O E H E N");
    count_lines(rep, 2);
}

void write_network_block(Report& rep, int IHOEH, const PointClasses& cls)
{
    write_network_kind(rep, cls, IHOEH);
    count_lines(rep, cls.INETZ == 1 ? 6 : 8);
}

void write_table_head(Report& rep, bool planning)
{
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
    const char* columns;
    bool gap_in_results;  // an empty results line before the section
};

const Section kNonDatum{"    NICHT - DATUMSPUNKTE", "    ====================", "/NPT-POST",
                        ";   NAMEH(I)     H-DACH(I)  SIG(I)  DX(I)", true};
const Section kDatum{"  ANFELDERUNGS- / DATUMSPUNKTE", "  ============================", "/DPT-POST",
                     ";    NAMEH(I)            H(I)    SIG_DACH(I)    DX(I)", true};
const Section kNew{"   NEU-PUNKTE", "   ==========", "/NPT-POST", "; NAMEH(I)     H_AGL(I)    SIG(I)    DX(I)", true};
const Section kHierarchical{"  HIERARCHISCHE ANSCHLUSSPUNKTE", "  =============================", "/FPA-POST",
                            "; NAMEH(I)     H(I)     SIG(I)     DX(I)", false};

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

struct HeightLister {
    Channels& ch;
    bool results_on;
    const PointTable& pts;
    const Solution& sol;
    double s0post;

    void list(Layout layout, int first, int last) const
    {
        for (int i = first; i <= last; ++i) {
            const auto q = static_cast<std::size_t>(i);
            const std::string name = fit(pts.NAMEH[q], 11);
            const double h = pts.HAUSG[q];
            if (layout == Layout::C) {
                ch.report.put(Rec(" ") << A(11, name) << X(2) << F(9, 4, h) << "   0.00000    0.00000");
                if (results_on) ch.results.put(Rec() << A(11, name) << X(1) << F(12, 5, h) << "   0.00000  0.00000");
            } else {
                write(layout, name, h, standard_deviation(i), sol.x(i));
            }
            ZEILEN(ch.report, 1);
        }
    }

    // s0post sqrt(Qii); a diagonal that rounding left just below zero is 0.
    double standard_deviation(int i) const
    {
        const double qii = sol.Q(i, i);
        return s0post * (qii > 0.0 ? std::sqrt(qii) : 0.0);
    }

    void write(Layout layout, const std::string& name, double h, double genau, double dx) const
    {
        ch.report.put(Rec(" ") << A(11, name) << X(2) << F(9, 4, h) << F(9, 4, genau) << X(1) << F(9, 4, dx));
        if (!results_on) return;
        if (layout == Layout::A)
            ch.results.put(Rec() << A(11, name) << X(1) << F(12, 5, h) << X(1) << F(9, 5, genau) << X(1)
                                 << F(9, 5, dx));
        else
            ch.results.put(Rec() << A(11, name) << X(1) << F(12, 5, h) << F(9, 5, genau) << X(1) << F(12, 5, dx));
    }
};

void list_free(Channels& ch, bool results_on, int IHOEH, int NDAT, const HeightLister& lister)
{
    const int nondatum = NDAT < IHOEH ? IHOEH - NDAT : 0;
    if (nondatum > 0) {
        heading(ch, results_on, kNonDatum);
        count_lines(ch.report, 3);
        lister.list(Layout::A, 1, nondatum);
    }
    heading(ch, results_on, kDatum);
    count_lines(ch.report, 3);
    lister.list(Layout::A, nondatum + 1, IHOEH);
}

// Returns the sums of the stochastic connection points.
GroupShare list_connected(Channels& ch, bool results_on, const TestGlobals& g, const RunState& rs,
                          const PointTable& pts, const HeightLister& lister)
{
    const PointClasses& cls = rs.net.cls;
    GroupShare connection_points;
    if (cls.NBEW > 0) {
        ZEILEN(ch.report, 3);
        const Section stochastic{"  BEWEGLICHE ANSCHLUSSPUNKTE", "  ==========================", "/FPS-POST", "",
                                 true};
        heading(ch, results_on, stochastic, connection_point_columns(g.planning));
        list_connection_points(ch, results_on, g, pts, lister.sol, cls.NBEW, connection_points);
    }
    if (cls.NNEU > 0) {
        heading(ch, results_on, kNew);
        lister.list(Layout::B, cls.NBEW + 1, cls.NBEW + cls.NNEU);
    }
    if (cls.NHIER > 0) {
        ZEILEN(ch.report, 3);
        heading(ch, results_on, kHierarchical);
        lister.list(Layout::C, cls.NBEW + cls.NNEU + 1, rs.net.card.IHOEH);
    }
    return connection_points;
}

}  // namespace

GroupShare HOEAUS(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol)
{
    const TestGlobals g = test_globals(rs);
    const bool results_on = rs.IHTB == 1;
    const HeightLister lister{ch, results_on, pts, sol, g.s0post};

    KOPFZ(ch.report);
    write_title(ch.report);
    write_network_block(ch.report, rs.net.card.IHOEH, rs.net.cls);
    write_table_head(ch.report, g.planning);
    if (rs.net.cls.INETZ != 1) return list_connected(ch, results_on, g, rs, pts, lister);
    list_free(ch, results_on, rs.net.card.IHOEH, rs.net.cls.NDAT, lister);
    return GroupShare{};
}

}  // namespace kamir
