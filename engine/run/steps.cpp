/*
 * Runs the phases of one adjustment over the shared RunState and WorkArrays. read_network fills
 * the point table, levelling, coordinates and sessions. solve_network checks the determination and
 * solves. form_statistics derives the global test, parameter tests and adjusted heights.
 * write_reports emits the report sections, the export and the picture. Each phase reads what the
 * one before stored in rs and w, so they must run in this order.
 */
#include "run/steps.h"

#include <algorithm>
#include <string>
#include <vector>

#include "adjust/adjustedheights.h"
#include "adjust/connectionresults.h"
#include "adjust/determination.h"
#include "adjust/levellingresults.h"
#include "adjust/paramtests.h"
#include "adjust/relative.h"
#include "adjust/residualsum.h"
#include "adjust/solution.h"
#include "core/argtext.h"
#include "core/files.h"
#include "core/memorystop.h"
#include "core/stop.h"
#include "gps/sessions.h"
#include "input/coordinates.h"
#include "input/levelling.h"
#include "input/parameters.h"
#include "io/fields.h"
#include "kamir/kamir.h"
#include "reports/export.h"
#include "reports/globaltestreport.h"
#include "reports/heights.h"
#include "reports/levellingreport.h"
#include "reports/netpicture.h"
#include "reports/network.h"
#include "reports/paramtestsreport.h"
#include "reports/relativeaccuracy.h"
#include "reports/sessionreport.h"
#include "run/dimscan.h"
#include "run/finiteguard.h"

namespace kamir {

namespace {

// Counts appear in a three-character integer field.
std::string count3(int n) { return io::fmt_i(3, n); }

// The coordinate file and the integration area.
void read_coordinates(Channels& ch, RunState& rs, WorkArrays& w, std::uint64_t memory_limit)
{
    const long lines = KOODAT(ch, rs);
    // One slot is added because the arrays are indexed from 1, so a file with 250 lines gives
    // NKMAX 251.
    const std::int64_t nkmax = static_cast<std::int64_t>(lines) + 1;
    // Group B is allocated only once the file has been counted. When it does not fit the limit,
    // the run stops with the out-of-memory message.
    if (!allocate_group_b(w, nkmax, memory_limit)) stop_out_of_memory(ch.con);
    rs.cap.NKMAX = static_cast<int>(nkmax);
    if (ch.console_mode) MAXDIM(ch.con, rs.cap);
    rs.net.area.NKOO = KOOLES(ch, w.koo);
    ch.progress("... SORTIEREN UND REDUZIEREN DER " + count3(rs.net.area.NKOO));
    ch.progress("    GEFUNDENEN KOORDINATEN-PAARE ");
    // Sorting needs both the point table and the coordinate list. The coordinate channel is closed
    // once the list is built.
    SORTLA(ch, rs, w.pts, w.koo);
    ch.coords.close();
}

// The factor of the sparse path beside the work arrays.
bool factor_fits(const RunState& rs, const WorkArrays& w, std::uint64_t memory_limit)
{
    // The sizes use every session as large as the largest, with sparse set to true. A nullopt
    // (64-bit overflow) counts as not fitting.
    const auto held = group_a_bytes(rs.cap, true);
    const SparseEstimate est = estimate_sparse(*w.ne.sparse, datum_unknowns(rs, w.pts));
    const auto factor = static_cast<std::uint64_t>(est.bytes);
    // The subtraction runs only after held <= memory_limit holds, so it cannot wrap. With a limit
    // of 1000 and 600 held, a factor of 400 fits and 401 does not.
    return held && *held <= memory_limit && factor <= memory_limit - *held;
}

}  // namespace

void read_network(Channels& ch, RunState& rs, WorkArrays& w, std::uint64_t memory_limit)
{
    ch.progress("... EINLESEN DER STEUERPARAMETER U. HOEHEN");
    EINPAR(ch, rs, w.pts, w.ne);
    const ParameterCard& card = rs.net.card;
    if (card.INIV > 0) {
        ch.progress("... EINLESEN DER " + count3(card.INIV) + " NIVELL.-BEOBACHTUNGEN");
        EINNIV(ch, rs, w.pts, w.niv, w.ne);
    }
    // The full coordinate file with allocation is read only when there are sessions and IANSATZ is
    // nonzero. Otherwise a named coordinate file is read for the picture alone.
    if (card.ISESS > 0 && card.IANSATZ != 0)
        read_coordinates(ch, rs, w, memory_limit);
    else if (!trim_name(rs.coord_name).empty())
        read_picture_coordinates(ch, rs, w, memory_limit);
    // Sessions are read here only for IGPSTY 0, the same condition that gates the session report.
    if (card.ISESS > 0 && card.IGPSTY == 0) {
        ch.progress("... EINLESEN DER " + count3(card.ISESS) + " GPS-SESSIONS BZW. -BASELINES");
        GPSSES(ch, rs, w.pts, w.koo, w.gps, w.ses, w.ne);
    }
}

std::unique_ptr<Solution> solve_network(Channels& ch, RunState& rs, WorkArrays& w, std::uint64_t memory_limit)
{
    ch.progress("... INVERSION UND BERECHNUNG DER UNBEKANNTEN");
    const std::vector<bool> unreached = check_network_determination(ch, rs, w.pts, w.niv, w.gps);
    // The factor is sized before NGLOES, and only on the sparse path, so an oversized factor stops
    // the run before it is formed.
    if (w.ne.sparse && !factor_fits(rs, w, memory_limit)) stop_out_of_memory(ch.con);
    SolveOutcome solved = NGLOES(ch, rs, w.pts, w.ne, unreached);
    // Dropping the sparse normals here means they are not held through the statistics and reports.
    w.ne.sparse.reset();  // the factor holds what the later steps read
    if (solved.status != SolveStatus::solved) {
        // A failure that names no height still counts as one.
        const std::size_t count = std::max<std::size_t>(1, solved.undetermined.size());
        throw RunStop(KAMIR_UNDETERMINED, std::to_string(count) + " Punkt(e) vermutlich nicht bestimmt");
    }
    // These two checks run only after a successful solve. Either can stop the run before a
    // solution is returned.
    check_redundancy(ch, rs);
    check_finite_solution(ch, rs, w.pts, *solved.solution);
    return std::move(solved.solution);
}

GlobalTest form_statistics(Channels& ch, RunState& rs, WorkArrays& w, const Solution& sol)
{
    // The weighted residual sum feeds the global test. The test must be kept in rs.st before
    // parameter_tests reads rs.st.
    const GlobalTest g = global_test(rs, w.ne, sol, weighted_residual_sum(rs, w.pts, w.niv, w.gps, sol));
    GLOTST(ch, rs, g);
    keep_global_test(rs.st, g);
    PARTST(ch, rs.IHTB, parameter_tests(rs, rs.st, sol));
    form_adjusted_heights(w.pts, sol, rs.net.unk.heights);
    HGENAU(rs, sol);
    return g;
}

void write_reports(Channels& ch, RunState& rs, WorkArrays& w, const Solution& sol)
{
    const ParameterCard& card = rs.net.card;
    // Each report section returns its group's rejection counts into rs.st. rejected_observations
    // later adds NIVGRP, SESGRP and BEWGRP for the summary.
    if (rs.net.NNIV > 0) {
        ch.progress("... AUSGABE DER " + count3(rs.net.NNIV) + " NIVELL.-BEOBACHTUNGEN");
        rs.st.NIVGRP = NIVAUS(ch, rs, w.pts, LevellingResults(rs, w.pts, w.niv, sol));
    }
    if (card.ISESS > 0 && card.IGPSTY == 0) {
        ch.progress("... AUSGABE DER " + count3(card.ISESS) + " RELATIVEN SESSIONS");
        rs.st.SESGRP = GPSAUS(ch, rs, w.pts, w.gps, sol);
    }
    ch.progress("... AUSGABE DER " + count3(card.IHOEH) + " HOEHEN ");
    rs.st.BEWGRP = HOEAUS(ch, rs, height_results(rs, w.pts, sol),
                          connection_point_results(test_globals(rs), w.pts, sol, rs.net.cls.NBEW));
    ch.progress("... AUSGABE DER NETZCHARAKTERISTIK ");
    NETZCH(ch, rs, network_statistics(rs));
    if (card.IRELGEN > 0) {
        ch.progress("... RELATIVE GENAUIGKEIT, KONFIDENZ-/SENSITIVTITAETSBEREICHE");
        // IRELGEN point pairs are read from the control channel at this point.
        RELGEN(ch, rs, relative_accuracy(rs, w.pts, sol, read_point_pairs(ch.control, card.IRELGEN)));
    }

    ch.progress("------------------------------------------");
    ch.progress("      E N D E   DER   BERECHNUNGEN        ");
    ch.progress("------------------------------------------");
    // The export runs only when NDAT is positive. The network picture is always drawn.
    if (rs.net.cls.NDAT > 0) DEFEXP(ch, rs, w.pts, sol);
    NETZBILD(ch, rs, w, sol);
}

}  // namespace kamir
