#include "adjust/globaltest.h"

#include <cmath>
#include <string>

#include "adjust/paramtests.h"
#include "adjust/residualsum.h"
#include "adjust/solution.h"
#include "adjust/testvalues.h"
#include "adjust/thresholds.h"
#include "io/fields.h"
#include "reports/globalparams.h"

namespace kamir {

using namespace io;

namespace {

const std::string kIndent(11, ' ');

void put_indented(Report& rep, const std::string& text) { rep.put(kIndent + text); }

// The value records after the new page; they show s0 and TG before a
// degenerate s0 is replaced.
void write_values(Report& rep, double OMEGA, double s0, double TG)
{
    KOPFZ(rep);
    const std::string rule(39, '=');
    put_indented(rep, rule);
    put_indented(rep, "SIGMA-A-POSTERIORI UND GLOBALTEST");
    put_indented(rep, rule);
    rep.put(Rec(kIndent) << "SIGMA A-PRIORI          = " << F(12, 5, Statistics::SIGMA0));
    rep.put(Rec(kIndent) << "FEHLERQUADRATSUMMME     = " << F(12, 10, OMEGA));
    rep.put(Rec(kIndent) << "SIGMA A-POSTERIORI      = " << F(12, 10, s0));
    rep.put(Rec(kIndent) << "GLOBALTEST, TESTGROESSE = " << F(12, 5, TG));
    rep.empty();
}

void write_degenerate_warning(Report& rep)
{
    put_indented(rep, "WARNUNG :  SIGMA-POST <<< SIGMA-PRIO. DIES IST BEI DER GEGEB.");
    put_indented(rep, "REDUNDANZ UNWAHRSCHEINLICH.( ->\"SOLL-BEOBACHTUNGEN\" VERWENDET?)");
    put_indented(rep, "DAHER WIRD AN DIESER STELLE SIGMA-POST = SIGMA-PRIO GESETZT ");
    put_indented(rep, "UND ES WIRD TROTZ UNTERSCHREITENS DES UNTEREN KRIT. WERTES DES");
    put_indented(rep, "GLOBALTESTS ANGENOMMEN : ");
}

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

void write_results(Results& res, bool planning, double s0, double TG, bool accepted)
{
    res.empty();
    res.put("/GLOBALTEST");
    res.put(Rec("SIGMA0     =") << F(12, 5, Statistics::SIGMA0));
    res.put(Rec("SIGMA-POST =") << F(12, 5, s0));
    if (planning)
        res.put("GLOBALTEST = 1.0 (NETZPLANUNG)");
    else
        res.put(Rec("GLOBALTEST =") << F(12, 2, TG) << (accepted ? " - ANGENOMMEN" : " -  VERWORFEN"));
}

}  // namespace

Statistics GLOTST(Channels& ch, const RunState& rs, PointTable& pts, const NormalEquations& ne, const Solution& sol,
                  double vtpv)
{
    constexpr double SIGMA0 = Statistics::SIGMA0;
    Statistics st = rs.st;
    const bool planning = rs.net.card.IFALL == 1;

    const GlobalCounts c = GLOPAR(ch.report, ch.results, rs);
    st.NRED = c.NRED;
    STATKG(ch.report, ch.results, rs.IHTB, c.NRED, st);

    // vTPv from the residuals. lTPl - x'n over the heights and integration
    // parameters (the datum multiplier has no share) is kept as a check
    // only: it is the small difference of two large sums.
    double xn = 0.0;
    for (int i = 1; i <= c.u - c.NDEF; ++i) xn += sol.x(i) * ne.NVEK[i];
    st.OMEGA_NORMALS = std::fabs(st.LTPL - xn);
    st.OMEGA = vtpv;

    double s0 = c.NRED > 0 ? std::sqrt(std::fabs(st.OMEGA / c.NRED)) : SIGMA0;
    // A planning run has no a-posteriori s0 of its own; every later step
    // reads the one settled here.
    if (planning) s0 = SIGMA0;
    const double TG = (1.0 / SIGMA0) * s0 * s0 * (1.0 / SIGMA0);
    write_values(ch.report, st.OMEGA, s0, TG);

    // Residuals that vanish although the network has redundancy: s0 = 0
    // would make every a-posteriori figure zero, so s0 keeps the a-priori
    // value and the test accepts.
    if (std::fabs(s0 / SIGMA0) < kNoResiduals) {
        s0 = SIGMA0;
        write_degenerate_warning(ch.report);
    }
    const bool accepted = TG <= st.FKRITG;
    if (!planning) write_decision(ch.report, accepted);
    st.SIGPOST = s0;
    st.TG = TG;
    st.TG_ACCEPTED = accepted;
    if (rs.IHTB == 1) write_results(ch.results, planning, s0, TG, accepted);

    if (rs.net.card.ISESS > 0 && rs.net.card.IANSATZ > 0) PARTST(ch, rs, st, sol);

    pts.HAUSG = pts.H0;
    for (int i = 1; i <= c.NHUNB; ++i) pts.HAUSG[i] += sol.x(i);
    return st;
}

void form_statistics(Channels& ch, RunState& rs, WorkArrays& w, const Solution& sol)
{
    rs.st = GLOTST(ch, rs, w.pts, w.ne, sol, weighted_residual_sum(rs, w.pts, w.niv, w.gps, sol));
    HGENAU(rs, sol);
}

}  // namespace kamir
