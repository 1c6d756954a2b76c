/*
 * Computes the reference-point test of a GPS session and writes its report block. reference_test
 * sums Pv, P and W over all NDH x NDH entries, which is the common-error hypothesis with e all
 * ones. It decides whether S_W stands out from rounding and only then fills either the planning or
 * the adjustment figures. REFTST later prints the RefTest it returns as one of three blocks: not
 * controlled, planning or adjustment. The report helpers indent every line by ten blanks and pass
 * the number of records written to count_lines.
 */
#include "gps/refpoint.h"

#include <cmath>

#include "core/thresholds.h"
#include "io/cp437.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// A weight share that rounding pushed below zero counts as 0.
double nonnegative(double x) { return x > 0.0 ? x : 0.0; }

void adjustment(RefTest& t, const TestGlobals& g, int ITEST)
{
    // With s0post not above kNoSigmaPost, every test size stays 0, and rejected_by_rule below
    // still runs on these zeros.
    if (g.s0post > kNoSigmaPost) {
        const double av = std::fabs(t.Sv);
        const double rw = std::sqrt(t.Sw);
        t.TPRIO = av / (g.s0 * rw);
        // f > 1 forms the full set; f == 1 forms only TPOST with s0post; a smaller f leaves TPOST
        // at 0.
        if (g.f > 1) {
            // Standard deviation without the hypothesis; its variance is
            // not negative in exact arithmetic.
            const double s2 = (g.f * g.s0post * g.s0post - t.Sv * t.Sv / t.Sw) / (g.f - 1);
            // Example: Sv = 0.02, Sw = 4 and s0 = 0.01 give TPRIO = 0.02 / (0.01 * 2) = 1.0 and GF
            // = 0.005 m.
            t.GF = t.Sv / t.Sw;
            // The fabs keeps the root real when rounding makes s2 slightly negative.
            t.TPOST = av / (std::sqrt(std::fabs(s2)) * rw);
            t.EF = std::fabs(t.GF) * std::sqrt(nonnegative(t.Sp - t.Sw)) / g.s0;
            t.EFSP = t.EF * g.SPPOST;
            // Scaling by s0/s0post gives the same effect measured with s0post instead of s0.
            t.EFpost = t.EF * g.s0 / g.s0post;
            t.EFpostSP = t.EFpost * g.SPPOST;
        } else if (g.f == 1) {
            t.TPOST = av / (g.s0post * rw);
        }
    }
    // Runs on every path of adjustment, so rejected reflects whatever test sizes were formed
    // above.
    t.rejected = rejected_by_rule(ITEST, t.TPRIO, t.TPOST, g.KTPRIO, g.KTPOST);
}

void planning(RefTest& t, const TestGlobals& g)
{
    // Example: DELTA0 = 4, s0 = 0.01 and Sw = 4 give GRZW = 4 * 0.01 / 2 = 0.02 m.
    t.GRZW = g.DELTA0 * g.s0 / std::sqrt(t.Sw);
    t.EF = std::fabs(t.GRZW) * std::sqrt(nonnegative(t.Sp - t.Sw)) / g.s0;
    t.EFSP = t.EF * g.SPPOST;
}

// The second overload copies an already built record behind the same ten-blank indent.
void put10(Report& rep, std::string_view text) { rep.put(Rec(blanks(10)) << text); }
void put10(Report& rep, const Rec& r) { rep.put(Rec(blanks(10)) << r.str()); }

void write_heading(Report& rep, const std::string& name)
{
    rep.empty();
    rep.empty();
    put10(rep, repeat('=', 34));
    put10(rep, "REFERENZPUNKT - TEST ");
    put10(rep, Rec("PUNKTBEZEICHNUNG: ") << A(11, name));
    put10(rep, repeat('=', 34));
    // Six records: the two empty lines and the four lines between and including the rules.
    count_lines(rep, 6);
}

// The two test sizes always go to the report. The estimate and effect figures go to the report
// only for a rejected reference point. The results file receives all of them whenever it is on.
void write_adjustment(Channels& ch, bool results_on, const RefTest& t)
{
    Report& rep = ch.report;
    put10(rep, repeat('-', 34));
    if (results_on) {
        ch.results.put(Rec("A-PRIO-TEST           = ") << F(5, 1, t.TPRIO));
        ch.results.put(Rec("A-POST-TEST           = ") << F(5, 1, t.TPOST));
    }
    put10(rep, Rec("A - PRIORI - TESTGROESSE =") << F(5, 1, t.TPRIO));
    put10(rep, Rec("A-POSTERIORI-TESTGROESSE =") << F(5, 1, t.TPOST));
    // Counts the rule above, the two test lines, and the rule written just after.
    count_lines(rep, 4);
    put10(rep, repeat('-', 34));
    if (results_on) {
        ch.results.put(Rec("SCHAEZWERT G.F        = ") << F(5, 3, t.GF));
        ch.results.put(Rec("EF - PRIORI           = ") << F(5, 1, t.EF));
        ch.results.put(Rec("EF*SP-PRIORI          = ") << F(5, 3, t.EFSP));
        ch.results.put(Rec("EF-POSTERIORI         = ") << F(5, 1, t.EFpost));
        ch.results.put(Rec("EF*SP-POSTERIORI      = ") << F(5, 3, t.EFpostSP));
    }
    if (!t.rejected) return;
    const std::string rule = repeat('-', 32);
    put10(rep, Rec(cp437("SCHÄTZWERT G.F   = ")) << F(5, 3, t.GF) << " (m)");
    put10(rep, rule);
    put10(rep, Rec("EF - PRIORI      = ") << F(5, 1, t.EF) << " (-)");
    put10(rep, Rec("EF*SP-PRIORI     = ") << F(5, 3, t.EFSP) << " (m)");
    put10(rep, rule);
    put10(rep, Rec("EF-POSTERIORI    = ") << F(5, 1, t.EFpost) << " (-)");
    put10(rep, Rec("EF*SP-POSTERIORI = ") << F(5, 3, t.EFpostSP) << " (m)");
    put10(rep, rule);
    // Eight records, from the estimate line down to the last rule.
    count_lines(rep, 8);
}

void write_planning(Channels& ch, bool results_on, const RefTest& t)
{
    Report& rep = ch.report;
    put10(rep, Rec("GRENZWERT = ") << F(5, 3, t.GRZW) << " (m)");
    put10(rep, repeat('-', 34));
    put10(rep, Rec("EF - WERT = ") << F(5, 1, t.EF) << " (-)");
    put10(rep, Rec("EF*SP     = ") << F(5, 3, t.EFSP) << " (m)");
    put10(rep, repeat('-', 34));
    count_lines(rep, 5);
    if (!results_on) return;
    ch.results.put(Rec("GRENZWERT = ") << F(5, 3, t.GRZW));
    ch.results.put(Rec("EF - WERT = ") << F(5, 1, t.EF));
    ch.results.put(Rec("EF*SP     = ") << F(5, 3, t.EFSP));
}

}  // namespace

// Pv and the matrices are read 1-based, so Pv needs NDH + 1 entries; at() throws if it is shorter.
RefTest reference_test(MatView W, MatView P, const std::vector<double>& Pv, int NDH, const TestGlobals& g,
                       int ITEST)
{
    RefTest t;
    // The sum of absolute terms, |P| plus |PQllP|, gives the scale against which S_W is judged.
    double size = 0.0;  // of the terms S_W is formed from: W = P - PQllP
    for (int j = 1; j <= NDH; ++j) {
        t.Sv += Pv.at(static_cast<std::size_t>(j));
        for (int i = 1; i <= NDH; ++i) {
            t.Sp += P(i, j);
            t.Sw += W(i, j);
            size += std::fabs(P(i, j)) + std::fabs(P(i, j) - W(i, j));
        }
    }
    // An S_P of zero gives r = 0 instead of a division by zero.
    t.r = t.Sp != 0.0 ? t.Sw / t.Sp : 0.0;
    // Zero to within rounding: S_W within 1e-10 of the size of its terms.
    t.controlled = t.Sp != 0.0 && t.Sw > kNoReferenceRedundancy * size;
    // Uncontrolled: the result keeps only the sums and r; every test figure stays 0 and rejected
    // stays false.
    if (!t.controlled) return t;
    if (g.planning)
        planning(t, g);
    else
        adjustment(t, g, ITEST);
    return t;
}

void REFTST(Channels& ch, const RunState& rs, const std::string& name, const RefTest& t, bool planning)
{
    // Results-file lines are written only when IHTB equals 1.
    const bool results_on = rs.IHTB == 1;
    if (results_on) ch.results.put(Rec("TESTS REFERENZ-PUNKT  = ") << A(11, name));
    write_heading(ch.report, name);
    if (!t.controlled) {
        if (results_on) ch.results.put(">> NICHT KONTROLLIERBAR");
        ch.report.empty();
        put10(ch.report, "REFERENZPUNKT IST NICHT KONTROLLIERBAR");
        ch.report.empty();
        count_lines(ch.report, 1);
    } else if (planning) {
        write_planning(ch, results_on, t);
    } else {
        write_adjustment(ch, results_on, t);
    }
}

}  // namespace kamir
