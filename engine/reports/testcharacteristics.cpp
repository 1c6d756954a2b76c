/*
 * Lays out the five statistical tests as rows of one table and writes that table twice. The report
 * copy has its own labels and rules, and when IHTB is 1 a results-file copy is written with the
 * other labels. Both copies take their numeric columns from row_fields, so the figures are
 * formatted the same way in each.
 */
#include "reports/testcharacteristics.h"

#include <string>

#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

// Describes one test by its label in each output, alpha, beta, the non-centrality value, the
// degrees of freedom M and N, and the critical value.
struct TableRow {
    const char* report_label;   // 25 characters
    const char* results_label;  // 24 characters
    double alfa, beta, nz;
    int M, N;
    double crit;
};

std::string row_fields(const TableRow& r)
{
    Rec rec;
    rec << X(1) << F(5, 3, r.alfa) << X(2) << F(5, 2, r.beta) << X(2) << F(5, 1, r.nz)
        << X(5) << I(3, r.M) << X(5) << I(3, r.N) << X(4) << F(5, 1, r.crit);
    return rec.take();
}

void write_report(Report& rep, const TableRow (&rows)[5])
{
    const std::string rule = " ---------" + repeat('-', 61);
    rep.empty();
    rep.empty();
    rep.put(" ====================================");
    rep.put(" KENNGROESSEN DER STATISTISCHEN TESTS");
    rep.put(" ====================================");
    rep.put(rule);
    rep.put(" TESTSTATISTIK  F(M,N)  |  ALFA    BETA  NZ-Para. Fhg.M  Fhg.N  K-krit.");
    rep.put(rule);
    for (int k = 0; k < 5; ++k) {
        // Before row index 3 a rule separates the three observation tests from the two parameter
        // tests. The results file has no such separator.
        if (k == 3) rep.put(rule);
        rep.put(std::string(" ") + rows[k].report_label + row_fields(rows[k]));
    }
    rep.put(rule);
}

void write_results(Results& res, const TableRow (&rows)[5])
{
    res.empty();
    res.put("/STATISTIK PARAMETER ALLGEMEIN");
    res.put("; Bezeichnung des Tests  ALPHA   BETA  LAMDA       M     N     K-WERT");
    for (const TableRow& r : rows) res.put(r.results_label + row_fields(r));
}

}  // namespace

void STATKG(Report& rep, Results& res, int IHTB, const TestCharacteristics& t)
{
    constexpr double B = Statistics::BETA0;
    constexpr int kInfinity = kDegreesInfinity;
    // The rows are, in order: normalized residual, global test, t-test, and the two parameter
    // tests. The global test takes DELTA0 squared as its non-centrality value, while the others
    // take DELTA0, and every test with an unbounded N uses kDegreesInfinity.
    const TableRow rows[5] = {
        {"Norm.Verb. (NV=TPRIO)  | ", "Norm.Verb. (NV=TPRIO) = ", Statistics::ALFA0, B, t.DELTA0, 1, kInfinity, t.KTPRIO},
        {"Globaltest (  TG    )  | ", "Globaltest (  TG    ) = ", t.ALFATG, t.BETATG, t.DELTA0 * t.DELTA0, t.M_TG, kInfinity, t.FKRITG},
        {"T-Test     (TT=TPOST)  | ", "T-Test     (TT=TPOST) = ", t.ALFATT, B, t.DELTA0, 1, t.N_TT, t.KTPOST},
        {"Parameter-Test (PAPRIO)| ", "Parameter-Test(PAPRIO)= ", Statistics::ALFAP, B, t.DELTA0, 1, kInfinity, t.KPAPRIO},
        {"Parameter-Test (PAPOST)| ", "Parameter-Test(PAPOST)= ", Statistics::ALFAP, B, t.DELTA0, 1, t.N_PAPOST, t.KPAPOST},
    };
    write_report(rep, rows);
    if (IHTB == 1) write_results(res, rows);
}

}  // namespace kamir
