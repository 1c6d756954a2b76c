/*
 * Reads the INIV levelling records from the control file one at a time. Each record is listed in
 * the report and the results file, and each used one is added to the normal equations before the
 * next is read. read_observation resolves both point names to positions and derives sigma and line
 * length from the fifth value. It also computes the misclosure against the approximate heights H0.
 * store packs the used observations into the Levelling arrays, while struck ones are only listed
 * and kept aside. heading must run before the loop, because the results-file section header and
 * the optional model block precede the observation lines.
 */
#include "input/levelling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/assembly.h"
#include "core/stop.h"
#include "core/thresholds.h"
#include "core/unknowns.h"
#include "input/levellingrecord.h"
#include "input/names.h"
#include "input/stopmessage.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// One record as read, with its derived values.
struct Observation {
    int nr = 0;
    std::string from, to;
    double dh = 0.0, sigma = 0.0, w = 0.0;
    // Stays -1 when the fifth value is the standard deviation itself rather than a length.
    double length = -1.0;  // km, -1 unknown
    // j belongs to the from-point and i to the to-point, matching the +1 at i and -1 at j in the
    // equation row.
    int j = 0, i = 0;  // positions of from-point and to-point
    bool struck = false;
};

void line5(Report& rep, std::string_view text) { rep.put(Rec(blanks(5)) << text); }

// Called only for IMODNIV 1. The coefficients go into their own results-file section and are
// repeated in the report.
void model_block(Channels& ch, const ParameterCard& c)
{
    ch.results.put("/ANSATZ TERR_DH");
    ch.results.put(Rec() << "A0 = " << F(8, 7, c.A0) << "A1 = " << F(8, 7, c.A1) << "A2 = "
                         << F(8, 7, c.A2) << "A3 = " << F(8, 7, c.A3));
    Report& rep = ch.report;
    const std::string dashes = " " + repeat('-', 54) + " ";
    line5(rep, dashes);
    line5(rep, " BERECHNUNG DER GENAUIGKEITEN DER DH(I) NACH DEM ANSATZ ");
    line5(rep, dashes);
    line5(rep, " SIGMA-DH (I)     = A0 + A1 * DSQRT(S(I))  +  A2 * S(I)  +  A3  * S(I)*S(I)");
    line5(rep, " S(I)             =  STRECKE IN (km) ");
    rep.put(Rec(blanks(5)) << " A0 (m)           = " << F(8, 7, c.A0));
    rep.put(Rec(blanks(5)) << " A1 (m/DSQRT(km)) = " << F(8, 7, c.A1));
    rep.empty();
    rep.put(Rec(blanks(5)) << " A2 (m/km       ) = " << F(8, 7, c.A2));
    rep.empty();
    rep.put(Rec(blanks(5)) << " A3 (m/km**2    ) = " << F(8, 7, c.A3));
    rep.empty();
}

void heading(Channels& ch, const ParameterCard& c)
{
    Report& rep = ch.report;
    KOPFZ(rep);
    const std::string stars = " " + repeat('*', 68);
    line5(rep, stars);
    line5(rep, " V E R Z E I C H N I S   D E R   N I V E L L I E R T E N  H O E H E N");
    line5(rep, stars);
    rep.empty();
    rep.empty();
    ch.results.empty();
    ch.results.put("/TERR_DH-PRIO");
    ch.results.put("; NR.B VON-PUNKT  NACH-PUNKT      DELTA-H    SIGMA     WIDERSPR.");
    if (c.IMODNIV == 1) model_block(ch, c);
    rep.put(" " + repeat('-', 76));
    rep.put(" NR.B   VON-PUNKT  NACH-PUNKT   DELTA-H-NIV   GENAUIGK.  WIDERSPR  Bemerkung");
    rep.put(" " + repeat('-', 75));
    rep.empty();
    count_lines(rep, 16);
}

// An infinite weight would make the normal equations meaningless.
[[noreturn]] void stop_zero_sigma(Channels& ch, const Observation& o, long line)
{
    // Writes the message to the report regardless of console mode, then stops the run with the
    // file and line of the record.
    write_stop_message(ch,
                       {" NIVELLEMENT-BEOBACHTUNG MIT SIGMA = 0, UNZULAESSIG !",
                        " BEOBACHTUNG NR." + fmt_i(5, o.nr) + "  VON " + o.from + "  NACH " + o.to,
                        record_origin(ch.control.path(), line), " >> PROGRAMM-ABBRUCH <<"},
                       StopScreen::Always);
    stop_run("Nivellement-Beobachtung Nr. " + std::to_string(o.nr) + " mit Standardabweichung 0 (" +
             record_place(ch.control.path(), line) + ")");
}

Observation read_observation(Channels& ch, const ParameterCard& c, const PointTable& pts)
{
    const LevellingRecord rec = read_levelling_record(ch.control);
    Observation o;
    o.nr = rec.nr;
    o.from = rec.from;
    o.to = rec.to;
    o.dh = rec.dh;
    // Sigma and length come from the same value. With IMODNIV 1 a fifth value of 2.5 is a 2.5 km
    // line whose sigma comes from the A0..A3 model.
    o.sigma = levelling_sigma(c, rec.fifth);
    o.length = levelling_length(c, rec.fifth);
    o.struck = rec.struck;
    // The record's place is spelt out only for a name that is not found.
    const auto position = [&](const std::string& name) {
        const int k = pts.index.find(name);
        // NAMSUC stops the run for an unknown name, so position only ever returns a positive
        // index. Struck records must also name known points.
        return k > 0 ? k : NAMSUC(name, pts.index, ch, record_place(ch.control.path(), rec.line));
    };
    o.j = position(o.from);
    o.i = position(o.to);
    const double hi = pts.H0[static_cast<std::size_t>(o.i)], hj = pts.H0[static_cast<std::size_t>(o.j)];
    // In planning (IFALL 1) the observed difference is replaced by the H0 difference, which makes
    // the misclosure zero. For example, hi 102.3 and hj 100.0 give dh 2.3 and w 0.
    if (c.IFALL == 1) o.dh = hi - hj;
    // Misclosure is observed minus approximate: dh 2.305 against an H0 difference of 2.300 gives w
    // = 0.005.
    o.w = o.dh - (hi - hj);
    // Struck records never get a weight, so only used ones must have a nonzero sigma. After
    // levelling_sigma, only a value within kLevellingZero of zero can reach this test.
    if (!o.struck && o.sigma <= kLevellingZero) stop_zero_sigma(ch, o, rec.line);
    return o;
}

// Report line (with the remark of a struck record) and results-file line
// (a comment line for a struck record).
void list_observation(Channels& ch, const Observation& o)
{
    Rec r(" ");
    r << I(4, o.nr) << X(2) << A(11, o.from) << X(1) << A(11, o.to) << X(1) << F(12, 5, o.dh) << X(3)
      << F(8, 5, o.sigma) << X(1) << F(9, 4, o.w);
    if (o.struck) r << "   >GESTRICHEN";
    ch.report.put(r);
    // A leading ';' turns a struck record into a comment line in the results file. The misclosure
    // there has five decimals instead of four.
    ch.results.put(Rec(o.struck ? ";" : "") << I(4, o.nr) << X(1) << A(11, o.from) << X(1) << A(11, o.to)
                                              << X(1) << F(12, 5, o.dh) << X(1) << F(8, 5, o.sigma) << X(1)
                                              << F(12, 5, o.w));
}

// Keeps the used observation at position k; returns its weight.
double store(Levelling& niv, int k, const Observation& o)
{
    const auto q = static_cast<std::size_t>(k);
    // The weight is (SIGMA0/sigma)^2. A sigma equal to SIGMA0 gives weight 1, and twice SIGMA0
    // gives 0.25.
    const double p = (Statistics::SIGMA0 / o.sigma) * (Statistics::SIGMA0 / o.sigma);
    niv.NRB[q] = o.nr;
    niv.VON[q] = o.from;
    niv.NACH[q] = o.to;
    niv.IVON[q] = o.j;
    niv.INACH[q] = o.i;
    niv.DH[q] = o.dh;
    niv.PNIV[q] = p;
    niv.LEN[q] = o.length;
    return p;
}

// Share p*a*a' and p*a*w of the row a = (+1 at i, -1 at j); points beyond
// NHUNB are fixed and have no column. A point levelled to itself has a
// zero row.
void add_to_normals(NormalEquations& ne, Statistics& st, int nhunb, const Observation& o, double p)
{
    add_line(ne, nhunb, o.i, o.j, p, o.w);
    // LTPL accumulates p*w*w over the used observations. For example, p = 4 and w = 0.005 add
    // 1e-4.
    st.LTPL += p * o.w * o.w;
}

void closing(Report& rep, int ndel, int used)
{
    need_lines(rep, 4);
    rep.empty();
    rep.empty();
    rep.put(Rec(blanks(5)) << I(3, ndel) << " GESTRICHENE NIVELLEMENTS-BEOBACHTUNGEN ");
    rep.put(Rec(blanks(5)) << I(3, used) << " NIVELLEMENTS-BEOBACHTUNGEN WERDEN VERWENDET");
    count_lines(rep, 4);
}

}  // namespace

// A length exists only with the model and a fifth value not below -kLevellingZero. Tiny negatives
// are clipped to 0. A fifth value of 3.0 gives 3.0 km, while -0.002 gives -1 and is read as a
// sigma.
double levelling_length(const ParameterCard& card, double fifth)
{
    // A length of -1e-17 km is none.
    return card.IMODNIV == 1 && fifth > -kLevellingZero ? std::max(fifth, 0.0) : -1.0;
}

double levelling_sigma(const ParameterCard& card, double fifth)
{
    double sigma = fifth;
    // With a length, sigma comes from the polynomial. For example, A0 0.001, A1 0.002, A2 = A3 = 0
    // and s = 4 km give 0.001 + 0.004 = 0.005 m.
    if (const double s = levelling_length(card, fifth); s >= 0.0)
        sigma = card.A0 + card.A1 * std::sqrt(s) + card.A2 * s + card.A3 * s * s;
    // A clearly negative sigma counts by its magnitude, so -0.002 becomes 0.002. Near-zero values
    // are passed on unchanged and rejected by read_observation.
    return sigma < -kLevellingZero ? std::fabs(sigma) : sigma;
}

void EINNIV(Channels& ch, RunState& rs, const PointTable& pts, Levelling& niv, NormalEquations& ne)
{
    const ParameterCard& c = rs.net.card;
    heading(ch, c);
    const int nhunb = rs.net.unk.heights;
    int ndel = 0;
    for (int record = 1; record <= c.INIV; ++record) {
        const Observation o = read_observation(ch, c, pts);
        list_observation(ch, o);
        if (o.struck) {
            ++ndel;
            // Struck records keep their number, names, difference, sigma and length for later
            // output, but take no part in the adjustment.
            niv.struck.push_back({o.nr, o.from, o.to, o.dh, o.sigma, o.length});
        } else {
            // Used observations are packed without gaps from position 1. If records 1, 2 (struck)
            // and 3 are read, records 1 and 3 land at positions 1 and 2.
            const int k = record - ndel;
            const double p = store(niv, k, o);
            add_to_normals(ne, rs.st, nhunb, o, p);
        }
        ZEILEN(ch.report, 1);
    }
    // The used count equals the highest position filled by store.
    rs.net.NNIV = c.INIV - ndel;
    closing(ch.report, ndel, rs.net.NNIV);
}

}  // namespace kamir
