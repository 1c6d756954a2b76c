/*
 * RELGEN writes the relative accuracy, confidence and sensitivity figures of point pairs to the
 * report and, when IHTB is 1, to the results file. write_head starts the block and slips the
 * results-file head in between the report's title and its parameters. Each entry of acc.pairs then
 * gets a numbered a-priori line and a-posteriori line, or one notice line when a name is unknown.
 * If fewer pairs were read than IRELGEN announces, a shortfall notice follows, also on the console
 * in console mode. Report lines carry one leading blank that the results lines lack.
 */
#include "reports/relativeaccuracy.h"

#include <string>
#include <vector>

#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

struct Labelled {
    const char* label;
    double value;
};

// Both outputs take labels and values from this one list, so they show the same four parameters in
// the same order.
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

// Each value is F6.1; ALPHA 0.05 times 100 prints as "   5.0".
std::string value_line(const char* label, double v) { return (Rec(label) << F(6, 1, v)).take(); }

void write_results_head(Results& res, const RunState& rs, const RelativeParameters& p)
{
    res.empty();
    res.put("/RELATIVE FEHLER-, KONFIDENZ- UND SENSITIVITAETSANGABEN");
    res.put(value_line(kAlphaLabel, 100.0 * rs.net.card.ALPHA));
    res.put(value_line(kBetaLabel, 100.0 * rs.net.card.BETA));
    for (const Labelled& l : parameter_lines(p)) res.put(value_line(l.label, l.value));
    // This is the announced count IRELGEN, not the number of pairs found.
    res.put(Rec("ANZAHL                                       = ") << I(5, rs.net.card.IRELGEN));
    // The column heads go in as ";" comment records.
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
    // The redundancy NRED appears only in the report head.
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
    // The a-priori line is the pair start followed by three F10.6 figures.
    const std::string prio = (pair_start(k, pair) << F(10, 6, f.sig_prio) << F(10, 6, f.konf_prio)
                                                  << F(10, 6, f.sens_prio))
                                 .take();
    // The a-posteriori line puts 30 blanks where the number and names stand, then its three F10.6
    // figures.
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
    // When only one name is missing, it is the unknown one that is named: with from_known true,
    // the message gives pair.to.
    if (!from_known && !to_known)
        what = "PUNKTE " + pair.from + " UND " + pair.to;
    else
        what = "PUNKT " + (from_known ? pair.to : pair.from);
    const std::string line = (pair_start(k, pair) << what << " NICHT IM PUNKTVERZEICHNIS (ZEILE "
                                                  << std::to_string(pair.line) << ") - UEBERSPRUNGEN")
                                 .take();
    // The ";" prefix makes the notice a comment record in the results file.
    if (rs.IHTB == 1) ch.results.put(";" + line);
    ch.report.put(" " + line);
    ZEILEN(ch.report, 1);
}

// The control file ended before all announced pairs were read.
void write_shortfall(Channels& ch, const RunState& rs, int found)
{
    // Finding 3 of 5 announced pairs gives "NUR 3 VON 5 PUNKTPAAREN GEFUNDEN".
    const std::string count = "NUR " + std::to_string(found) + " VON " + std::to_string(rs.net.card.IRELGEN) +
                              " PUNKTPAAREN GEFUNDEN";
    // The path and the control file's current line number at the time of writing.
    const std::string where = "DIE STEUERDATEI " + ch.control.path() + " ENDET NACH ZEILE " +
                              std::to_string(ch.control.line_number());
    // The results file gets only the count, with the line number in brackets, as one comment
    // record.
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

void RELGEN(Channels& ch, const RunState& rs, const RelativeAccuracy& acc)
{
    write_head(ch, rs, acc.params);
    int k = 0;
    // k counts every entry, skipped ones included, so each number matches the pair's position in
    // acc.pairs.
    for (const PairAccuracy& p : acc.pairs) {
        ++k;
        if (p.known())
            write_pair(ch, rs, k, p.pair, p.figures);
        else
            write_unknown_pair(ch, rs, k, p.pair, p.from_known, p.to_known);
    }
    // found counts known and unknown pairs alike; only a shortfall is reported, never a surplus.
    const int found = static_cast<int>(acc.pairs.size());
    if (found < rs.net.card.IRELGEN) write_shortfall(ch, rs, found);
}

}  // namespace kamir
