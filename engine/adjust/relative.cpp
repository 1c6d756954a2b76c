#include "adjust/relative.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adjust/distributions.h"
#include "adjust/pointpairs.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// Denominator degrees of freedom that stand for infinity in this step.
constexpr int kInfinity = 700;

// What NZPAR leaves for this step: the non-centrality and the critical
// value of its second phase. A call that does not succeed leaves both as
// they were, so failed a-posteriori parameters fall back to the a-priori
// ones and failed a-priori parameters stay 0.
struct NzparStores {
    double lambda = 0.0;
    double F = 0.0;
};

void one_dimensional_test(double alpha, double beta, int f, NzparStores& st)
{
    // No finite shift is detected with certainty; the power series would
    // only reach 1 by rounding far out.
    if (!(beta < 1.0)) return;
    double lambda = st.lambda;
    NzparOut out;
    if (NZPAR(alpha, beta, 1, f, 1, f, 1.0, lambda, out) != NZPAR_OK) return;
    st.lambda = lambda;
    st.F = out.F2;
}

struct Labelled {
    const char* label;
    double value;
};

std::vector<Labelled> parameter_lines(const RelativeParameters& p)
{
    return {
        {"KRITISCHER WERT KONFIDENZINTERVALL A-PRIORI  = ", p.KKONPRI},
        {"KRITISCHER WERT KONFIDENZINTERVALL A-POST.   = ", p.KKONPOS},
        {"NICHTZENTRALITAETSPARAMETER LAMBDA A-PRIO.   = ", p.DSENPRI},
        {"NICHTZENTRALITAETSPARAMETER LAMBDA A-POST.   = ", p.DSENPOS},
    };
}

const char* const kAlphaLabel = "IRRTUMSWAHRSCHEINLICHKEIT ALPHA [%]          = ";
const char* const kBetaLabel = "AUFDECKWAHRSCHEINLICHKEIT  BETA [%]          = ";

std::string value_line(const char* label, double v) { return (Rec(label) << F(6, 1, v)).take(); }

void write_results_head(Results& res, const RunState& rs, const RelativeParameters& p)
{
    res.empty();
    res.put("/RELATIVE FEHLER-, KONFIDENZ- UND SENSITIVITAETSANGABEN");
    res.put(value_line(kAlphaLabel, 100.0 * rs.net.card.ALPHA));
    res.put(value_line(kBetaLabel, 100.0 * rs.net.card.BETA));
    for (const Labelled& l : parameter_lines(p)) res.put(value_line(l.label, l.value));
    res.put(Rec("ANZAHL                                       = ") << I(5, rs.net.card.IRELGEN));
    res.put("; NR(I)    VON(I)      NACH(I)  SIG_PRIO KONF_PRIO SENS_PRIO");
    res.put(";                               SIG_POST KONF_POST SENS_POST ");
}

// New page, the report head (the results-file head goes between its
// title and its parameters) and the head's fixed line count.
void write_head(Channels& ch, const RunState& rs, const RelativeParameters& p)
{
    Report& rep = ch.report;
    const std::string rule61(61, '-');
    const std::string rule60 = " " + std::string(60, '-');
    KOPFZ(rep);
    rep.empty();
    rep.put(rule61);
    rep.put(" RELATIVE GENAUIGKEITS-, KONFIDENZ- UND SENSITIVITAETSMASSE    ");
    rep.put(rule60);
    rep.empty();
    if (rs.IHTB == 1) write_results_head(ch.results, rs, p);
    rep.put(" *** STATISTISCHE PARAMETER - VORGABEN ");
    rep.put(" " + value_line(kAlphaLabel, 100.0 * rs.net.card.ALPHA));
    rep.put(" " + value_line(kBetaLabel, 100.0 * rs.net.card.BETA));
    rep.put(Rec(" REDUNDANZ FUER BERECHNUNG DER A-POST. WERTE  =  ") << I(5, rs.st.NRED));
    rep.empty();
    rep.put(" *** BERECHNETE STATISTISCHE PARAMETER");
    for (const Labelled& l : parameter_lines(p)) rep.put(" " + value_line(l.label, l.value));
    rep.empty();
    rep.empty();
    rep.put(rule61);
    rep.put(" *** ERGEBNISSE BZGL RELATIVER HOEHENUNTERSCHIEDE-ANGABEN [m]");
    rep.put(rule60);
    for (const char* head : {"LFD.NR        VON        NACH     GENAU-    KONFI-  SENSITI-",
                             "                                  IGKEIT    DENZ    TIVITAET",
                             "                                  A-PRIO    A-PRIO    A-PRIO",
                             "                                  A-POST    A-POST    A-POST"})
        rep.put(std::string(" ") + head);
    rep.put(rule60);
    count_lines(rep, 23);
}

Rec pair_start(int k, const PointPair& pair)
{
    return Rec() << I(5, k) << X(1) << pair.from << X(1) << pair.to << X(1);
}

void write_pair(Channels& ch, const RunState& rs, int k, const PointPair& pair, const PairFigures& f)
{
    const std::string prio = (pair_start(k, pair) << F(10, 6, f.sig_prio) << F(10, 6, f.konf_prio)
                                                  << F(10, 6, f.sens_prio))
                                 .take();
    const std::string post =
        (Rec() << X(30) << F(10, 6, f.sig_post) << F(10, 6, f.konf_post) << F(10, 6, f.sens_post)).take();
    if (rs.IHTB == 1) {
        ch.results.put(prio);
        ch.results.put(post);
    }
    ch.report.put(" " + prio);
    ch.report.put(" " + post);
    ZEILEN(ch.report, 2);
}

// A pair with a name that is not in the point table: one line says so
// (in the results file as a comment) and the pair is skipped.
void write_unknown_pair(Channels& ch, const RunState& rs, int k, const PointPair& pair, bool from_known,
                        bool to_known)
{
    std::string what;
    if (!from_known && !to_known)
        what = "PUNKTE " + pair.from + " UND " + pair.to;
    else
        what = "PUNKT " + (from_known ? pair.to : pair.from);
    const std::string line = (pair_start(k, pair) << what << " NICHT IM PUNKTVERZEICHNIS (ZEILE "
                                                  << std::to_string(pair.line) << ") - UEBERSPRUNGEN")
                                 .take();
    if (rs.IHTB == 1) ch.results.put(";" + line);
    ch.report.put(" " + line);
    ZEILEN(ch.report, 1);
}

// The control file ended before all announced pairs were read.
void write_shortfall(Channels& ch, const RunState& rs, int found)
{
    const std::string count = "NUR " + std::to_string(found) + " VON " + std::to_string(rs.net.card.IRELGEN) +
                              " PUNKTPAAREN GEFUNDEN";
    const std::string where = "DIE STEUERDATEI " + ch.control.path() + " ENDET NACH ZEILE " +
                              std::to_string(ch.control.line_number());
    if (rs.IHTB == 1) ch.results.put("; " + count + " (STEUERDATEI ENDET NACH ZEILE " +
                                     std::to_string(ch.control.line_number()) + ")");
    ch.report.put(" *** " + where);
    ch.report.put(" *** " + count);
    ZEILEN(ch.report, 2);
    if (ch.console_mode) {
        ch.con.say(" *** " + where);
        ch.con.say(" *** " + count);
    }
}

}  // namespace

RelativeParameters relative_parameters(double ALPHA, double BETA, int NRED)
{
    NzparStores st;
    RelativeParameters p;
    one_dimensional_test(ALPHA, BETA, kInfinity, st);
    p.KKONPRI = std::sqrt(st.F);
    p.DSENPRI = std::sqrt(st.lambda);
    one_dimensional_test(ALPHA, BETA, std::min(NRED, 500), st);
    p.KKONPOS = std::sqrt(st.F);
    p.DSENPOS = std::sqrt(st.lambda);
    return p;
}

double pair_cofactor(const Solution& sol, int a, int b, int NHUNB)
{
    auto q = [&](int i, int j) { return i <= NHUNB && j <= NHUNB ? sol.Q(i, j) : 0.0; };
    return q(b, b) + q(a, a) - 2.0 * q(a, b);
}

PairFigures pair_figures(double q, const RelativeParameters& p, double SIGPOST)
{
    constexpr double SIGMA0 = Statistics::SIGMA0;
    // Perfectly correlated heights give q = 0 up to rounding, which may
    // leave it a hair below zero.
    const double root = std::sqrt(std::max(q, 0.0));
    PairFigures f;
    f.sig_prio = SIGMA0 * root;
    f.konf_prio = root * p.KKONPRI * SIGMA0;
    f.sens_prio = root * p.DSENPRI * SIGMA0;
    f.sig_post = SIGPOST * root;
    f.konf_post = root * p.KKONPOS * SIGPOST;
    f.sens_post = root * p.DSENPOS * SIGPOST;
    return f;
}

void RELGEN(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol)
{
    ch.progress("... RELATIVE GENAUIGKEIT, KONFIDENZ-/SENSITIVTITAETSBEREICHE");

    const RelativeParameters p = relative_parameters(rs.net.card.ALPHA, rs.net.card.BETA, rs.st.NRED);
    write_head(ch, rs, p);

    const std::vector<PointPair> pairs = read_point_pairs(ch.control, rs.net.card.IRELGEN);
    int k = 0;
    for (const PointPair& pair : pairs) {
        ++k;
        // When a name occurs more than once, the last point of that name counts.
        const int a = pts.index.find_last(pair.from);
        const int b = pts.index.find_last(pair.to);
        if (a == 0 || b == 0) {
            write_unknown_pair(ch, rs, k, pair, a != 0, b != 0);
            continue;
        }
        const double q = pair_cofactor(sol, a, b, rs.net.unk.heights);
        write_pair(ch, rs, k, pair, pair_figures(q, p, rs.st.SIGPOST));
    }
    if (static_cast<int>(pairs.size()) < rs.net.card.IRELGEN) write_shortfall(ch, rs, static_cast<int>(pairs.size()));
}

}  // namespace kamir
