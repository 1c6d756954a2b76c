/*
 * Writes the levelling results into the report and, when rs.IHTB is 1, the "/TERR_DH-POST" block
 * into the results file. NIVAUS first writes the heads in a fixed order: KOPFZ, the results head,
 * then the title, legend and table head. It then visits every levelling line result and writes
 * each observation. The GroupAccuracy that the visit returns is printed in a closing block, and
 * its share is handed back. The planning and adjustment cases, taken from
 * results.tests().planning, differ in columns, and only in the adjustment case does a rejected
 * observation get a gross-error block.
 */
#include "reports/levellingreport.h"

#include <string>

#include "input/names.h"
#include "io/fields.h"
#include "reports/levellinglines.h"
#include "reports/testlegends.h"

namespace kamir {

using namespace io;

namespace {

void write_results_head(Results& res, int NIVTST, bool planning)
{
    res.empty();
    res.put("/TERR_DH-POST");
    res.put(Rec("NIVTST =") << I(5, NIVTST));
    // The planning header has GRZW, EP, EFX and EFX*SP in the columns where the adjustment header
    // has GF, EP, EF and EF*SP.
    if (planning)
        res.put("; NR       VON-PKT     NACH-PKT  BEOB-DH  GENAU   VERB    RED TPRIO TPOST GRZW    EP     EFX  EFX*SP");
    else
        res.put("; NR   VON-PKT      NACH-PKT     BEOB-DH   GENAU     VERB RED  TPRIO TPOST    GF    EP  EF   EF*SP");
}

void write_title(Report& rep)
{
    const std::string stars = blanks(5) + repeat('*', 64);
    rep.put(stars);
    rep.put(blanks(5) + "N I V. - H O E H E N   N A C H   D E R   A U S G L E I C H U N G");
    rep.put(stars);
    rep.empty();
    rep.empty();
    // Five lines were written above: the stars, the title, the stars again and two empty lines.
    count_lines(rep, 5);
}

// The legend of the case; its count is fixed, whatever it writes.
void write_legend(Report& rep, bool planning)
{
    if (planning) {
        NIVLGP(rep);
        count_lines(rep, 30);
    } else {
        NIVLGA(rep);
        count_lines(rep, 25);
    }
}

void write_table_head(Report& rep, bool planning)
{
    const std::string rule = " " + repeat('-', planning ? 79 : 78);
    rep.put(rule);
    if (planning) {
        rep.put(std::string(" B-NR.  VON-PUNKT     NACH-PUNKT   BEOB-DH   GENAU  EV   GRZW") + "    EP   EFX EFX*SP");
        rep.put(std::string("                                     (m)      (m)   (%)   (m)") + "   (m)   (-)   (m) ");
    } else {
        rep.put(std::string(" B-NR.  VON-PUNKT     NACH-PUNKT   BEOB-DH    GENAU     VERB   E") + "V  TPRIO  TPOST");
        rep.put(std::string("                                     (m)       (m)       (m)   (") + "%)  (-)    (-) ");
    }
    rep.put(rule);
    rep.empty();
    // Five lines: the rule, the two header lines, the rule again and an empty line.
    count_lines(rep, 5);
}

// Report line, gross-error block and results record of one observation.
void write_observation(Channels& ch, bool results_on, bool planning, const LevellingLineResult& l)
{
    Report& rep = ch.report;
    const ObservationTest& t = l.test;
    // A not-controlled observation carries no tests, so its results record is written whenever the
    // results file is on.
    if (!t.controlled) {
        rep.put(planning ? planning_line_uncontrolled(l) : adjustment_line_uncontrolled(l));
        if (results_on) ch.results.put(results_record_uncontrolled(l, planning));
        ZEILEN(rep, 1);
        return;
    }
    // A controlled planning observation gets no gross-error block, even when t.rejected is set.
    if (planning) {
        rep.put(planning_line(l));
        if (results_on) ch.results.put(results_record(l, planning));
        ZEILEN(rep, 1);
        return;
    }
    rep.put(adjustment_line(l));
    ZEILEN(rep, 1);
    if (t.rejected) {
        // Counted first, so that the block never splits across pages.
        ZEILEN(rep, 4);
        write_gross_error_block(rep, t);
    }
    // A controlled but untested adjustment observation appears in the report only.
    if (t.tested && results_on) ch.results.put(results_record(l, planning));
}

void write_group_block(Report& rep, const GroupAccuracy& g)
{
    const std::string rule = blanks(10) + repeat('=', 54);
    // The seven heading lines below and the group values are counted in one go, as with the
    // gross-error block.
    ZEILEN(rep, 11);
    rep.empty();
    rep.empty();
    rep.put(rule);
    rep.put(blanks(10) + "GENAUIGKEITSBEWERTUNG / A-POSTERIORI-VARIANZSCHAETZUNG");
    rep.put(blanks(10) + "        -    N I V E L L E M E N T   -                ");
    rep.put(rule);
    rep.empty();
    write_group_values(rep, 15, g);
}

}  // namespace

GroupShare NIVAUS(Channels& ch, const RunState& rs, const PointTable& pts, const LevellingResults& results)
{
    const bool planning = results.tests().planning;
    // Only the value 1 switches the results file on.
    const bool results_on = rs.IHTB == 1;

    KOPFZ(ch.report);
    if (results_on) write_results_head(ch.results, rs.net.card.NIVTST, planning);
    write_title(ch.report);
    write_legend(ch.report, planning);
    write_table_head(ch.report, planning);

    // The visit hands back the accuracy of the whole levelling group once every line has been
    // written.
    const GroupAccuracy group = results.visit([&](const LevellingLineResult& l) {
        // The input has found every name; an unknown one stops the run here.
        if (l.from == 0 || l.to == 0) {
            // Both names are looked up when either index is 0, including the one that is known.
            NAMSUC(l.from_name, pts.index, ch);
            NAMSUC(l.to_name, pts.index, ch);
        }
        write_observation(ch, results_on, planning, l);
    });
    write_group_block(ch.report, group);
    return group.share;
}

}  // namespace kamir
