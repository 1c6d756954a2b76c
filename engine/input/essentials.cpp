/*
 * Writes the computation-case box and the block of essential parameters that open the report.
 * write_essentials prints the counts from the parameter card. When there are sessions it also
 * prints the session type and hands the approach code to write_model. write_model looks the code
 * up in the approach table, picks one of the four text families in kModels and adds the scale line
 * where the approach carries one. With zero sessions the block closes with a rule of '=' instead.
 */
#include "input/essentials.h"

#include <string>
#include <vector>

#include "core/approach.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// One line of the essentials block: ten blanks, then the text.
void line10(Report& rep, std::string_view text) { rep.put(Rec(blanks(10)) << text); }

// A rule is 64 copies of c after the usual ten blanks.
void rule(Report& rep, char c) { line10(rep, repeat(c, 64)); }

// Formula lines and parameter line of one polynomial family.
struct ModelText {
    std::vector<const char*> formula;
    const char* parameters;
    // When true, two empty records follow the closing '=' rule.
    bool two_empty_after;  // the families with A to E and more
};

const char* const kPlane = "INTEGRATIONS-ANSATZ    :  Hgps =  Hziel +  A*RE    +     B*HO ";
const char* const kQuadric = "                          +  C*(RE**2) + D*(HO*RE) + E*(HO**2) ";

// Indexed by the approach's family minus one: family 1 selects the first entry and family 4 the
// last. The plane and quadric lines are shared by the last two families.
const ModelText kModels[] = {
    {{"INTEGRATIONS-ANSATZ    :  DHgps = DHziel +  A*RE   +   B*HO     "},
     " INTEGRATIONS-PARAMETER:                      A und B", false},
    {{" INTEGRATIONS-ANSATZ   :  Hgps =  Hziel +                       ",
      "                             C*(RE**2) + D*(HO*RE) +  E*(HO**2) "},
     " INTEGRATIONS-PARAMETER:            C,    D    und      E ", false},
    {{kPlane, kQuadric}, "INTEGRATIONS-PARAMETER :     A,  B,  C,  D  und  E ", true},
    {{kPlane, kQuadric, "                          +      F*(RE**3) + G*(RE**2)*(HO)  ",
      "                          +      H*(RE)*(HO**2) + I*(HO**3)  "},
     "INTEGRATIONS-PARAMETER :   A,  B,  C,  D,  E,  F,  G,  H,  I", true},
};

// Codes 1..4 are the polynomial families; 11..41 add the scale term.
void write_model(Report& rep, int IANSATZ)
{
    // Code 0 writes only the session-combination title between two '=' rules, with no formula or
    // parameter lines.
    if (IANSATZ == 0) {
        rule(rep, '=');
        line10(rep, "SESSIONZUSAMMENSCHLUSS FUER GPS-HOEHENDIFFERENZEN");
        rule(rep, '=');
        return;
    }
    const Approach* a = approach(IANSATZ);
    // An unknown code writes nothing at all. read_card already stops the run for such a code when
    // sessions exist.
    if (!a) return;  // no such model
    const bool scale = a->with_scale;
    // The formula text depends on the family alone. The scale flag only adds the one line after
    // the parameter line and its empty record.
    const ModelText& m = kModels[a->family - 1];
    rule(rep, '=');
    for (const char* f : m.formula) line10(rep, f);
    rule(rep, '-');
    line10(rep, m.parameters);
    rep.empty();
    if (scale) line10(rep, "ZUS. MASZSTABS-TERM    :       + M * DHgps                      ");
    rule(rep, '=');
    // Only the two larger families, A to E and A to I, get the extra spacing.
    if (m.two_empty_after) {
        rep.empty();
        rep.empty();
    }
}

}  // namespace

// IFALL 2 prints the adjustment box and any other value the planning box. read_card leaves IFALL
// at 1 or 2 only.
void write_case_box(Report& rep, int IFALL)
{
    const std::string stars = blanks(16) + repeat('*', 41);
    rep.empty();
    rep.empty();
    rep.put(stars);
    rep.put(Rec(blanks(16)) << (IFALL == 2 ? "*    N E T Z A U S G L E I C H U N G    *"
                                           : "*        N E T Z P L A N U N G          *"));
    rep.put(stars);
    rep.empty();
    rep.empty();
}

void write_essentials(Report& rep, const ParameterCard& card)
{
    rule(rep, '=');
    line10(rep, "=          W E S E N T L I C H E      P A R A M E T E R        =");
    rule(rep, '=');
    rep.put(Rec(blanks(10)) << "ANZAHL DER HOEHEN ZUM ZIEL-/LANDESSYSTEM : " << I(3, card.IHOEH));
    rule(rep, '-');
    line10(rep, "ANZAHL DER NIVELLIERTEN HOEHEN- ");
    rep.put(Rec(blanks(10)) << "UNTERSCHIEDE IM ZIEL-/LANDESSYSTEM       : " << I(3, card.INIV));
    rule(rep, '-');
    rep.put(Rec(blanks(10)) << "ANZAHL DER GPS-SESSIONS                  : " << I(3, card.ISESS));
    // A negative ISESS takes neither branch, so the block then ends after the session count.
    if (card.ISESS > 0) {
        line10(rep, "TYP DER GPS-SESSIONS                     : HOEHEN-DIFFERENZEN");
        write_model(rep, card.IANSATZ);
    } else if (card.ISESS == 0) {
        rule(rep, '=');
    }
}

}  // namespace kamir
