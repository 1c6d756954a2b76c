/*
 * Builds the observation equations of a GPS session. GPSAMA finds each session point's point-table
 * position, the reference first, and lists each point's misclosure into WVEK and the report. Then
 * build_design_rows forms a compact design matrix. Its columns are only the height unknowns the
 * session touches, ascending, then every integration column NHUNB+1..NHUNB+npar. Point indices
 * must be set before build_design_rows runs.
 */
#include "gps/design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "adjust/toolkit.h"
#include "core/approach.h"
#include "core/unknowns.h"
#include "gps/misclosures.h"
#include "gps/sessionblock.h"
#include "input/levelling.h"
#include "input/names.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

void build_design_rows(GpsSession& g, int IANSATZ, int NHUNB, const PointTable& pts)
{
    const int m = g.ndh(), npar = NPARAM(IANSATZ);
    const int iref = g.reference().index;
    std::vector<int> heights;
    for (int k = 1; k <= m; ++k) {
        const int ik = g.point(k).index;
        if (ik == iref) continue;
        // A position above NHUNB is a hierarchical point with no height unknown, so it gets no
        // column.
        if (iref <= NHUNB) heights.push_back(iref);
        if (ik <= NHUNB) heights.push_back(ik);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    const int nh = static_cast<int>(heights.size());
    // Maps a table position to its 1-based column, e.g. heights {3, 7, 12} give column(7) = 2.
    const auto column = [&heights](int i) {
        return static_cast<int>(std::lower_bound(heights.begin(), heights.end(), i) - heights.begin()) + 1;
    };

    g.cols = heights;
    for (int c = 1; c <= npar; ++c) g.cols.push_back(NHUNB + c);
    g.A = Matrix(m, nh + npar);
    for (int k = 1; k <= m; ++k) {
        const int ik = g.point(k).index;
        // The parameter terms are filled for every row; a row of the reference against itself then
        // gets no height entries.
        const std::array<double, 10> a =
            integration_terms(IANSATZ, pts.RE[at(ik)], pts.HO[at(ik)], pts.RE[at(iref)], pts.HO[at(iref)], g.dh(k));
        for (int c = 1; c <= npar; ++c) g.A(k, nh + c) = a[at(c - 1)];
        if (ik == iref) continue;
        if (iref <= NHUNB) g.A(k, column(iref)) = -1.0;
        if (ik <= NHUNB) g.A(k, column(ik)) = 1.0;
    }
}

namespace {

// Position of session point j in the point table; an unknown name stops
// the run, naming the control-file line when `lines` has it.
int look_up(Channels& ch, const PointTable& pts, const GpsSession& g, int s, int j,
            const std::vector<long>& lines)
{
    std::string where = "GPS-Session " + std::to_string(s);
    if (at(j) <= lines.size())
        where += ", Datei " + ch.control.path() + ", Zeile " + std::to_string(lines[at(j - 1)]);
    return NAMSUC(g.point(j).name, pts.index, ch, where);
}

}  // namespace

void GPSAMA(Channels& ch, const RunState& rs, int s, int ISTOCH, const PointTable& pts, GpsSession& g,
            SessionWork& ses, const std::vector<long>& lines)
{
    const int n = g.size();
    NULLV(ses.WVEK, static_cast<int>(ses.WVEK.size()) - 1);
    SessionPoint& ref = g.point(n);
    // The reference is point n, looked up before the loop because every row's misclosure uses its
    // position.
    ref.index = look_up(ch, pts, g, s, n, lines);
    const int iref = ref.index;
    misclosure_heading(ch.report);
    const MatView Q = ses.PL.view();
    for (int k = 1; k <= n - 1; ++k) {
        SessionPoint& p = g.point(k);
        p.index = look_up(ch, pts, g, s, k, lines);
        const int ik = p.index;
        // In the planning case both heights are set from H0 before g.dh(k) is read for the row.
        if (rs.net.card.IFALL == 1) {
            p.h = pts.H0[at(ik)];
            ref.h = pts.H0[at(iref)];
        }
        // The sigma is SIGSES with equal weighting, otherwise SIGMA0 times the root of the
        // cofactor Q(k,k) held in PL.
        MisclosureRow row{ref.name, p.name, g.dh(k),
                          ISTOCH == kEqualSigma ? g.SIGSES : Statistics::SIGMA0 * std::sqrt(Q(k, k)),
                          pts.H0[at(ik)] - pts.H0[at(iref)], 0.0};
        row.w = row.dh_gps - row.dh_0;
        ses.WVEK[at(k)] = row.w;
        misclosure_row(ch.report, row);
    }
    build_design_rows(g, rs.net.card.IANSATZ, rs.net.unk.heights, pts);
}

}  // namespace kamir
