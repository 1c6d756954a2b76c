// Global parameters, test characteristics and the global test.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "adjust/adjustedheights.h"
#include "adjust/globaltest.h"
#include "adjust/residualsum.h"
#include "adjust/solution.h"
#include "adjust/testvalues.h"
#include "core/unknowns.h"
#include "fdist_reference.h"
#include "io/fields.h"
#include "kamir/kamir.h"
#include "reports/globalparams.h"
#include "reports/globaltestreport.h"
#include "reports/testcharacteristics.h"
#include "support.h"

using namespace kamir;
using kamir::test::ScratchDir;
using kamir::test::read_file;
using Lines = std::vector<std::string>;

namespace {

Lines split(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Report records as the file shows them: the control character dropped.
Lines rendered(const Lines& records)
{
    Lines out;
    for (const std::string& r : records) out.push_back(r.empty() ? r : r.substr(1));
    return out;
}

// The lines from the first one equal to `first` to the end.
Lines from(const Lines& lines, const std::string& first)
{
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == first) return Lines(lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end());
    ADD_FAILURE() << "line not found: " << first;
    return {};
}

// Report and results file of one step, in a scratch folder.
struct Outputs {
    ScratchDir dir;
    std::istringstream keys;
    std::ostringstream screen;
    Console con{keys, screen};
    Channels ch{con};

    Outputs()
    {
        ch.report.open(dir.path("netz.aus"));
        ch.results.open(dir.path("netz.aus.HTB"));
    }
    Lines report()
    {
        ch.report.close();
        return split(read_file(dir.path("netz.aus")));
    }
    Lines results()
    {
        ch.results.close();
        return split(read_file(dir.path("netz.aus.HTB")));
    }
};

}  // namespace

// ---------------------------------------------------------------- GLOPAR

TEST(GlobalParameters, CountsAndRedundancy)
{
    const struct {
        int INETZ, IHOEH, NHIER, NPSEUD, INIV, NGPSDH, ISESS, IANSATZ;
        int NHUNB, npar, NDEF, u, NRED;
    } cases[] = {
        // free levelling network: NRED = NPSEUD + INIV + 1 - IHOEH
        {1, 5, 0, 0, 7, 0, 0, 0, 5, 0, 1, 6, 3},
        // connected: hierarchical points are no unknowns, no defect
        {2, 6, 2, 1, 5, 0, 0, 0, 4, 0, 0, 4, 2},
        // GPS with approach 41: ten parameters; the redundancy may be negative
        {1, 8, 0, 0, 4, 9, 2, 41, 8, 10, 1, 19, -4},
        {2, 10, 3, 2, 6, 5, 1, 11, 7, 3, 0, 10, 3},
        // an approach without sessions, or sessions without approach: none
        {1, 4, 0, 0, 6, 0, 0, 41, 4, 0, 1, 5, 3},
        {1, 4, 0, 0, 6, 3, 1, 0, 4, 0, 1, 5, 6},
    };
    for (const auto& c : cases) {
        RunState rs;
        rs.net.cls.INETZ = c.INETZ;
        rs.net.card.IHOEH = c.IHOEH;
        rs.net.cls.NHIER = c.NHIER;
        rs.net.cls.NPSEUD = c.NPSEUD;
        rs.net.NNIV = c.INIV;
        rs.st.NGPSDH = c.NGPSDH;
        rs.net.card.ISESS = c.ISESS;
        rs.net.card.IANSATZ = c.IANSATZ;
        rs.net.unk = unknowns_of(rs.net.card, rs.net.cls);
        const GlobalCounts g = global_counts(rs);
        SCOPED_TRACE(testing::Message() << "IHOEH " << c.IHOEH << " IANSATZ " << c.IANSATZ);
        EXPECT_EQ(g.NHUNB, c.NHUNB);
        EXPECT_EQ(g.npar, c.npar);
        EXPECT_EQ(g.NDEF, c.NDEF);
        EXPECT_EQ(g.u, c.u);
        EXPECT_EQ(g.NRED, c.NRED);
    }
}

TEST(GlobalParameters, ReportBlockAndResultsSection)
{
    Outputs out;
    RunState rs;
    rs.net.cls.INETZ = 2;
    rs.net.card.IHOEH = 10;
    rs.net.cls.NHIER = 3;
    rs.net.cls.NPSEUD = 2;
    rs.net.NNIV = 6;
    rs.st.NGPSDH = 5;
    rs.net.card.ISESS = 1;
    rs.net.card.IANSATZ = 11;
    rs.net.unk = unknowns_of(rs.net.card, rs.net.cls);
    const GlobalCounts g = global_counts(rs);
    EXPECT_EQ(g.NRED, 3);
    GLOPAR(out.ch.report, out.ch.results, rs, g);
    EXPECT_EQ(out.ch.report.frame.PAGENO, 1);  // on a page of its own
    EXPECT_EQ(out.ch.report.frame.LINECT, 7);  // the block is not counted

    const std::string eq44(44, '='), minus52(52, '-');
    const Lines report = {
        " " + eq44,
        " GLOBALE PARAMETER DER ERFOLGTEN AUSGLEICHUNG",
        " " + eq44,
        " " + minus52,
        " B E O B A C H T U N G E N                 ",
        " " + minus52,
        " ANZAHL DER STOCHASTISCHEN ANSCHLUSSPUNKTE      :   2",
        " ANZAHL DER NIVELLIERTEN HOEHENUNTERSCHIEDE     :   6",
        " ANZAHL ALLER RELATIVEN GPS-BEOBACHTUNGEN       :   5",
        " " + minus52,
        " F E S T E   H O E H E N                   ",
        " " + minus52,
        " ANZAHL DER HIERARCHISCHEN ANSCHLUSSPUNKTE      :   3",
        " " + minus52,
        " U N B E K A N N T E ,  D E F E K T  ",
        " " + minus52,
        " ANZAHL DER UNBEKANNTEN HOEHEN IM LANDESSYSTEM  :   7",
        " ANZAHL DER ZUSATZPARAMETER DER GPS-INTEGARTION :   3",
        " DEFEKT DES HOEHENETZES                         :   0",
        " " + minus52,
        " R E D U N D A N Z        ",
        " " + minus52,
        " REDUNDANZ NRED DES AUSGLEICHUNGSPROBLEMS       :   3",
    };
    EXPECT_EQ(from(out.report(), eq44), rendered(report));

    const Lines results = {
        "",
        "/BEOBACHTUNGEN UND UNBEKANNTE",
        "STOCH. ANSCHLUSSPUNKTE     =     2",
        "HIER.  ANSCHLUSSPUNKTE     =     3",
        "NEUPUNKTE                  =     7",
        "TERR. HOEHENUNTERSCHIEDE   =     6",
        "GNSS HOEHENUNTERSCHIEDE    =     5",
        "GNSS INTEGRATIONSPARAMETER =     3",
        "DEFEKT DES HOEHENNETZES    =     0",
        "REDUNDANZ DES HOEHENNETZES =     3",
    };
    EXPECT_EQ(out.results(), results);
}

// ---------------------------------------------------------------- STATKG

namespace {

const std::string kRule = " ---------" + std::string(61, '-');

// The rendered report of STATKG alone.
Lines statkg_report(int f)
{
    Outputs out;
    STATKG(out.ch.report, out.ch.results, 1, test_characteristics(f));
    EXPECT_EQ(out.ch.report.frame.LINECT, 0);  // the block is not counted
    return out.report();
}

Lines table_rows(const Lines& block)
{
    // the five rows among the rules
    return {block.at(8), block.at(9), block.at(10), block.at(12), block.at(13)};
}

}  // namespace

TEST(TestCharacteristics, BlockForTenDegreesOfFreedom)
{
    Outputs out;
    const TestCharacteristics t = test_characteristics(10);
    STATKG(out.ch.report, out.ch.results, 1, t);

    const Lines report = {
        "",
        "",
        " ====================================",
        " KENNGROESSEN DER STATISTISCHEN TESTS",
        " ====================================",
        kRule,
        " TESTSTATISTIK  F(M,N)  |  ALFA    BETA  NZ-Para. Fhg.M  Fhg.N  K-krit.",
        kRule,
        " Norm.Verb. (NV=TPRIO)  |  0.001   0.80    4.2       1     500      3.3",
        " Globaltest (  TG    )  |  0.042   0.80   17.3      10     500      1.9",
        " T-Test     (TT=TPOST)  |  0.011   0.80    4.2       1       9      3.2",
        kRule,
        " Parameter-Test (PAPRIO)|  0.050   0.80    4.2       1     500      2.0",
        " Parameter-Test (PAPOST)|  0.050   0.80    4.2       1      10      2.2",
        kRule,
    };
    EXPECT_EQ(out.report(), rendered(report));

    const Lines results = {
        "",
        "/STATISTIK PARAMETER ALLGEMEIN",
        "; Bezeichnung des Tests  ALPHA   BETA  LAMDA       M     N     K-WERT",
        "Norm.Verb. (NV=TPRIO) =  0.001   0.80    4.2       1     500      3.3",
        "Globaltest (  TG    ) =  0.042   0.80   17.3      10     500      1.9",
        "T-Test     (TT=TPOST) =  0.011   0.80    4.2       1       9      3.2",
        "Parameter-Test(PAPRIO)=  0.050   0.80    4.2       1     500      2.0",
        "Parameter-Test(PAPOST)=  0.050   0.80    4.2       1      10      2.2",
    };
    EXPECT_EQ(out.results(), results);

    // What the later steps read, beyond the table's rounding.
    EXPECT_NEAR(t.DELTA0, 4.1547, 0.5e-4);
    EXPECT_NEAR(t.KTPRIO, std::sqrt(10.9567), 1e-4);
    EXPECT_NEAR(t.FKRITG, 1.9083, 0.5e-4);
    EXPECT_NEAR(t.ALFATG, 0.04185, 0.5e-5);
}

TEST(TestCharacteristics, RowsForSmallRedundancies)
{
    // f = 1: the global test equals the single-observation test; no
    // a-posteriori parameter test with one degree of freedom.
    EXPECT_EQ(table_rows(statkg_report(1)),
              rendered({
                  " Norm.Verb. (NV=TPRIO)  |  0.001   0.80    4.2       1     500      3.3",
                  " Globaltest (  TG    )  |  0.001   0.80   17.3       1     500     11.0",
                  " T-Test     (TT=TPOST)  |  0.001   0.80    4.2       1       0      1.8",
                  " Parameter-Test (PAPRIO)|  0.050   0.80    4.2       1     500      2.0",
                  " Parameter-Test (PAPOST)|  0.050   0.80    4.2       1       1     12.7",
              }));
    // f = 0: only the presets; delta0 = sqrt(4.13).
    EXPECT_EQ(table_rows(statkg_report(0)),
              rendered({
                  " Norm.Verb. (NV=TPRIO)  |  0.001   0.80    2.0       1     500      0.0",
                  " Globaltest (  TG    )  |  0.000   0.80    4.1       0     500      0.0",
                  " T-Test     (TT=TPOST)  |  0.001   0.80    2.0       1      -1      1.8",
                  " Parameter-Test (PAPRIO)|  0.050   0.80    2.0       1     500      2.0",
                  " Parameter-Test (PAPOST)|  0.050   0.80    2.0       1       0      0.0",
              }));
    // f = 3 and 2: the t-test row (2 degrees of freedom, or the presets).
    EXPECT_EQ(statkg_report(3).at(10), "T-Test     (TT=TPOST)  |  0.092   0.80    4.2       1       2      3.1");
    EXPECT_EQ(statkg_report(2).at(10), "T-Test     (TT=TPOST)  |  0.001   0.80    4.2       1       1      1.8");

    const TestCharacteristics f3 = test_characteristics(3), f2 = test_characteristics(2);
    const TestCharacteristics f1 = test_characteristics(1), f0 = test_characteristics(0);
    EXPECT_NEAR(f3.ALFATT, 0.092, 0.5e-3);
    EXPECT_NEAR(f3.KTPOST, 3.07, 0.5e-2);
    EXPECT_EQ(f2.KTPOST, 1.8);
    EXPECT_EQ(f2.ALFATT, 0.001);
    EXPECT_NEAR(f2.KPAPOST, 4.30, 0.5e-2);
    // f = 1: sqrt(F(0.95; 1, 1)) is the two-sided 5 % point of Student's t
    // with one degree of freedom (Cauchy): tan(0.475 pi) = 12.7062.
    EXPECT_NEAR(f1.KPAPOST, 12.7062, 0.5e-4);
    EXPECT_NEAR(test::f_upper_tail(f1.KPAPOST * f1.KPAPOST, 1, 1), 0.05, 1e-8);
    EXPECT_NEAR(f1.ALFATG, 0.001, 0.5e-3);
    EXPECT_NEAR(f1.FKRITG, 10.957, 0.5e-3);
    EXPECT_NEAR(f0.DELTA0, 2.032, 0.5e-3);
    EXPECT_EQ(f0.KTPRIO, 0.0);
    EXPECT_EQ(f0.FKRITG, 0.0);
}

TEST(TestCharacteristics, CouplingGivesEveryTestTheSamePower)
{
    // Checked by the Poisson mixture and the incomplete beta function.
    for (int f : {1, 2, 3, 10, 57, 499}) {
        SCOPED_TRACE(testing::Message() << "f = " << f);
        const TestCharacteristics t = test_characteristics(f);
        const double lambda0 = t.DELTA0 * t.DELTA0;
        EXPECT_NEAR(test::f_upper_tail(t.KTPRIO * t.KTPRIO, 1, 500), 0.001, 1e-10);
        EXPECT_NEAR(test::f_power_mixture(t.KTPRIO * t.KTPRIO, 1, 500, lambda0), 0.8, 1e-7);
        EXPECT_NEAR(test::f_power_mixture(t.FKRITG, f, 500, lambda0), 0.8, 1e-7);
        EXPECT_NEAR(test::f_upper_tail(t.FKRITG, f, 500), t.ALFATG, 1e-8);
        EXPECT_NEAR(test::f_upper_tail(t.KPAPRIO * t.KPAPRIO, 1, 500), 0.05, 1e-10);
        if (f >= 2) {
            EXPECT_NEAR(test::f_upper_tail(t.KPAPOST * t.KPAPOST, 1, f), 0.05, 1e-10);
        }
        if (f >= 3) {
            EXPECT_NEAR(test::f_power_mixture(t.KTPOST * t.KTPOST, 1, f - 1, lambda0), 0.8, 1e-7);
            EXPECT_NEAR(test::f_upper_tail(t.KTPOST * t.KTPOST, 1, f - 1), t.ALFATT, 1e-8);
        }
    }
}

TEST(TestCharacteristics, FiveHundredAndMoreDegreesOfFreedom)
{
    const TestCharacteristics t500 = test_characteristics(500), big = test_characteristics(1234);
    const TestCharacteristics t10 = test_characteristics(10);
    for (const TestCharacteristics& t : {t500, big}) {
        // The single-observation test does not depend on f.
        EXPECT_DOUBLE_EQ(t.KTPRIO, t10.KTPRIO);
        EXPECT_DOUBLE_EQ(t.DELTA0, t10.DELTA0);
        // The global test: 5 % with F(0.95; 500, 500), above 1, and its
        // actual power against lambda0.
        EXPECT_EQ(t.ALFATG, 0.05);
        EXPECT_GT(t.FKRITG, 1.0);
        EXPECT_NEAR(test::f_upper_tail(t.FKRITG, 500, 500), 0.05, 1e-10);
        EXPECT_NEAR(t.BETATG, test::f_power_mixture(t.FKRITG, 500, 500, t.DELTA0 * t.DELTA0), 1e-7);
        // The t-test with 499 degrees of freedom.
        EXPECT_NEAR(test::f_power_mixture(t.KTPOST * t.KTPOST, 1, 499, t.DELTA0 * t.DELTA0), 0.8, 1e-7);
    }
    // The table prints f and f - 1 as they stand.
    for (const int f : {500, 600, 1234}) {
        const TestCharacteristics t = test_characteristics(f);
        EXPECT_EQ(t.M_TG, f);
        EXPECT_EQ(t.N_TT, f - 1);
        EXPECT_EQ(t.N_PAPOST, f);
    }
    const Lines rows600 = table_rows(statkg_report(600));
    EXPECT_EQ(rows600[1].substr(50, 11), "600     500");
    EXPECT_EQ(rows600[2].substr(50, 11), "  1     599");
    EXPECT_EQ(rows600[4].substr(50, 11), "  1     600");
    EXPECT_EQ(big.FKRITG, t500.FKRITG);
    EXPECT_EQ(big.KTPOST, t500.KTPOST);

    // f = 1234 is wider than its three columns: asterisks.
    const Lines rows = table_rows(statkg_report(1234));
    EXPECT_EQ(rows[0], "Norm.Verb. (NV=TPRIO)  |  0.001   0.80    4.2       1     500      3.3");
    EXPECT_EQ(rows[1], "Globaltest (  TG    )  |  0.050  " + io::fmt_f(5, 2, big.BETATG) +
                           "   17.3     ***     500      1.2");
    EXPECT_EQ(rows[2].substr(0, 25), "T-Test     (TT=TPOST)  | ");
    EXPECT_EQ(rows[2].substr(53), "     ***      3.3");
    EXPECT_EQ(rows[4], "Parameter-Test (PAPOST)|  0.050   0.80    4.2       1     ***      2.0");
}

// ---------------------------------------------------------------- GLOTST

namespace {

// A levelled triangle A -> B -> C -> A with equal weights p. The
// approximate heights make the reduced observations l = (0.004, 0.002, 0):
// misclosure w = 0.006. With A fixed, every residual is -w/3, so
// x_B = l1 - w/3, x_C = l1 + l2 - 2w/3 and vTPv = p*w*w/3.
struct Triangle {
    static constexpr double p = 4.0;
    double l[3] = {0.004, 0.002, 0.0};
    double w() const { return l[0] + l[1] + l[2]; }

    Outputs out;
    RunState rs;
    PointTable pts;
    Levelling niv;
    NormalEquations ne;
    RVec x;  // the unknowns the solution gives
    int a = 1, b = 2, c = 3;  // positions of A, B, C in the points table

    // free: A is the only datum point (free network, NDEF = 1);
    // otherwise A is a hierarchical point, last in the table.
    explicit Triangle(bool free, bool fit_exactly = false)
    {
        if (fit_exactly) l[0] = l[1] = l[2] = 0.0;
        rs.net.card.IFALL = 2;
        rs.net.card.IHOEH = 3;
        rs.net.NNIV = 3;
        rs.net.cls.INETZ = free ? 1 : 2;
        rs.net.cls.NHIER = free ? 0 : 1;
        if (!free) a = 3, b = 1, c = 2;
        rs.net.unk = unknowns_of(rs.net.card, rs.net.cls);
        const int numax = 3 + 12;
        ne.NVEK.assign(numax + 1, 0.0);
        x.assign(numax + 1, 0.0);
        pts.H0.assign(5, 0.0);
        pts.H0[a] = 100.0;
        pts.H0[b] = 101.0;
        pts.H0[c] = 103.0;

        pts.NAMEH.assign(5, "");
        pts.NAMEH[a] = io::fit("A", 11);  // names as read: 11 characters
        pts.NAMEH[b] = io::fit("B", 11);
        pts.NAMEH[c] = io::fit("C", 11);
        pts.index = NameIndex(pts.NAMEH, 3);
        pts.IPTYP.assign(5, 0);
        pts.IPTYP[a] = free ? 1 : 4;

        // The lines as read (dh = l + H0(to) - H0(from)) and n = A'Pl over
        // the unknowns; a fixed A has no row.
        const int from[3] = {a, b, c}, to[3] = {b, c, a};
        niv.VON.assign(4, "");
        niv.NACH.assign(4, "");
        niv.IVON.assign(4, 0);
        niv.INACH.assign(4, 0);
        niv.DH.assign(4, 0.0);
        niv.PNIV.assign(4, p);
        for (int i = 0; i < 3; ++i) {
            niv.VON[i + 1] = pts.NAMEH[from[i]];
            niv.NACH[i + 1] = pts.NAMEH[to[i]];
            niv.IVON[i + 1] = from[i];
            niv.INACH[i + 1] = to[i];
            niv.DH[i + 1] = l[i] + pts.H0[to[i]] - pts.H0[from[i]];
            if (free || from[i] != a) ne.NVEK[from[i]] -= p * l[i];
            if (free || to[i] != a) ne.NVEK[to[i]] += p * l[i];
            rs.st.LTPL += p * l[i] * l[i];
        }
        x[b] = l[0] - w() / 3.0;
        x[c] = l[0] + l[1] - 2.0 * w() / 3.0;
        // Never part of the solution: the datum multiplier (0 here) in a
        // free network, the fixed point's slot in a connected one.
        if (!free) {
            x[a] = 0.7;
            ne.NVEK[a] = 0.3;
        }
    }

    // vTPv from the residuals of the lines, unless a sum is given.
    void run(std::optional<double> vtpv = {})
    {
        // x is exact: a zero Q makes the refinement step a no-op.
        const DenseSolution sol(Matrix(15, 15), x, Matrix());
        g = global_test(rs, ne, sol, vtpv.value_or(weighted_residual_sum(rs, pts, niv, Sessions{}, sol)));
        GLOTST(out.ch, rs, g);
        keep_global_test(rs.st, g);
        form_adjusted_heights(pts, sol, rs.net.unk.heights);
    }
    GlobalTest g;  // the record of the last run
    Lines block() { return from(out.report(), std::string(10, ' ') + std::string(39, '=')); }
    Lines section() { return from(out.results(), "/GLOBALTEST"); }
};

const std::string kEq39(39, '=');

Lines value_records(const std::string& omega, const std::string& s0, const std::string& tg)
{
    const std::string ind(11, ' ');
    return {
        ind + kEq39,
        ind + "SIGMA-A-POSTERIORI UND GLOBALTEST",
        ind + kEq39,
        ind + "SIGMA A-PRIORI          =      0.00500",
        ind + "FEHLERQUADRATSUMMME     = " + omega,
        ind + "SIGMA A-POSTERIORI      = " + s0,
        ind + "GLOBALTEST, TESTGROESSE = " + tg,
        "",
    };
}

Lines with(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Lines kAccepted = {"", "           >> MATH. MODELL WIRD AKZEPTIERT << "};
const Lines kRejected = {
    "",
    "           >> MATH. MODELL WIRD VERWORFEN  << ",
    "           >> ? BEOBACHTUNGSFEHLER ? ",
    "                => ERGEBNISSE DER EINZELTESTS \"TPRIO\" UND \"TPOST\" ",
    "                   BETRACHTEN / INSBESONDERE \"TPOST\" ; ",
    "           >> ? ANSONSTEN  ? => INTEGRATIONSMODELL UNZUREICHEND ?  <<",
};

}  // namespace

TEST(GlobalTest, LevelledTriangleMatchesClosedForm)
{
    for (bool free : {true, false}) {
        SCOPED_TRACE(free ? "free network" : "connected network");
        Triangle t(free);
        const double vtpv = Triangle::p * t.w() * t.w() / 3.0;  // 4.8e-5
        t.run();
        EXPECT_EQ(t.rs.st.NRED, 1);
        // The lines are read as heights near 100 m: residuals round to 1e-14 m.
        EXPECT_NEAR(t.rs.st.OMEGA, vtpv, 1e-16);
        EXPECT_NEAR(t.rs.st.SIGPOST, std::sqrt(vtpv), 1e-15);

        // The adjusted heights; a fixed point keeps its height.
        EXPECT_NEAR(t.pts.HAUSG[t.a], 100.0, 1e-12);
        EXPECT_NEAR(t.pts.HAUSG[t.b], 101.0 + 0.004 - 0.002, 1e-12);
        EXPECT_NEAR(t.pts.HAUSG[t.c], 103.0 + 0.006 - 0.004, 1e-12);

        // TG = 4.8e-5 / 0.005**2 = 1.92 below F(f = 1) = 10.957
        EXPECT_EQ(t.block(),
                  rendered(with(value_records("0.0000480000", "0.0069282032", "     1.92000"), kAccepted)));
        EXPECT_EQ(t.section(), (Lines{"/GLOBALTEST", "SIGMA0     =     0.00500", "SIGMA-POST =     0.00693",
                                      "GLOBALTEST =        1.92 - ANGENOMMEN"}));
        EXPECT_EQ(t.out.ch.report.frame.PAGENO, 2);  // the global test on a page of its own
    }
}

// The record of the triangle by hand: f = 3 lines - 2 unknown heights = 1
// (free: 3 heights less the defect 1), vTPv = p w^2/3 = 4.8e-5, which the
// check l'Pl - x'n gives as well (l'Pl = p(l1^2 + l2^2) = 8e-5, x'n =
// p(0.002 * 0.002 + 0.002 * 0.002) * 2 = 3.2e-5), s0 = sqrt(vTPv / 1) and
// TG = vTPv / 0.005^2 = 1.92. The other cases by the rules of the test:
// an exact fit falls back to SIGMA0 and accepts, planning takes SIGMA0,
// without redundancy FKRITG stays 0 and TG = 1 rejects.
TEST(GlobalTest, RecordMatchesHandComputation)
{
    constexpr double p = Triangle::p, w = 0.006, S0 = 0.005;
    const double fkrit1 = test_characteristics(1).FKRITG;
    ASSERT_NEAR(fkrit1, 10.957, 0.5e-3);
    struct Case {
        const char* name;
        bool free, exact, planning;
        int lines;
        int NRED, NHUNB, NDEF;
        double vtpv, s0_estimate, s0, TG;
        bool vanished, accepted;
    };
    const double vt = p * w * w / 3.0;
    const Case cases[] = {
        {"free", true, false, false, 3, 1, 3, 1, vt, std::sqrt(vt), std::sqrt(vt), vt / (S0 * S0), false, true},
        {"connected", false, false, false, 3, 1, 2, 0, vt, std::sqrt(vt), std::sqrt(vt), vt / (S0 * S0), false,
         true},
        {"exact fit", true, true, false, 3, 1, 3, 1, 0.0, 0.0, S0, 0.0, true, true},
        {"planning", true, false, true, 3, 1, 3, 1, vt, S0, S0, 1.0, false, true},
        {"no redundancy", true, true, false, 2, 0, 3, 1, 0.0, S0, S0, 1.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Triangle t(c.free, c.exact);
        t.rs.net.NNIV = c.lines;
        if (c.planning) t.rs.net.card.IFALL = 1;
        t.run();
        const GlobalTest& g = t.g;
        EXPECT_EQ(g.counts.NRED, c.NRED);
        EXPECT_EQ(g.counts.NHUNB, c.NHUNB);
        EXPECT_EQ(g.counts.NDEF, c.NDEF);
        EXPECT_EQ(g.planning, c.planning);
        EXPECT_NEAR(g.vtpv, c.vtpv, 1e-16);
        if (c.lines == 3) {
            EXPECT_NEAR(g.vtpv_check, c.vtpv, 1e-16);
        }
        EXPECT_NEAR(g.s0_estimate, c.s0_estimate, 1e-15);
        EXPECT_NEAR(g.s0, c.s0, 1e-15);
        EXPECT_NEAR(g.TG, c.TG, 1e-12);
        EXPECT_EQ(g.vanished, c.vanished);
        EXPECT_EQ(g.accepted, c.accepted);
        EXPECT_EQ(g.tests.FKRITG, c.NRED == 1 ? fkrit1 : 0.0);
        // What the later steps read is the record's.
        EXPECT_EQ(t.rs.st.SIGPOST, g.s0);
        EXPECT_EQ(t.rs.st.TG_ACCEPTED, g.accepted);
        EXPECT_EQ(t.rs.st.NRED, g.counts.NRED);
    }
}

TEST(GlobalTest, StatisticEqualToTheCriticalValueIsAccepted)
{
    // f = 1: find the square sum whose TG is exactly FKRITG.
    const double FKRITG = test_characteristics(1).FKRITG;
    const double s = 0.005;
    auto tg = [&](double omega) {
        const double s0 = std::sqrt(std::fabs(omega / 1));
        return (1.0 / s) * s0 * s0 * (1.0 / s);
    };
    double omega = FKRITG * s * s;
    for (int k = 0; k < 64 && tg(omega) != FKRITG; ++k)
        omega = std::nextafter(omega, tg(omega) < FKRITG ? 1.0 : 0.0);
    ASSERT_EQ(tg(omega), FKRITG);
    double above = omega;
    while (tg(above) <= FKRITG) above = std::nextafter(above, 1.0);

    for (const auto& [sum, verdict] : {std::pair{omega, " - ANGENOMMEN"}, std::pair{above, " -  VERWORFEN"}}) {
        Triangle t(true, true);
        t.run(sum);
        EXPECT_EQ(t.section().back(), "GLOBALTEST =       10.96" + std::string(verdict));
    }
}

TEST(GlobalTest, PlanningMakesNoDecision)
{
    Triangle t(true);
    t.rs.net.card.IFALL = 1;
    t.run();
    EXPECT_EQ(t.rs.st.SIGPOST, 0.005);
    EXPECT_EQ(t.block(), rendered(value_records("0.0000480000", "0.0050000000", "     1.00000")));
    EXPECT_EQ(t.section(), (Lines{"/GLOBALTEST", "SIGMA0     =     0.00500", "SIGMA-POST =     0.00500",
                                  "GLOBALTEST = 1.0 (NETZPLANUNG)"}));
}

TEST(GlobalTest, NoRedundancyIsRejected)
{
    // Two of the three sides: f = 0, FKRITG stays 0 and TG = 1.
    Triangle t(true, true);
    t.rs.net.NNIV = 2;
    t.run(1e-6);
    EXPECT_EQ(t.rs.st.NRED, 0);
    EXPECT_EQ(t.rs.st.SIGPOST, 0.005);
    EXPECT_EQ(t.block(), rendered(with(value_records("0.0000010000", "0.0050000000", "     1.00000"), kRejected)));
    EXPECT_EQ(t.section().back(), "GLOBALTEST =        1.00 -  VERWORFEN");
}

TEST(GlobalTest, ExactFitWarnsAndAccepts)
{
    Triangle t(true, true);
    t.run();
    EXPECT_EQ(t.rs.st.OMEGA, 0.0);
    EXPECT_EQ(t.rs.st.SIGPOST, 0.005);
    const std::string ind(11, ' ');
    const Lines warning = {
        ind + "WARNUNG :  SIGMA-POST <<< SIGMA-PRIO. DIES IST BEI DER GEGEB.",
        ind + "REDUNDANZ UNWAHRSCHEINLICH.( ->\"SOLL-BEOBACHTUNGEN\" VERWENDET?)",
        ind + "DAHER WIRD AN DIESER STELLE SIGMA-POST = SIGMA-PRIO GESETZT ",
        ind + "UND ES WIRD TROTZ UNTERSCHREITENS DES UNTEREN KRIT. WERTES DES",
        ind + "GLOBALTESTS ANGENOMMEN : ",
    };
    EXPECT_EQ(t.block(),
              rendered(with(with(value_records("0.0000000000", "0.0000000000", "     0.00000"), warning), kAccepted)));
    EXPECT_EQ(t.section(), (Lines{"/GLOBALTEST", "SIGMA0     =     0.00500", "SIGMA-POST =     0.00500",
                                  "GLOBALTEST =        0.00 - ANGENOMMEN"}));
}

// A chain H1 - N1 - N2 - N3 - H2 between two fixed points: lines of
// sigma 1 m, 0.01 mm, 0.01 mm, 1 m, each observing 1.0 m, H2 - H1 = 4.2 m,
// so the misclosure is w = 0.2 m and f = 4 - 3 = 1. The approximate
// heights are a metre off, which makes lTPl (about 1e6) 1e12 times vTPv.
// By hand: with p_i = (SIGMA0/sigma_i)^2 the misclosure spreads as
// v_i = -w/(p_i * sum 1/p), so vTPv = w^2 / sum(1/p_i)
//   = 0.04 * 0.005^2 / (2 * 1^2 + 2 * (1e-5)^2) = 5e-7 / (1 + 1e-10),
// s0 = sqrt(vTPv) = 7.0710678e-4 and TG = vTPv / 0.005^2 = 0.02.
TEST(GlobalTest, SigmaFromResidualsKeepsItsDigitsOnBothPaths)
{
    auto rec = [](const std::string& name, const std::string& h, int code) {
        return io::fit(name, 11) + " " + io::fmt_f(15, 4, std::stod(h)) + " " + std::to_string(code) + "\n";
    };
    auto line = [](int nr, const std::string& from, const std::string& to, double sigma) {
        return io::fmt_i(4, nr) + " " + io::fit(from, 11) + " " + io::fit(to, 11) + io::fmt_f(15, 5, 1.0) +
               io::fmt_f(10, 5, sigma) + "\n";
    };
    const std::string control = "Anna\nNetz\n01.02.2026\n2\n5 0 0.05 0.9\n4 0 0 0 0 0 0\n0 0 0 1.0\n" +
                                rec("H1", "100", 4) + rec("N1", "102", 0) + rec("N2", "101", 0) +
                                rec("N3", "104", 0) + rec("H2", "104.2", 4) + line(1, "H1", "N1", 1.0) +
                                line(2, "N1", "N2", 1e-5) + line(3, "N2", "N3", 1e-5) + line(4, "N3", "H2", 1.0);
    const double vtpv = 0.04 * 0.005 * 0.005 / (2.0 + 2e-10);
    const std::string s0 = io::fmt_f(12, 10, std::sqrt(vtpv));
    ASSERT_EQ(s0, "0.0007071068");
    for (const SolverPath path : {SolverPath::dense, SolverPath::sparse}) {
        SCOPED_TRACE(path == SolverPath::dense ? "dense" : "sparse");
        ScratchDir dir;
        const std::string ctl = dir.write("kette.agl", control), rep = dir.path("kette.aus");
        RunOptions opt;
        opt.solver = path;
        const test::EngineRun r = test::run_engine(test::argtext(ctl, rep), "", opt);
        ASSERT_EQ(r.outcome.status, KAMIR_FINISHED) << r.outcome.message;
        const std::string report = read_file(rep);
        EXPECT_NE(report.find("SIGMA A-POSTERIORI      = " + s0), std::string::npos);
        EXPECT_NE(report.find("GLOBALTEST, TESTGROESSE =      0.02000"), std::string::npos);
        EXPECT_NE(report.find(">> MATH. MODELL WIRD AKZEPTIERT << "), std::string::npos);
    }
}
