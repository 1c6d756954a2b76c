#include "adjust/paramtests.h"

#include <cmath>
#include <string>

#include "adjust/approach.h"
#include "adjust/solution.h"
#include "adjust/thresholds.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// Blanks before the value and between value and tests, by the unit
// column of the parameter; the approaches differ in two places, which
// the archived reports show.
struct Placement {
    int before = 0, after = 0;
};

enum class Unit { Scale, Linear, Quadratic, Cubic };

Placement placement(int family, Unit unit)
{
    switch (unit) {
    case Unit::Scale: return {9, family == 3 ? 31 : 33};
    case Unit::Linear: return {19, family == 1 ? 22 : 23};
    case Unit::Quadratic: return {29, 13};
    case Unit::Cubic: return {40, 2};
    }
    return {};
}

Unit unit_of(char letter)
{
    if (letter == 'M') return Unit::Scale;
    if (letter <= 'B') return Unit::Linear;
    if (letter <= 'E') return Unit::Quadratic;
    return Unit::Cubic;
}

struct Parameter {
    char letter = ' ';
    double x = 0.0, s = 0.0, PAPRIO = 0.0, PAPOST = 0.0;
};

Parameter parameter(const Statistics& st, const Solution& sol, char letter, int j)
{
    constexpr double SIGMA0 = Statistics::SIGMA0;
    const double s0post = st.SIGPOST;
    Parameter p;
    p.letter = letter;
    p.x = sol.x(j);
    const double rq = std::sqrt(sol.Q(j, j));
    p.s = SIGMA0 * rq;
    p.PAPRIO = std::fabs(p.x) / (SIGMA0 * rq);
    p.PAPOST = s0post > kNoSigmaPost ? std::fabs(p.x) / (s0post * rq) : 0.0;
    return p;
}

std::string label(char letter, bool value_row)
{
    return value_row ? std::string(1, letter) + " = " : std::string("s") + letter + "= ";
}

void write_head(Channels& ch, const RunState& rs, const Statistics& st)
{
    Report& rep = ch.report;
    const std::string rule = " " + repeat('-', 59) + repeat('-', 16);
    rep.empty();
    rep.empty();
    rep.put(" " + repeat('=', 52));
    if (rs.IHTB == 1) {
        ch.results.empty();
        ch.results.put("/INTEGRATIONSPARAMETER UND SIGNIFIKANZTESTS");
        ch.results.put(Rec("KRIT.WERT \"PAPRIO\" = ") << F(6, 1, st.KPAPRIO));
        ch.results.put(Rec("KRIT.WERT \"PAPOST\" = ") << F(6, 1, st.KPAPOST));
        ch.results.put("; BEZ.  WERT   T_PRIO  T_POST");
    }
    rep.put(" BERECHNETE INTEGRATIONSPARAMETER UND SIGNIFIKANZTESTS");
    rep.put(" " + repeat('=', 52));
    rep.put(" KRITISCHE WERTE DER SIGNIFIKANZ-TESTS (Alfa = 5%) ");
    rep.put(Rec(" A-PRIORI TEST \"PAPRIO\" ") << F(6, 1, st.KPAPRIO));
    rep.put(Rec(" A-POST.  TEST \"PAPOST\" ") << F(6, 1, st.KPAPOST));
    rep.put(rule);
    rep.put(std::string(" PARAMETER -  |   WERT  |  WERT   |  WERT    |") + "  WERT    | PAPRIO PAPOST");
    rep.put(rule);
    rep.put(std::string(" BEZEICHNUNG  |   (-)   | (m/km)  |(m/km**2) |(m/km**3) | ") + "  (-)    (-)  ");
    rep.put(rule);
}

// One parameter: the value with its tests (adjustment) or its standard
// deviation (planning), in the report and the results file.
void write_row(Channels& ch, const RunState& rs, const Approach& a, const Parameter& p, bool value_row)
{
    const Placement at = placement(a.family, unit_of(p.letter));
    const std::string lab = label(p.letter, value_row);
    Rec line(" " + lab);
    line << X(at.before) << F(9, 5, value_row ? p.x : p.s);
    // The linear standard deviations of approaches 1 and 11 stand one
    // column further right in the results file.
    const bool wide = !value_row && unit_of(p.letter) == Unit::Linear && a.family == 1;
    Rec rec(lab);
    rec << X(wide ? 20 : 1) << F(9, 5, value_row ? p.x : p.s);
    if (value_row) {
        line << X(at.after) << F(7, 1, p.PAPRIO) << F(7, 1, p.PAPOST);
        rec << X(1) << F(7, 1, p.PAPRIO) << F(7, 1, p.PAPOST);
    }
    ch.report.put(line);
    if (rs.IHTB == 1) ch.results.put(rec);
}

}  // namespace

void PARTST(Channels& ch, const RunState& rs, const Statistics& st, const Solution& sol)
{
    const int IANSATZ = rs.net.card.IANSATZ;
    if (rs.net.card.ISESS <= 0 || IANSATZ <= 0) return;
    write_head(ch, rs, st);
    // A code outside the table of approaches has no parameters: the head
    // stands alone.
    const Approach* a = approach(IANSATZ);
    if (!a || a->params() == 0) return;
    const std::string_view letters = a->letters;
    const int NHUNB = rs.net.unk.heights;
    const bool value_rows = rs.net.card.IFALL == 2;
    const int npar = a->params();
    // Printed order: M first, then the letters.
    if (a->with_scale) write_row(ch, rs, *a, parameter(st, sol, 'M', NHUNB + npar), value_rows);
    for (int k = 1; k <= npar; ++k) {
        const char letter = letters[static_cast<std::size_t>(k - 1)];
        if (letter != 'M') write_row(ch, rs, *a, parameter(st, sol, letter, NHUNB + k), value_rows);
    }
}

}  // namespace kamir
