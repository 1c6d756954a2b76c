/*
 * Writes the global counts of an adjustment in two forms from the same values. GLOPAR starts with
 * KOPFZ and a framed title, then, only when IHTB is 1, writes the results-file section
 * "/BEOBACHTUNGEN UND UNBEKANNTE", and always writes the report block in four headed groups. The
 * point-class counts and the levelling count come from rs.net, the GNSS count from rs.st, and the
 * new points, parameters, defect and redundancy from c. Nothing is computed here; the order of the
 * table and of the calls fixes the order of the records.
 */
#include "reports/globalparams.h"

#include <string>

#include "adjust/toolkit.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// Each entry becomes one results record: the label, then its value right-aligned in 5 characters.
// The table's order is the record order in the file.
void write_results(Results& res, const RunState& rs, const GlobalCounts& c)
{
    const struct {
        const char* label;
        int value;
    } lines[] = {
        {"STOCH. ANSCHLUSSPUNKTE     = ", rs.net.cls.NPSEUD},
        {"HIER.  ANSCHLUSSPUNKTE     = ", rs.net.cls.NHIER},
        {"NEUPUNKTE                  = ", c.NHUNB},
        {"TERR. HOEHENUNTERSCHIEDE   = ", rs.net.NNIV},
        {"GNSS HOEHENUNTERSCHIEDE    = ", rs.st.NGPSDH},
        {"GNSS INTEGRATIONSPARAMETER = ", c.npar},
        {"DEFEKT DES HOEHENNETZES    = ", c.NDEF},
        {"REDUNDANZ DES HOEHENNETZES = ", c.NRED},
    };
    // The empty record separates this section from the one before it in the results file.
    res.empty();
    res.put("/BEOBACHTUNGEN UND UNBEKANNTE");
    for (const auto& l : lines) res.put(Rec(l.label) << I(5, l.value));
}

// A heading framed by two rules of 52 minus signs.
void heading(Report& rep, const char* text)
{
    const std::string rule = " " + repeat('-', 52);
    rep.put(rule);
    rep.put(std::string(" ") + text);
    rep.put(rule);
}

// One report record per count: a blank, the label, then the value right-aligned in 3 characters.
void count(Report& rep, const char* label, int value)
{
    rep.put(Rec(" ") << label << I(3, value));
}

// Shows the same eight values as the results section, but regrouped under spaced headings:
// observations, fixed heights, unknowns with defect, and redundancy.
void write_report(Report& rep, const RunState& rs, const GlobalCounts& c)
{
    heading(rep, "B E O B A C H T U N G E N                 ");
    count(rep, "ANZAHL DER STOCHASTISCHEN ANSCHLUSSPUNKTE      : ", rs.net.cls.NPSEUD);
    count(rep, "ANZAHL DER NIVELLIERTEN HOEHENUNTERSCHIEDE     : ", rs.net.NNIV);
    count(rep, "ANZAHL ALLER RELATIVEN GPS-BEOBACHTUNGEN       : ", rs.st.NGPSDH);
    heading(rep, "F E S T E   H O E H E N                   ");
    count(rep, "ANZAHL DER HIERARCHISCHEN ANSCHLUSSPUNKTE      : ", rs.net.cls.NHIER);
    heading(rep, "U N B E K A N N T E ,  D E F E K T  ");
    count(rep, "ANZAHL DER UNBEKANNTEN HOEHEN IM LANDESSYSTEM  : ", c.NHUNB);
    count(rep, "ANZAHL DER ZUSATZPARAMETER DER GPS-INTEGARTION : ", c.npar);
    count(rep, "DEFEKT DES HOEHENETZES                         : ", c.NDEF);
    heading(rep, "R E D U N D A N Z        ");
    count(rep, "REDUNDANZ NRED DES AUSGLEICHUNGSPROBLEMS       : ", c.NRED);
}

}  // namespace

void GLOPAR(Report& rep, Results& res, const RunState& rs, const GlobalCounts& c)
{
    KOPFZ(rep);
    const std::string rule = " " + repeat('=', 44);
    rep.put(rule);
    rep.put(" GLOBALE PARAMETER DER ERFOLGTEN AUSGLEICHUNG");
    rep.put(rule);
    // The results section comes before the report block, so both files get the counts from one
    // call.
    if (rs.IHTB == 1) write_results(res, rs, c);
    write_report(rep, rs, c);
}

}  // namespace kamir
