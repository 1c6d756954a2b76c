/*
 * Reports the global test of a run. GLOTST first writes the global parameters (GLOPAR) and the
 * test characteristics (STATKG), then a page of its own with s0 a priori, the sum of squares, s0 a
 * posteriori and TG, then a warning when s0 vanished, the decision unless the run is network
 * planning, and, with IHTB 1, the "/GLOBALTEST" results section. Every value is read from the
 * GlobalTest record, and nothing is computed here.
 */
#include "reports/globaltestreport.h"

#include <string>

#include "io/fields.h"
#include "reports/globalparams.h"
#include "reports/testcharacteristics.h"

namespace kamir {

using namespace io;

namespace {

// Eleven blanks that indent every line of the block.
const std::string kIndent(11, ' ');

void put_indented(Report& rep, const std::string& text) { rep.put(kIndent + text); }

// The value records after the new page; they show s0 and TG before a
// vanished s0 is replaced.
void write_values(Report& rep, const GlobalTest& g)
{
    KOPFZ(rep);
    const std::string rule(39, '=');
    put_indented(rep, rule);
    put_indented(rep, "SIGMA-A-POSTERIORI UND GLOBALTEST");
    put_indented(rep, rule);
    rep.put(Rec(kIndent) << "SIGMA A-PRIORI          = " << F(12, 5, Statistics::SIGMA0));
    rep.put(Rec(kIndent) << "FEHLERQUADRATSUMMME     = " << F(12, 10, g.vtpv));
    rep.put(Rec(kIndent) << "SIGMA A-POSTERIORI      = " << F(12, 10, g.s0_estimate));
    // TG is printed here even in a planning run; only the decision and the results record treat
    // planning separately.
    rep.put(Rec(kIndent) << "GLOBALTEST, TESTGROESSE = " << F(12, 5, g.TG));
    rep.empty();
}

void write_vanished_warning(Report& rep)
{
    put_indented(rep, "WARNUNG :  SIGMA-POST <<< SIGMA-PRIO. DIES IST BEI DER GEGEB.");
    put_indented(rep, "REDUNDANZ UNWAHRSCHEINLICH.( ->\"SOLL-BEOBACHTUNGEN\" VERWENDET?)");
    put_indented(rep, "DAHER WIRD AN DIESER STELLE SIGMA-POST = SIGMA-PRIO GESETZT ");
    put_indented(rep, "UND ES WIRD TROTZ UNTERSCHREITENS DES UNTEREN KRIT. WERTES DES");
    put_indented(rep, "GLOBALTESTS ANGENOMMEN : ");
}

// An accepted model gets a single line. A rejected one adds hints: look at the single tests TPRIO
// and TPOST, or else suspect the integration model.
void write_decision(Report& rep, bool accepted)
{
    rep.empty();
    if (accepted) {
        put_indented(rep, ">> MATH. MODELL WIRD AKZEPTIERT << ");
        return;
    }
    put_indented(rep, ">> MATH. MODELL WIRD VERWORFEN  << ");
    put_indented(rep, ">> ? BEOBACHTUNGSFEHLER ? ");
    put_indented(rep, "     => ERGEBNISSE DER EINZELTESTS \"TPRIO\" UND \"TPOST\" ");
    put_indented(rep, "        BETRACHTEN / INSBESONDERE \"TPOST\" ; ");
    put_indented(rep, ">> ? ANSONSTEN  ? => INTEGRATIONSMODELL UNZUREICHEND ?  <<");
}

void write_results(Results& res, const GlobalTest& g)
{
    res.empty();
    res.put("/GLOBALTEST");
    res.put(Rec("SIGMA0     =") << F(12, 5, Statistics::SIGMA0));
    // This takes g.s0, the value after any replacement, whereas the report prints g.s0_estimate.
    res.put(Rec("SIGMA-POST =") << F(12, 5, g.s0));
    // A planning run gets a fixed text instead of TG and a verdict. Otherwise TG is printed with 2
    // decimals, followed by the accepted or rejected marker.
    if (g.planning)
        res.put("GLOBALTEST = 1.0 (NETZPLANUNG)");
    else
        res.put(Rec("GLOBALTEST =") << F(12, 2, g.TG) << (g.accepted ? " - ANGENOMMEN" : " -  VERWORFEN"));
}

}  // namespace

// The order matters: GLOPAR and STATKG write their blocks before write_values opens the new page
// with KOPFZ.
void GLOTST(Channels& ch, const RunState& rs, const GlobalTest& g)
{
    GLOPAR(ch.report, ch.results, rs, g.counts);
    STATKG(ch.report, ch.results, rs.IHTB, g.tests);
    write_values(ch.report, g);
    if (g.vanished) write_vanished_warning(ch.report);
    // No decision is printed in planning, because there are no observations to test.
    if (!g.planning) write_decision(ch.report, g.accepted);
    if (rs.IHTB == 1) write_results(ch.results, g);
}

}  // namespace kamir
