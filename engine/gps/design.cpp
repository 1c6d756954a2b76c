#include "gps/design.h"

#include <cmath>
#include <string>

#include "adjust/approach.h"
#include "adjust/toolkit.h"
#include "adjust/unknowns.h"
#include "gps/misclosures.h"
#include "gps/sessionblock.h"
#include "input/levelling.h"
#include "input/names.h"

namespace kamir {

namespace {

// Polynomial terms of degree 1, 2 and 3 at (re, ho).
std::array<double, 9> terms(double re, double ho)
{
    return {re, ho, re * re, re * ho, ho * ho, re * re * re, re * re * ho, re * ho * ho, ho * ho * ho};
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

std::array<double, 10> integration_terms(int IANSATZ, double re, double ho, double re0, double ho0,
                                         double dh_gps)
{
    std::array<double, 10> a{};
    const Approach* r = approach(IANSATZ);
    if (!r) return a;
    const std::array<double, 9> t = terms(re, ho), t0 = terms(re0, ho0);
    for (int c = 0; c < r->terms; ++c) a[at(c)] = t[at(r->first_term + c)] - t0[at(r->first_term + c)];
    if (r->with_scale) a[at(r->terms)] = dh_gps;
    return a;
}

void gps_design_row(MatView A, int k, int IANSATZ, int NHUNB, const PointTable& pts, int ik, int iref,
                    double dh_gps)
{
    const int npar = NPARAM(IANSATZ);
    for (int c = 1; c <= NHUNB + npar; ++c) A(k, c) = 0.0;
    const std::array<double, 10> a =
        integration_terms(IANSATZ, pts.RE[at(ik)], pts.HO[at(ik)], pts.RE[at(iref)], pts.HO[at(iref)], dh_gps);
    for (int c = 1; c <= npar; ++c) A(k, NHUNB + c) = a[at(c - 1)];
    if (ik == iref) return;
    if (iref <= NHUNB) A(k, iref) = -1.0;
    if (ik <= NHUNB) A(k, ik) = 1.0;
}

int session_point(Channels& ch, const PointTable& pts, Sessions& gps, int s, int j,
                  const std::vector<long>& lines)
{
    std::string where = "GPS-Session " + std::to_string(s);
    if (at(j) <= lines.size())
        where += ", Datei " + ch.control.path() + ", Zeile " + std::to_string(lines[at(j - 1)]);
    return NAMSUC(gps.name(s, j), pts.index, ch, where);
}

void GPSAMA(Channels& ch, const RunState& rs, int s, int ISTOCH, const PointTable& pts, Sessions& gps,
            SessionWork& ses, const std::vector<long>& lines)
{
    const int n = gps.IANZ[at(s)];
    NULLV(ses.WVEK, ses.ASES.rows());
    NULLM(ses.ASES.view(), ses.ASES.rows(), ses.ASES.cols());
    const int iref = session_point(ch, pts, gps, s, n, lines);
    misclosure_heading(ch.report);
    const int nhunb = rs.net.unk.heights;
    const MatView Q = ses.PL.view();
    for (int k = 1; k <= n - 1; ++k) {
        const int ik = session_point(ch, pts, gps, s, k, lines);
        if (rs.net.card.IFALL == 1) {
            gps.height(s, k) = pts.H0[at(ik)];
            gps.height(s, n) = pts.H0[at(iref)];
        }
        MisclosureRow row{gps.name(s, n), gps.name(s, k), gps.height(s, k) - gps.height(s, n),
                          ISTOCH == kEqualSigma ? gps.SIGSES[at(s)] : Statistics::SIGMA0 * std::sqrt(Q(k, k)),
                          pts.H0[at(ik)] - pts.H0[at(iref)], 0.0};
        row.w = row.dh_gps - row.dh_0;
        ses.WVEK[at(k)] = row.w;
        gps_design_row(ses.ASES.view(), k, rs.net.card.IANSATZ, nhunb, pts, ik, iref, row.dh_gps);
        misclosure_row(ch.report, row);
    }
}

void rebuild_design_rows(Channels& ch, const RunState& rs, int s, const PointTable& pts, Sessions& gps,
                         MatView ASES)
{
    const int n = gps.IANZ[at(s)];
    const int iref = session_point(ch, pts, gps, s, n);
    const int nhunb = rs.net.unk.heights;
    for (int k = 1; k <= n - 1; ++k) {
        const int ik = session_point(ch, pts, gps, s, k);
        gps_design_row(ASES, k, rs.net.card.IANSATZ, nhunb, pts, ik, iref, gps.height(s, k) - gps.height(s, n));
    }
}

}  // namespace kamir
