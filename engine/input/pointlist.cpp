/*
 * Writes the heights page of the report and the first point sections of the results file, group by
 * group, in the order the point table already has. list_points chooses the free or the connected
 * layout by INETZ. Each nonempty group gets a heading in both outputs, then one line per point.
 * Stochastic connection points are the only ones that touch the normal equations: each adds the
 * weight (SIGMA0 / SIGMA)^2 to its own unknown and keeps that weight in PBEW.
 */
#include "input/pointlist.h"

#include "core/assembly.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// Heading of one group in the report and its section in the results file.
struct Group {
    const char* title;
    const char* underline;
    const char* section;
    const char* columns;
};

// Non-datum points and new points both go to the section /NPT-PRIO; only their report titles and
// column lines differ.
const Group kDatum{"   ANFELDERUNGS- / DATUMSPUNKTE", "   ============================", "/DPT-PRIO",
                   ";  NAMEH(I)            H0(I)"};
const Group kNonDatum{"   NICHT - DATUMSPUNKTE", "   ====================", "/NPT-PRIO",
                      "; NAMEH(I)                 H0(I)"};
const Group kStochastic{"   BEWEGLICHE ANSCHLUSSPUNKTE", "   ==========================",
                        "/FPS-PRIO", "; NAMEH(I)          H(I)      SIGMA(I)"};
const Group kNew{"   NEU-PUNKTE", "   ==========", "/NPT-PRIO", "; NAMEH(I)             H0(I)"};
const Group kHierarchical{"   HIERARCHISCHE ANSCHLUSSPUNKTE", "   =============================",
                          "/FPA-PRIO", ";   NAMEH(I)         H(I)"};

void heading(Channels& ch, const Group& g)
{
    ch.report.empty();
    ch.report.put(Rec(blanks(7)) << g.title);
    ch.report.put(Rec(blanks(7)) << g.underline);
    count_lines(ch.report, 3);
    ch.results.empty();
    ch.results.put(g.section);
    ch.results.put(g.columns);
}

const std::string& name(const PointTable& pts, int k) { return pts.NAMEH[static_cast<std::size_t>(k)]; }
double height(const PointTable& pts, int k) { return pts.H0[static_cast<std::size_t>(k)]; }

// Name and height of the points first .. last.
void list_heights(Channels& ch, const PointTable& pts, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        // The report shows each height with 4 decimals and the results file with 5, both in a
        // field of 15 characters.
        ch.report.put(Rec(blanks(10)) << A(11, name(pts, k)) << X(2) << F(15, 4, height(pts, k)));
        ch.results.put(Rec() << A(11, name(pts, k)) << X(1) << F(15, 5, height(pts, k)));
        ZEILEN(ch.report, 1);
    }
}

void list_free(Channels& ch, const PointClasses& cls, int IHOEH, const PointTable& pts)
{
    // reorder_free put the non-datum points in front, yet the datum group is listed first. With
    // IHOEH = 10 and NDAT = 3, datum points 8 .. 10 come first, then non-datum points 1 .. 7. With
    // NDAT = IHOEH only the datum group appears.
    const int nondatum = IHOEH - cls.NDAT;
    heading(ch, kDatum);
    list_heights(ch, pts, nondatum + 1, IHOEH);
    if (nondatum > 0) {
        heading(ch, kNonDatum);
        list_heights(ch, pts, 1, nondatum);
    }
}

void list_stochastic(Channels& ch, int NBEW, PointTable& pts, NormalEquations& ne)
{
    heading(ch, kStochastic);
    for (int k = 1; k <= NBEW; ++k) {
        const double sigma = pts.SIGMA[static_cast<std::size_t>(k)];
        // read_points rejects any SIGMA below kPointSigmaInput, so only accepted values are
        // divided here; a point whose SIGMA is half of SIGMA0 gets weight 4.
        const double w = Statistics::SIGMA0 / sigma;
        add_point_weight(ne, k, w * w);
        ch.report.put(Rec(blanks(10)) << A(11, name(pts, k)) << X(2) << F(15, 4, height(pts, k))
                                      << X(2) << F(10, 6, sigma));
        ch.results.put(Rec() << A(11, name(pts, k)) << X(1) << F(15, 5, height(pts, k)) << X(1)
                             << F(10, 5, sigma));
        pts.PBEW[static_cast<std::size_t>(k)] = w * w;
        ZEILEN(ch.report, 1);
    }
}

void list_connected(Channels& ch, const PointClasses& cls, int IHOEH, PointTable& pts,
                    NormalEquations& ne)
{
    // Groups follow reorder_connected. With NBEW = 2, NNEU = 5 and IHOEH = 10, the stochastic
    // points are 1 .. 2, the new points 3 .. 7 and the hierarchical points 8 .. 10.
    if (cls.NBEW > 0) list_stochastic(ch, cls.NBEW, pts, ne);
    if (cls.NNEU > 0) {
        heading(ch, kNew);
        list_heights(ch, pts, cls.NBEW + 1, cls.NBEW + cls.NNEU);
    }
    if (cls.NHIER > 0) {
        heading(ch, kHierarchical);
        list_heights(ch, pts, cls.NBEW + cls.NNEU + 1, IHOEH);
    }
}

}  // namespace

void list_points(Channels& ch, const RunState& rs, PointTable& pts, NormalEquations& ne)
{
    if (rs.net.cls.INETZ == 1) list_free(ch, rs.net.cls, rs.net.card.IHOEH, pts);
    else list_connected(ch, rs.net.cls, rs.net.card.IHOEH, pts, ne);
}

}  // namespace kamir
