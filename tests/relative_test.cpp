// Relative accuracy, confidence and sensitivity of point pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adjust/relative.h"
#include "reports/relativeaccuracy.h"
#include "fdist_reference.h"
#include "input_fixture.h"
#include "reports_fixture.h"

namespace kamir {
namespace {

using test::expect_block;
using test::find_line;

// Each case gives the expected confidence and sensitivity values a priori and a posteriori;
// a-posteriori degrees are min(nred, 500), and degrees of 2 or fewer reuse the a-priori values.
// For f = 10, t(0.975; 10) = 2.2281 is KKONPOS. Invalid alpha or beta yields all four values as
// zero.
TEST(RelativeParameters, WorkedValues)
{
    const struct {
        const char* what;
        double alpha, beta;
        int nred;
        double kkonpri, dsenpri, kkonpos, dsenpos;
    } cases[] = {
        {"f = 10", 0.05, 0.9, 10, 1.9634, 3.2460, 2.2281, 3.6037},
        // t(0.975; 500) = 1.9647: the a-posteriori degrees are capped at 500
        {"f = 2000 counts as 500", 0.05, 0.9, 2000, 1.9634, 3.2460, 1.9647, -1.0},
        {"f = 2 admits no test: a posteriori = a priori", 0.05, 0.9, 2, 1.9634, 3.2460, 1.9634, 3.2460},
        {"f = -3 likewise", 0.05, 0.9, -3, 1.9634, 3.2460, 1.9634, 3.2460},
        {"alpha = 1 is invalid", 1.0, 0.9, 10, 0, 0, 0, 0},
        {"beta <= alpha is invalid", 0.5, 0.5, 10, 0, 0, 0, 0},
        {"beta = 1 can never be reached", 0.05, 1.0, 10, 0, 0, 0, 0},
        {"beta above 1 neither", 0.05, 1.2, 10, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const RelativeParameters p = relative_parameters(c.alpha, c.beta, c.nred);
        EXPECT_NEAR(p.KKONPRI, c.kkonpri, 5e-5) << c.what;
        EXPECT_NEAR(p.DSENPRI, c.dsenpri, 5e-5) << c.what;
        EXPECT_NEAR(p.KKONPOS, c.kkonpos, 5e-5) << c.what;
        // A negative expected DSENPOS marks a case whose a-posteriori sensitivity is not checked,
        // as for f = 2000.
        if (c.dsenpos >= 0) {
            EXPECT_NEAR(p.DSENPOS, c.dsenpos, 5e-5) << c.what;
        }
    }
}

// The confidence value is the two-sided critical value and the
// sensitivity the shift that test detects with probability beta,
// checked with an F distribution computed independently.
TEST(RelativeParameters, MeanWhatTheyPromise)
{
    // Cases span strict and loose alpha, several beta values, a small redundancy and one above the
    // cap.
    const struct {
        double alpha, beta;
        int nred;
    } cases[] = {{0.05, 0.9, 10}, {0.01, 0.8, 25}, {0.1, 0.95, 3}, {0.05, 0.9, 2000}};
    for (const auto& c : cases) {
        const RelativeParameters p = relative_parameters(c.alpha, c.beta, c.nred);
        // The same cap of 500 degrees that relative_parameters applies to the a-posteriori values.
        const int f = std::min(c.nred, 500);
        // A two-sided t value squared is an F(1, f) value, so its upper tail must be alpha; the
        // a-priori values are checked with 700 degrees of freedom.
        EXPECT_NEAR(test::f_upper_tail(p.KKONPRI * p.KKONPRI, 1, 700), c.alpha, 1e-6);
        EXPECT_NEAR(test::f_upper_tail(p.KKONPOS * p.KKONPOS, 1, f), c.alpha, 1e-6);
        // With the squared sensitivity as noncentrality, the probability of exceeding the critical
        // value must equal beta.
        EXPECT_NEAR(test::f_power_mixture(p.KKONPRI * p.KKONPRI, 1, 700, p.DSENPRI * p.DSENPRI), c.beta, 1e-6);
        EXPECT_NEAR(test::f_power_mixture(p.KKONPOS * p.KKONPOS, 1, f, p.DSENPOS * p.DSENPOS), c.beta, 1e-6);
    }
}

// Columns 31-60 of a pair line: three numbers F10.6.
std::vector<double> figures(const std::string& line)
{
    std::vector<double> v;
    // Zero-based offsets 30, 40 and 50 give the three ten-column fields of columns 31-60.
    for (std::size_t at = 30; at < 60; at += 10) v.push_back(std::stod(line.substr(at, 10)));
    return v;
}

// Points A, B, A (again: the last one counts), H (hierarchical). The
// inverse holds cofactors Q for the heights 1..3 and, at position 4, an
// integration parameter that must not be taken for point H.
struct PairRun {
    // Only three heights are unknowns, so the fourth point H is not among them; NRED 10 and
    // SIGPOST 0.008 drive the a-posteriori figures. The duplicate name A resolves to its last
    // entry, index 3, which is why the pair sums in kPairs use row 3.
    explicit PairRun(const std::string& pairs) : run(pairs)
    {
        RunState& rs = run.rs;
        rs.net.card.IHOEH = 4;
        rs.net.card.IFALL = 2;
        rs.net.unk.heights = 3;
        rs.st.NRED = 10;
        rs.st.SIGPOST = 0.008;
        const char* names[] = {"A", "B", "A", "H"};
        // Names are fitted to 11 characters, the width that pair records are compared against.
        for (int k = 1; k <= 4; ++k) run.w.pts.NAMEH[static_cast<std::size_t>(k)] = io::fit(names[k - 1], 11);
        run.w.pts.index = NameIndex(run.w.pts.NAMEH, 4);
        const double q[4][4] = {{2.0, 0.5, 0.25, 0.7}, {0.5, 3.0, -0.5, 0.9}, {0.25, -0.5, 1.5, 0.4}, {0.7, 0.9, 0.4, 9.0}};
        // Q is filled with one-based indices, matching the points' numbering.
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) Q(i, j) = q[i - 1][j - 1];
    }
    RelativeAccuracy compute()
    {
        // The solution carries only the cofactors Q, a zero vector of five and an empty matrix;
        // IRELGEN pair lines are read from the control file.
        return relative_accuracy(run.rs, run.w.pts, DenseSolution(Q, RVec(5, 0.0), Matrix()),
                                 read_point_pairs(run.ch.control, run.rs.net.card.IRELGEN));
    }
    // Writes the report and results sections for the pairs that compute() returns.
    void relgen() { RELGEN(run.ch, run.rs, compute()); }
    test::InputRun run;
    Matrix Q{4, 4};
};

// Each name fills a twelve-column field, so the second name starts in column 13; the lines are
// numbered 1 to 5.
const char* const kPairs =
    "A           B\n"   // q = Q(2,2) + Q(3,3) - 2 Q(3,2) = 3 + 1.5 + 1 = 5.5
    "B           H\n"   // H fixed: q = Q(2,2) = 3
    "B           B\n"   // q = 0
    "B           X\n"   // X is no point
    "H           A\n";  // q = Q(3,3) = 1.5

// The record: q from the heights' cofactors (hand sums in kPairs), the
// figures from q and the parameters, nothing for a pair with an unknown name.
TEST(RelativeAccuracy, PairFiguresFromTheCofactorsOfTheHeightDifference)
{
    // IRELGEN 5 reads all five lines of kPairs.
    PairRun r(kPairs);
    r.run.rs.net.card.IRELGEN = 5;
    const RelativeAccuracy acc = r.compute();
    ASSERT_EQ(acc.pairs.size(), 5u);
    const struct {
        const char *from, *to;
        bool from_known, to_known;
        double q;
    } want[] = {{"A", "B", true, true, 5.5},
                {"B", "H", true, true, 3.0},
                {"B", "B", true, true, 0.0},
                {"B", "X", true, false, 0.0},
                {"H", "A", true, true, 1.5}};
    // Each pair keeps its control-file line, and an unknown name gives q = 0, so every figure is 0
    // too.
    for (std::size_t k = 0; k < 5; ++k) {
        const PairAccuracy& p = acc.pairs[k];
        const auto& w = want[k];
        EXPECT_EQ(p.pair.from, io::fit(w.from, 11)) << k;
        EXPECT_EQ(p.pair.to, io::fit(w.to, 11)) << k;
        EXPECT_EQ(p.pair.line, static_cast<long>(k) + 1) << k;
        EXPECT_EQ(p.from_known, w.from_known) << k;
        EXPECT_EQ(p.to_known, w.to_known) << k;
        EXPECT_DOUBLE_EQ(p.q, w.q) << k;
        // a priori s0 = 0.005 with 1.9634 and 3.2460; a posteriori 0.008
        // with f = 10: 2.2281 and 3.6037
        const double root = std::sqrt(w.q);
        EXPECT_NEAR(p.figures.sig_prio, 0.005 * root, 1e-15) << k;
        EXPECT_NEAR(p.figures.konf_prio, 0.005 * root * 1.9634, 2e-6) << k;
        EXPECT_NEAR(p.figures.sens_prio, 0.005 * root * 3.2460, 2e-6) << k;
        EXPECT_NEAR(p.figures.sig_post, 0.008 * root, 1e-15) << k;
        EXPECT_NEAR(p.figures.konf_post, 0.008 * root * 2.2281, 2e-6) << k;
        EXPECT_NEAR(p.figures.sens_post, 0.008 * root * 3.6037, 2e-6) << k;
    }
}

TEST(Relgen, PairLinesInReportAndResults)
{
    PairRun r(kPairs);
    r.run.rs.net.card.IRELGEN = 5;
    // Only pairs with figures are listed; pair 4 names no point and is checked separately below.
    r.run.rs.net.card.IANSATZ = 1;  // approach 1 keeps the adjustment's s0
    r.relgen();
    const auto res = r.run.results();

    const struct {
        std::string head;
        double q;
    } pairs[] = {{"    1 A           B          ", 5.5},
                 {"    2 B           H          ", 3.0},
                 {"    3 B           B          ", 0.0},
                 {"    5 H           A          ", 1.5}};
    for (const auto& p : pairs) {
        long at = -1;
        // The last line starting with the head is taken; the a-posteriori line follows it.
        for (std::size_t k = 0; k < res.size(); ++k)
            if (res[k].rfind(p.head, 0) == 0) at = static_cast<long>(k);
        ASSERT_GE(at, 0) << p.head;
        const std::string& prio_line = res[static_cast<std::size_t>(at)];
        const std::string& post_line = res[static_cast<std::size_t>(at) + 1];
        ASSERT_EQ(prio_line.size(), 60u);
        ASSERT_EQ(post_line.size(), 60u);
        // The a-posteriori line repeats no number or names, only blanks in its first 30 columns.
        EXPECT_EQ(post_line.substr(0, 30), std::string(30, ' '));
        const double root = std::sqrt(p.q);
        const std::vector<double> prio = figures(prio_line), post = figures(post_line);
        // a priori s0 = 0.005 with 1.9634 and 3.2460; a posteriori 0.008
        // with f = 10: 2.2281 and 3.6037
        EXPECT_NEAR(prio[0], 0.005 * root, 6e-7) << p.head;
        EXPECT_NEAR(prio[1], 0.005 * root * 1.9634, 2e-6) << p.head;
        EXPECT_NEAR(prio[2], 0.005 * root * 3.2460, 2e-6) << p.head;
        EXPECT_NEAR(post[0], 0.008 * root, 6e-7) << p.head;
        EXPECT_NEAR(post[1], 0.008 * root * 2.2281, 2e-6) << p.head;
        EXPECT_NEAR(post[2], 0.008 * root * 3.6037, 2e-6) << p.head;
    }
    // The skipped pair is written as a comment line starting with ";", naming the missing point
    // and its control-file line.
    const long unknown = find_line(res, ";    4 B           X           PUNKT X           NICHT IM "
                                        "PUNKTVERZEICHNIS (ZEILE 4) - UEBERSPRUNGEN");
    ASSERT_GE(unknown, 0);
    // Right after the skipped pair's line comes pair 5's head, so no figure line was written for
    // pair 4.
    EXPECT_EQ(res[static_cast<std::size_t>(unknown) + 1].substr(0, 6), "    5 ") << "the skipped pair has no figures";

    // The report shows the same lines, behind their carriage control.
    const auto rep = r.run.report();
    // Every results line that starts with four blanks, which includes the pair lines, must also
    // appear in the report.
    for (const std::string& line : res)
        if (line.rfind("    ", 0) == 0) {
            EXPECT_GE(find_line(rep, line), 0) << line;
        }
    // The report shows the skipped-pair message without the results file's leading ";".
    EXPECT_GE(find_line(rep, res[static_cast<std::size_t>(unknown)].substr(1)), 0);
}

TEST(Relgen, ReportHeadAndSectionHead)
{
    PairRun r("A           B\n");
    // A single pair isolates the head blocks.
    r.run.rs.net.card.IRELGEN = 1;
    r.relgen();
    // The head block checked below is 23 lines, and the one pair adds its two lines.
    EXPECT_EQ(r.run.ch.report.frame.LINECT, 7 + 23 + 2);
    const std::string rule(60, '-');
    // The rounded critical values 2.0, 2.2, 3.2 and 3.6 are the worked values for f = 10 at alpha
    // 5 % and beta 90 %.
    expect_block(r.run.report(),
                 {"RELATIVE GENAUIGKEITS-, KONFIDENZ- UND SENSITIVITAETSMASSE    ", rule, "",
                  "*** STATISTISCHE PARAMETER - VORGABEN ",
                  "IRRTUMSWAHRSCHEINLICHKEIT ALPHA [%]          =    5.0",
                  "AUFDECKWAHRSCHEINLICHKEIT  BETA [%]          =   90.0",
                  "REDUNDANZ FUER BERECHNUNG DER A-POST. WERTE  =     10", "",
                  "*** BERECHNETE STATISTISCHE PARAMETER",
                  "KRITISCHER WERT KONFIDENZINTERVALL A-PRIORI  =    2.0",
                  "KRITISCHER WERT KONFIDENZINTERVALL A-POST.   =    2.2",
                  "NICHTZENTRALITAETSPARAMETER LAMBDA A-PRIO.   =    3.2",
                  "NICHTZENTRALITAETSPARAMETER LAMBDA A-POST.   =    3.6", "", "", rule,
                  "*** ERGEBNISSE BZGL RELATIVER HOEHENUNTERSCHIEDE-ANGABEN [m]", rule,
                  "LFD.NR        VON        NACH     GENAU-    KONFI-  SENSITI-",
                  "                                  IGKEIT    DENZ    TIVITAET",
                  "                                  A-PRIO    A-PRIO    A-PRIO",
                  "                                  A-POST    A-POST    A-POST", rule});
    // The results section repeats the parameters, leaving out the redundancy, then the count and
    // two ";" header lines.
    expect_block(r.run.results(),
                 {"", "/RELATIVE FEHLER-, KONFIDENZ- UND SENSITIVITAETSANGABEN",
                  "IRRTUMSWAHRSCHEINLICHKEIT ALPHA [%]          =    5.0",
                  "AUFDECKWAHRSCHEINLICHKEIT  BETA [%]          =   90.0",
                  "KRITISCHER WERT KONFIDENZINTERVALL A-PRIORI  =    2.0",
                  "KRITISCHER WERT KONFIDENZINTERVALL A-POST.   =    2.2",
                  "NICHTZENTRALITAETSPARAMETER LAMBDA A-PRIO.   =    3.2",
                  "NICHTZENTRALITAETSPARAMETER LAMBDA A-POST.   =    3.6",
                  "ANZAHL                                       =     1",
                  "; NR(I)    VON(I)      NACH(I)  SIG_PRIO KONF_PRIO SENS_PRIO",
                  ";                               SIG_POST KONF_POST SENS_POST "});
}

// A planning run has no a-posteriori s0: whatever the residuals say, the
// a-posteriori figures use SIGMA0, as the global test settled it. An
// adjustment keeps its own s0 (from an independent least-squares
// solution). The pair's a-priori line gives SIGMA0*sqrt(q).
TEST(Relgen, APosterioriS0OnlyResetInPlanning)
{
    // ifall 1 is the planning run; ifall 2 is the adjustment.
    for (const int ifall : {1, 2}) {
        const test::Net net = test::free_net(ifall);
        test::SolvedRun run(net, "P1          P4\n");
        const RelativeAccuracy acc =
            relative_accuracy(run.rs, run.w.pts, *run.sol, read_point_pairs(run.ch.control, 1));
        const double s0_adjusted = test::adjust_net(net).lsq.s0post();
        // Without a clear gap from 0.005, the two branches could not be told apart.
        ASSERT_GT(std::fabs(s0_adjusted - 0.005), 1e-4);  // distinguishable from SIGMA0
        const double s0 = ifall == 1 ? 0.005 : s0_adjusted;
        ASSERT_EQ(acc.pairs.size(), 1u);
        const PairFigures& f = acc.pairs[0].figures;
        EXPECT_GT(f.sig_prio, 0.0);
        // sig_prio is 0.005 * sqrt(q), so dividing by 0.005 and multiplying by s0 gives the
        // expected a-posteriori value.
        EXPECT_NEAR(f.sig_post, f.sig_prio / 0.005 * s0, 1e-12) << ifall;
    }
}

TEST(Relgen, ControlFileEndingEarlyReportsThePairsFound)
{
    PairRun r(kPairs);
    // Seven pairs are asked for, but kPairs holds only five lines.
    r.run.rs.net.card.IRELGEN = 7;
    r.relgen();
    const auto rep = r.run.report();
    const auto res = r.run.results();
    EXPECT_GE(find_line(rep, "*** NUR 5 VON 7 PUNKTPAAREN GEFUNDEN"), 0);
    EXPECT_GE(find_line(rep, "*** DIE STEUERDATEI " + r.run.control_path + " ENDET NACH ZEILE 5"), 0);
    EXPECT_GE(find_line(res, "; NUR 5 VON 7 PUNKTPAAREN GEFUNDEN (STEUERDATEI ENDET NACH ZEILE 5)"), 0);
    // The count in the results shows the seven pairs requested, not the five found.
    EXPECT_GE(find_line(res, "ANZAHL                                       =     7"), 0);
}

}  // namespace
}  // namespace kamir
