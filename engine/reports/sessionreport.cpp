/*
 * Writes each session's results to the report and, when IHTB is 1, to the results file. GPSAUS
 * computes every session with session_results and hands the figures to write_session_results. That
 * function writes, in this order, the heading, the table head, the reference test, the
 * observations and the variance component. GPSAUS also collects each session's share in vTPv and
 * in the redundancy.
 */
#include "reports/sessionreport.h"

#include <algorithm>
#include <string_view>

#include "core/sinks.h"
#include "gps/sessionpage.h"
#include "io/fields.h"
#include "reports/sessiongrosserror.h"
#include "reports/sessionlines.h"

namespace kamir {

using namespace io;

namespace {

// Report line, gross-error block of a rejected observation, results line.
void write_observation(Channels& ch, const RunState& rs, const GpsObservation& o, bool planning)
{
    Report& rep = ch.report;
    rep.put(gps_report_line(o, planning));
    // For a controlled adjusted observation the report line is counted before the gross-error
    // block. In every other case it is counted after the results line. Either way the line is
    // counted exactly once.
    const bool counted_first = !planning && o.controlled;
    if (counted_first) ZEILEN(rep, 1);
    if (o.rejected) {
        ZEILEN(rep, 5);
        GFBLOK(rep, {o.t.GF, o.infl.EP, o.EFX, o.EFXSP, o.EFXpost, o.EFXpostSP, o.SZ});
    }
    if (rs.IHTB == 1) ch.results.put(gps_results_line(o, planning));
    if (!counted_first) ZEILEN(rep, 1);
}

void session_heading(Channels& ch, const RunState& rs, int s)
{
    // The results-file heading is written before the report page, so the session number also
    // appears in the results file ahead of any of its lines.
    if (rs.IHTB == 1) {
        ch.results.empty();
        ch.results.put("/GPSREL-POST");
        ch.results.put(Rec("ITEST                 = ") << I(5, rs.net.card.ITEST));
        ch.results.put(Rec("SESSION-NR.           = ") << I(5, s));
    }
    session_page(ch.report, s);
}

}  // namespace

void write_session_results(Channels& ch, const RunState& rs, const SessionResult& r, bool planning)
{
    session_heading(ch, rs, r.nr);
    write_gps_table_head(ch.report, planning);
    REFTST(ch, rs, r.reference, r.ref, planning);
    if (planning && rs.IHTB == 1) ch.results.put(kGpsPlanningResultsHead);
    for (const GpsObservation& o : r.obs) write_observation(ch, rs, o, planning);
    write_variance_component(ch.report, r.nr, r.var);
}

std::vector<GroupShare> GPSAUS(Channels& ch, const RunState& rs, const PointTable& pts, Sessions& gps,
                               const Solution& sol)
{
    // Index 0 is left unused so that sessions 1..ISESS index the vector directly. A negative ISESS
    // leaves a single unused entry, and the loop does not run.
    std::vector<GroupShare> shares(static_cast<std::size_t>(std::max(rs.net.card.ISESS, 0)) + 1);
    ch.progress("... RELATIVE GPS-SESSIONS NACH DER AUSGL. ");
    KOPFZ(ch.report);
    gps_banner(ch.report);
    write_gps_legend(ch.report);
    const TestGlobals g = test_globals(rs);
    const LineSink progress = [&ch](std::string_view text) { ch.progress(text); };
    const LineSink warn = to_console(ch.con);
    for (int s = 1; s <= rs.net.card.ISESS; ++s) {
        session_progress(ch, s);
        const SessionResult r = session_results(rs, g, s, pts, gps.session(s), sol, progress, warn);
        write_session_results(ch, rs, r, g.planning);
        shares[static_cast<std::size_t>(s)] = r.share();
    }
    return shares;
}

}  // namespace kamir
