/*
 * Turns the outcome of solve_normals into report, console and results-file lines, and stops the
 * run when the sparse factor loses a pivot. HGENAU derives the height accuracies from the
 * cofactors of a solution and rs.st.SIGPOST. DenseSolution reads its stored inverse with bounds
 * checks. The Solution defaults hand out cofactors either as symmetrised column blocks or pair by
 * pair.
 */
#include "adjust/solution.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "adjust/invgj.h"
#include "adjust/toolkit.h"
#include "core/approach.h"
#include "core/sinks.h"
#include "core/stop.h"
#include "core/thresholds.h"
#include "core/unknowns.h"
#include "io/fields.h"

namespace kamir {

namespace {

// Read-only view of a matrix the toolkit routines only read.
MatView read_view(const Matrix& m) { return const_cast<Matrix&>(m).view(); }

// Names one undetermined height (report, console or results file);
// `first` opens the results-file section.
void report_undetermined(Channels& ch, const RunState& rs, const PointTable& pts, int i, bool first)
{
    // The fitted 11-character name is used both inside the report record and as the results-file
    // entry.
    const std::string name = io::fit(pts.NAMEH[static_cast<std::size_t>(i)], 11);
    const std::string record = " PUNKT " + name + " VERMUTLICH NICHT BESTIMMT";
    ch.report.put(record);
    if (ch.console_mode) {
        ch.con.say(record);
    } else if (rs.IHTB == 1) {
        if (first) {
            ch.results.put("/ERR");
            ch.results.put(";nicht bestimmte Punkte");
        }
        ch.results.put(name);
    }
}

void report_undetermined(Channels& ch, const RunState& rs, const PointTable& pts, const std::vector<int>& heights)
{
    // Only k == 0 is marked first, so a list writes its header once; an empty list writes nothing
    // at all.
    for (std::size_t k = 0; k < heights.size(); ++k) report_undetermined(ch, rs, pts, heights[k], k == 0);
}

// A pivot of the factor that came out zero or negative although every
// unknown is tied to a datum: the weights of the observations span more
// than the arithmetic can hold, and what ties this unknown was lost when
// the normal equations were summed. Names it and stops the run.
[[noreturn]] void stop_lost_pivot(Channels& ch, const RunState& rs, const PointTable& pts, int unknown)
{
    const int nhunb = rs.net.unk.heights;
    std::string what;
    // Unknowns up to NHUNB are heights. The rest are integration parameters named by the
    // approach's letter, or '?' when the approach or letter is missing. For example, with 5
    // heights, unknown 7 takes letter index 1, the second letter.
    if (unknown <= nhunb) {
        report_undetermined(ch, rs, pts, unknown, true);
        what = "Punkt " + pts.NAMEH[static_cast<std::size_t>(unknown)];
    } else {
        const Approach* ap = approach(rs.net.card.IANSATZ);
        const std::size_t k = static_cast<std::size_t>(unknown - nhunb - 1);
        what = "Integrationsparameter " +
               std::string(1, ap && k < ap->letters.size() ? ap->letters[k] : '?');
    }
    const std::string cause = " NORMALGLEICHUNGEN NICHT POSITIV DEFINIT: GEWICHTE DER BEOBACHTUNGEN ZU VERSCHIEDEN";
    // The report line is written before the throw, so it remains when the run stops.
    ch.report.put(cause);
    if (ch.console_mode) ch.con.say(cause);
    throw RunStop(KAMIR_UNDETERMINED, what + " nicht bestimmt: die Gewichte der Beobachtungen liegen weiter "
                                             "auseinander, als die Rechengenauigkeit fasst");
}

}  // namespace

std::vector<int> datum_unknowns(const RunState& rs, const PointTable& pts)
{
    const Unknowns& unk = rs.net.unk;
    std::vector<int> datum;
    // Only a free network (datum 1) has datum unknowns: the heights of point type 1, in ascending
    // order.
    if (unk.datum != 1) return datum;
    for (int i = 1; i <= unk.heights; ++i)
        if (pts.IPTYP[static_cast<std::size_t>(i)] == 1) datum.push_back(i);
    return datum;
}

SolveOutcome NGLOES(Channels& ch, const RunState& rs, const PointTable& pts, NormalEquations& ne,
                    const std::vector<bool>& unreached)
{
    SolveOutcome out = solve_normals(ne, rs.net.unk, datum_unknowns(rs, pts), unreached);
    // stop_lost_pivot never returns, so every later step sees one of the other statuses.
    if (out.status == SolveStatus::lost_pivot) stop_lost_pivot(ch, rs, pts, out.lost_unknown);
    // Heights found in the normals are named before the pivot warnings, those found in the
    // cofactors after them.
    if (!out.found_in_cofactors) report_undetermined(ch, rs, pts, out.undetermined);
    const LineSink warn = to_report(ch.report);
    for (const SmallPivot& p : out.pivots) warn_small_pivot(warn, p);
    if (out.found_in_cofactors) report_undetermined(ch, rs, pts, out.undetermined);
    // The condition is 0 unless solved, so the warning appears only for a solved system.
    if (out.status == SolveStatus::solved && out.condition > kTrustedCondition) {
        ch.report.put(" WARNUNG : KONDITIONSZAHL DER NORMALGLEICHUNGEN MINDESTENS " + io::fmt_e(10, 2, out.condition));
        ch.report.put(" (GEWICHTE SEHR UNTERSCHIEDLICH): DIE LETZTEN AUSGEGEBENEN STELLEN SIND NICHT GESICHERT");
    }
    return out;
}

void HGENAU(RunState& rs, const Solution& sol)
{
    Statistics& st = rs.st;
    double qmax = sol.Q(1, 1);
    double trace = 0.0;
    for (int i = 1; i <= rs.net.unk.heights; ++i) {
        const double qii = sol.Q(i, i);
        trace += qii;
        if (qii > qmax) qmax = qii;
    }
    // At least 1 for every network of two points; guarded for a single one.
    const int points = rs.net.card.IHOEH - rs.net.unk.datum;
    // m is the mean height cofactor per point beyond the datum. For example, a trace of 0.8 over 4
    // points gives m = 0.2, so MPFPRIO = SIGMA0 * sqrt(0.2).
    const double m = points > 0 ? trace / points : 0.0;
    st.MPFPRIO = Statistics::SIGMA0 * std::sqrt(m);
    st.MPFPOST = st.SIGPOST * std::sqrt(m);
    // SP and SPPOST use the largest height cofactor, the least precise point.
    st.SP = Statistics::SIGMA0 * std::sqrt(qmax);
    st.SPPOST = st.SIGPOST * std::sqrt(qmax);
}

void Solution::elements(const std::vector<std::pair<int, int>>& ij, std::vector<double>& out) const
{
    out.resize(ij.size());
    // One Q call per pair; out ends with exactly as many values as pairs.
    for (std::size_t k = 0; k < ij.size(); ++k) out[k] = Q(ij[k].first, ij[k].second);
}

void Solution::height_columns(int n, int block, const ColumnBlockSink& sink, bool) const
{
    // This default ignores `upper` and always fills every element of each column.
    if (n < 0 || block < 1) throw std::out_of_range("Solution::height_columns");
    std::vector<double> values;
    for (int first = 1; first <= n; first += block) {
        // The last block may be shorter: n = 5 and block 2 give blocks at 1, 3 and 5 with counts
        // 2, 2 and 1.
        const int count = std::min(block, n - first + 1);
        values.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(count));
        std::size_t k = 0;
        for (int j = first; j < first + count; ++j)
            for (int i = 1; i <= n; ++i) values[k++] = 0.5 * (Q(i, j) + Q(j, i));
        sink(first, count, n, values.data());
    }
}

double DenseSolution::Q(int i, int j) const
{
    // The bounds are those of the stored matrix, which may be larger than the number of unknowns.
    if (i < 1 || j < 1 || i > Qxx_.rows() || j > Qxx_.cols())
        throw std::out_of_range("Solution::Q: Index ausserhalb");
    return Qxx_(i, j);
}

MatView DenseSolution::block(int n) const
{
    // n = 0 is allowed and yields an empty view.
    if (n < 0 || n > Qxx_.rows() || n > Qxx_.cols())
        throw std::out_of_range("Solution::block: Index ausserhalb");
    return read_view(Qxx_).block(1, 1, n, n);
}

void DenseSolution::times(const std::vector<double>& x, std::vector<double>& y, int n) const
{
    MATVEK(read_view(Qxx_), x, y, n);
}

// at() throws for an index beyond the stored vector.
double DenseSolution::x(int i) const { return x_.at(static_cast<std::size_t>(i)); }

}  // namespace kamir
