/*
 * Processes the GPS session blocks of the control file one after another, reusing the same
 * SessionWork and NormalEquations for each session. Within a session the work matrix ses.PL goes
 * through a fixed order. It is zeroed, then filled by the stochastic model and the point records,
 * then checked. It is then inverted in place into the weight matrix, used by SESSNG, and finally
 * copied into the session's own record. Any step that needs cofactors must therefore run before
 * weight_matrix, and keep_weights must run after it.
 */
#include "gps/sessions.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "adjust/sessionshare.h"
#include "adjust/toolkit.h"
#include "gps/design.h"
#include "gps/sessionblock.h"
#include "gps/sessionpage.h"
#include "gps/sessionpoints.h"
#include "gps/covariancecheck.h"
#include "gps/sessionstop.h"
#include "gps/stochastic.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Console lines, results-file section and the report page of session s.
void announce(Channels& ch, const RunState& rs, int s)
{
    session_progress(ch, s);
    ch.results.empty();
    ch.results.put("/GPSREL1D-PRIO");
    ch.results.put(Rec("INTEGRATIONSANSATZ = ") << I(5, rs.net.card.IANSATZ));
    ch.results.put(Rec("SESSION-NR.        = ") << I(5, s));
    ch.results.put("; GNSS-PKT(I)     H-GNSS(I)   SIGMA(I)");
    session_page(ch.report, s);
}

// The last retained point n becomes the reference: Q refers to it.
void new_reference(Report& rep, const GpsSession& g, SessionWork& ses)
{
    const int n = g.size();
    const MatView Q = ses.PL.view();
    ZEILEN(rep, 6);
    rep.put(Rec(" NEUER REFERENZPUNKT : ") << A(11, g.reference().name) << F(9, 4, g.reference().h)
                                           << F(9, 4, Statistics::SIGMA0 * std::sqrt(Q(n, n))));
    rep.put(" DATUMS-TRANSFORMATION AUF DIESEN PUNKT  ==>  0.0000 ");
    rep.put(" " + repeat('-', 54));
    // DIFKOV, with the two work matrices, rewrites Q relative to point n. Q is then no longer
    // diagonal, so weight_matrix later inverts it in full, because refstruck is passed to it as
    // `full`.
    DIFKOV(n, Q, ses.WORK1.view(), ses.WORK2.view());
}

// GPS points without planimetric coordinates are reported; the run goes on.
void coordinate_check(Report& rep, const RunState& rs, const CoordinateList& koo, const GpsSession& g)
{
    for (const SessionPoint& p : g.points) {
        bool found = false;
        // Linear search over list entries 1 to NKOO that stops at the first equal name; a point
        // without an entry is only reported.
        for (int e = 1; e <= rs.net.area.NKOO && !found; ++e) found = koo.name[at(e)] == p.name;
        if (found) continue;
        rep.put(" FOLGENDER GPS-PUNKT IST NICHT IM LAGEKOORDINATENVERZEICHNIS:");
        rep.put(" " + p.name);
    }
}

void mean_accuracy(Report& rep, double SIGSES)
{
    ZEILEN(rep, 2);
    rep.empty();
    rep.put(Rec(" DURCHSCHN.-GENAUIGKEIT D. HOEHENDIFFERENZEN : ") << F(10, 6, SIGSES) << " (m)");
}

// The session keeps its weight matrix for the results.
void keep_weights(GpsSession& g, MatView P)
{
    const int m = g.ndh();
    if (m > g.P.rows()) throw std::out_of_range("GPSSES: Gewichtsspeicher zu klein");
    for (int q = 1; q <= m; ++q)
        for (int p = 1; p <= m; ++p) g.P(p, q) = P(p, q);
}

void one_session(Channels& ch, RunState& rs, const PointTable& pts, const CoordinateList& koo, GpsSession& g,
                 SessionWork& ses, NormalEquations& ne, int s)
{
    announce(ch, rs, s);
    const MatView Q = ses.PL.view();
    // Clears the whole work matrix, because models 1 and 2 write only diagonal entries and their
    // off-diagonals must start at zero for the diagonal inversion and SESSNG.
    NULLM(Q, Q.rows, Q.cols);
    SessionBlock b = read_session_header(ch.control, s);
    g.FAKLOK = b.FAKLOK;
    g.SIGSES = b.SIGSES;
    // Stops the run on a bad header, so later steps may assume 2 <= IANZ <= NB, a known model and,
    // for model 1, a usable sigma.
    check_session_header(ch, b, rs.cap.NB);
    read_file_name_line(ch.control, b);
    list_session_counts(ch.report, b, rs.net.card.GLOBFAK);
    stochastic_model(ch, rs.control_name, rs.net.card.GLOBFAK, b, Q);
    points_heading(ch, b);
    const RetainedPoints kept = read_session_points(ch, b, g, Q);

    // Retained points are IANZ minus the struck ones, and each non-reference point gives one
    // difference: IANZ 5 with one struck gives n 4 and ndh 3.
    const int n = b.IANZ - kept.struck;
    if (n < 2) stop_too_few_points(ch, b, n);
    const int ndh = n - 1;
    rs.st.NGPSDH += ndh;
    // Models 0 and 2 replace the header SIGSES by sqrt(S / ndh) over the retained points, e.g. S
    // 0.0003 and ndh 3 give 0.01.
    if (b.ISTOCH != kEqualSigma) g.SIGSES = std::sqrt(kept.S / ndh);
    if (kept.refstruck) new_reference(ch.report, g, ses);
    if (rs.net.card.IANSATZ != 0) coordinate_check(ch.report, rs, koo, g);

    ch.progress("        Aufstellung der Designmatrix A ");
    GPSAMA(ch, rs, s, b.ISTOCH, pts, g, ses, kept.lines);
    if (!kept.refstruck) mean_accuracy(ch.report, g.SIGSES);

    // The covariance check must see cofactors, so it runs before weight_matrix overwrites Q with
    // P.
    if (b.ISTOCH == kFullMatrix) check_covariance(ch, b, g, Q, ndh, kept.records);
    weight_matrix(ch, b, kept.refstruck, Q, ndh, ses.INVIDX);
    ch.progress("        Berechnung des Session-Normalgleichungsanteils");
    SESSNG(g.A.view(), g.cols, Q, ses.WVEK, ne.NBLOCK.view(), ne.NSVEK, ne, rs.st.LTPL);
    keep_weights(g, Q);
}

}  // namespace

void GPSSES(Channels& ch, RunState& rs, const PointTable& pts, const CoordinateList& koo, Sessions& gps,
            SessionWork& ses, NormalEquations& ne)
{
    ch.progress("... ABARBEITEN DER RELATIVEN GPS-SESSIONS ");
    for (int s = 1; s <= rs.net.card.ISESS; ++s) one_session(ch, rs, pts, koo, gps.session(s), ses, ne, s);
}

}  // namespace kamir
