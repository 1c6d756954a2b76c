// Header lines, parameter card, points, their order and the first pages.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/banner.h"
#include "core/stop.h"
#include "input/parameters.h"
#include "input/pointorder.h"
#include "input_fixture.h"
#include "kamir/version.h"
#include "support.h"

using namespace kamir;
using namespace kamir::test;

namespace {

// Report lines as printed: the record's carriage-control blank is gone,
// so a record written "after 10 blanks" shows 9.
std::string b(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Prefixes the nine blanks left of a 10X record, the indentation of nearly every expected report
// line below.
std::string b9(const std::string& s) { return b(9) + s; }
// A rule at the same indentation: rule9('=', 64) is 9 blanks and 64 equal signs, 73 characters.
std::string rule9(char c, int n) { return b(9) + std::string(static_cast<std::size_t>(n), c); }

// Report line of a listed point: 10X, A11, 2X, F15.4 (printed with 9 blanks).
std::string listed(const std::string& name11, const std::string& height15)
{
    // The two blanks separate the 11-character name from the 15-character height; movable points
    // get their accuracy column appended by the caller, as in the connected-network test.
    return b(9) + name11 + "  " + height15;
}

// Free network in case 2 with four points: einpar is checked page by page in the report, then in
// the results file and in the point classes it derives.
TEST(Einpar, FirstPagesAndResultsOfAFreeNetwork)
{
    // The first value of the fifth control line is the height count IHOEH, here matching the four
    // point records; codes 1 mark P1 and P3 as datum points.
    InputRun run(card_text("2", "4 0 0.05 0.9") + point_record("P1", "100.0", "1") +
                 point_record("P2", "101.5", "0") + point_record("P3", "103.25", "1") +
                 point_record("P4", "99.125", "0"));
    run.einpar();
    const auto rep = run.report();

    // Page 1: header, banner, case box, essential parameters.
    ASSERT_GT(rep.size(), 18u);
    // The report starts with the 79-dash header rule itself, because the first page gets no form
    // feed.
    EXPECT_EQ(rep[0], std::string(79, '-'));
    // The banner follows the seven header records, each of its lines indented by nine blanks.
    for (std::size_t k = 0; k < banner_lines().size(); ++k) EXPECT_EQ(rep[7 + k], b9(banner_lines()[k]));
    const std::size_t after_banner = 7 + banner_lines().size();
    // Expected lines after the banner: the case box, the essential-parameter block and the first
    // record of page 2, which carries the form feed.
    const std::vector<std::string> page1 = {
        "",
        "",
        b(15) + std::string(41, '*'),
        b(15) + "*    N E T Z A U S G L E I C H U N G    *",
        b(15) + std::string(41, '*'),
        "",
        "",
        rule9('=', 64),
        b9("=          W E S E N T L I C H E      P A R A M E T E R        ="),
        rule9('=', 64),
        b9("ANZAHL DER HOEHEN ZUM ZIEL-/LANDESSYSTEM :   4"),
        rule9('-', 64),
        b9("ANZAHL DER NIVELLIERTEN HOEHEN- "),
        b9("UNTERSCHIEDE IM ZIEL-/LANDESSYSTEM       :   0"),
        rule9('-', 64),
        b9("ANZAHL DER GPS-SESSIONS                  :   0"),
        rule9('=', 64),
        "\f" + std::string(79, '-'),
    };
    // Position-by-position comparison, so a mismatch reports its offset k.
    for (std::size_t k = 0; k < page1.size(); ++k) EXPECT_EQ(rep[after_banner + k], page1[k]) << k;

    // Page 2: heights; P1..P4 with codes 1,0,1,0 are ordered P4, P2, P3, P1.
    const std::vector<std::string> page2 = {
        "BERECHNUNGSDATUM : 01.02.2026     " + b(33) + "SEITE :   2",
        std::string(78, '-'),
        "",
        "",
        rule9('*', 39),
        b9("H O E H E N   I M   Z I E L S Y S T E M"),
        rule9('-', 39),
        b9(" F R E I E S   N E T Z "),
        rule9('-', 39),
        b9(" ANFELDERUNGS-/DATUMSPUNKTE :   2"),
        b9(" NICHT - DATUMSPUNKTE       :   2"),
        rule9('*', 39),
        rule9('-', 42),
        b9("PUNKTNUMMER          HOEHE     GENAUIGKEIT"),
        b9("                      (m)          (m)  "),
        rule9('-', 42),
        "",
        b(6) + "   ANFELDERUNGS- / DATUMSPUNKTE",
        b(6) + "   ============================",
        listed("P3         ", "       103.2500"),
        listed("P1         ", "       100.0000"),
        "",
        b(6) + "   NICHT - DATUMSPUNKTE",
        b(6) + "   ====================",
        listed("P4         ", "        99.1250"),
        listed("P2         ", "       101.5000"),
    };
    expect_block(rep, page2);
    // The last listed point must be the last report line, so nothing is printed after the lists.
    EXPECT_EQ(rep.back(), page2.back());
    // 7 header + 3 title + 9 network block + 4 table head + 2 x (3 + 2).
    EXPECT_EQ(run.ch.report.frame.LINECT, 33);
    // All of the heights block fits on page 2.
    EXPECT_EQ(run.ch.report.frame.PAGENO, 2);

    // A title line, then per class present a blank line, a tag, a column heading and one line per
    // point: 1 + 2 x (3 + 2) = 11.
    const auto res = run.results();
    ASSERT_EQ(res.size(), 11u);
    // rfind(prefix, 0) == 0 tests that the title starts with the case prefix; the title is 52
    // characters and from column 39 on ends with the version.
    EXPECT_EQ(res[0].rfind("/AUSGLEICHUNG - ", 0), 0u);
    EXPECT_EQ(res[0].size(), 52u);
    EXPECT_EQ(res[0].substr(39), ", VERSION " KAMIR_VERSION);
    const std::vector<std::string> sections = {
        "",
        "/DPT-PRIO",
        ";  NAMEH(I)            H0(I)",
        "P3                103.25000",
        "P1                100.00000",
        "",
        "/NPT-PRIO",
        "; NAMEH(I)                 H0(I)",
        "P4                 99.12500",
        "P2                101.50000",
    };
    // All lines after the title are compared at once.
    EXPECT_EQ(std::vector<std::string>(res.begin() + 1, res.end()), sections);

    // INETZ 1 is the free network; NNEU counts all four points of codes 0 and 1, NDAT the two of
    // code 1.
    EXPECT_EQ(run.rs.net.cls.INETZ, 1);
    EXPECT_EQ(run.rs.net.cls.NNEU, 4);
    EXPECT_EQ(run.rs.net.cls.NDAT, 2);
}

// Header texts longer than their fields are cut: the person to 65 characters, the date in the
// header record to 15.
TEST(Einpar, HeaderTextsAreCutToTheirFields)
{
    // Longer than the 65-character field, so the cut shows.
    const std::string person = "Anna Muster" + std::string(60, '.');  // 71 characters
    // Raw control text: person, project, date, case 2, then three card lines with zero heights, so
    // no point record follows.
    InputRun run(person + "\nNetz Nord\n01.02.2026 und weiter\n2\n0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 1\n");
    run.einpar();
    EXPECT_EQ(run.ch.report.frame.BEARBEITER, person.substr(0, 65));
    const auto rep = run.report();
    // The person fills the whole 65-character field, so no padding follows it.
    EXPECT_EQ(rep[1], "BEARBEITER : " + person.substr(0, 65));
    // Only the first 15 characters of the date appear, then 33 blanks and the page number
    // right-aligned in three places.
    EXPECT_EQ(rep[3], "BERECHNUNGSDATUM : 01.02.2026 und " + b(33) + "SEITE :   1");
}

// The fourth control line selects the case: each code tried other than 2 gives IFALL 1 (planning),
// 2 gives adjustment; the box and the results title follow IFALL.
TEST(Einpar, ComputationCaseFromLineFour)
{
    struct Case {
        const char* line4;
        int ifall;
        const char* box;
        const char* results_prefix;
    } cases[] = {
        {"0", 1, "*        N E T Z P L A N U N G          *", "/NETZPLANUNG  - "},
        {"1", 1, "*        N E T Z P L A N U N G          *", "/NETZPLANUNG  - "},
        {"3", 1, "*        N E T Z P L A N U N G          *", "/NETZPLANUNG  - "},
        {"2", 2, "*    N E T Z A U S G L E I C H U N G    *", "/AUSGLEICHUNG - "},
    };
    for (const Case& c : cases) {
        // One point of code 0 is enough for einpar to finish in each case.
        InputRun run(card_text(c.line4, "1 0 0 0") + point_record("P1", "100.0", "0"));
        run.einpar();
        EXPECT_EQ(run.rs.net.card.IFALL, c.ifall) << c.line4;
        EXPECT_GE(find_line(run.report(), b(15) + c.box), 0) << c.line4;
        const auto res = run.results();
        EXPECT_EQ(res[0].rfind(c.results_prefix, 0), 0u) << c.line4;
        EXPECT_EQ(res[0].size(), 52u);
    }
}

TEST(Einpar, CardValuesAndTheirReplacements)
{
    struct Case {
        const char* line5;
        const char* line7;
        double alpha, beta, globfak;
    } cases[] = {
        {"1 3 0 0.3", "0 0 0 0", 0.05, 0.9, 1.0},
        {"1 3 0.01 0.95", "0 0 0 2.5", 0.01, 0.95, 2.5},
        {"1 3 -1e-7 -0.6", "0 0 0 -1", 0.05, -0.6, 1.0},  // |BETA| >= 0.5 stays
        {"1 3 1e-6 0.5", "0 0 0 1e-10", 1e-6, 0.5, 1e-10},  // the limits themselves stay
    };
    for (const Case& c : cases) {
        // The sixth card line is the same in every case, so its fields INIV 7, IMODNIV 1, A3 from
        // the fourth decimal and NIVTST 2 show that the other lines leave them alone.
        InputRun run(card_text("2", c.line5, "7 1 0.001 0.002 0.003 0.004 2", c.line7) +
                     point_record("P1", "100.0", "0"));
        run.einpar();
        const ParameterCard& card = run.rs.net.card;
        // IRELGEN is the second value of the fifth line, 3 in every case.
        EXPECT_EQ(card.IRELGEN, 3);
        EXPECT_DOUBLE_EQ(card.ALPHA, c.alpha) << c.line5;
        EXPECT_DOUBLE_EQ(card.BETA, c.beta) << c.line5;
        EXPECT_DOUBLE_EQ(card.GLOBFAK, c.globfak) << c.line7;
        EXPECT_EQ(card.INIV, 7);
        EXPECT_EQ(card.IMODNIV, 1);
        EXPECT_DOUBLE_EQ(card.A3, 0.004);
        EXPECT_EQ(card.NIVTST, 2);
    }
}

// A free network without any code-1 point makes every point a datum point: IPTYP turns to 1 for
// all ten and the input order is kept.
TEST(Einpar, TenPointsWithoutDatumPointsAllBecomeDatumPoints)
{
    std::string pts;
    // Names Q1 to Q10 with heights 101 to 110, all code 0.
    for (int k = 1; k <= 10; ++k) pts += point_record("Q" + std::to_string(k), std::to_string(100 + k) + ".0", "0");
    InputRun run(card_text("2", "10 0 0 0") + pts);
    run.einpar();
    EXPECT_EQ(run.rs.net.cls.INETZ, 1);
    EXPECT_EQ(run.rs.net.cls.NDAT, 10);
    for (int k = 1; k <= 10; ++k) {
        // The point arrays are 1-based, so index k is the k-th point.
        EXPECT_EQ(run.w.pts.IPTYP[static_cast<std::size_t>(k)], 1);
        EXPECT_EQ(run.name(k), io::fit("Q" + std::to_string(k), 11));
    }
    const auto rep = run.report();
    EXPECT_GE(find_line(rep, b9(" ANFELDERUNGS-/DATUMSPUNKTE :  10")), 0);
    EXPECT_GE(find_line(rep, b9(" NICHT - DATUMSPUNKTE       :   0")), 0);
    // find_line gives a negative value for a missing line: the empty class keeps its count line
    // with 0 but gets no list heading.
    EXPECT_LT(find_line(rep, b(6) + "   NICHT - DATUMSPUNKTE"), 0);
    const auto res = run.results();
    // Likewise the results file has no section for the empty class.
    EXPECT_LT(find_line(res, "/NPT-PRIO"), 0);
    // Q10 ends the results file, so the datum section keeps the input order.
    EXPECT_EQ(res.back(), "Q10               110.00000");
}

// Connected network (INETZ 2): code 2 is movable, 0 and 1 are new, 4 is hierarchical; the order,
// the weight matrix and both listings are checked.
TEST(Einpar, ConnectedNetworkOrderWeightsAndLists)
{
    // Codes 4, 2, 0, 2 become the order P4, P2, P3, P1 (codes 2, 2, 0, 4).
    InputRun run(card_text("2", "4 0 0 0") + point_record("P1", "100.0", "4") +
                 point_record("P2", "101.0", "2", "0.0025") + point_record("P3", "102.0", "") +
                 point_record("P4", "103.0", "2", "0.01"));
    run.einpar();
    const PointClasses& cls = run.rs.net.cls;
    EXPECT_EQ(cls.INETZ, 2);
    EXPECT_EQ(cls.NBEW, 2);
    EXPECT_EQ(cls.NPSEUD, 2);
    EXPECT_EQ(cls.NNEU, 1);
    EXPECT_EQ(cls.NHIER, 1);
    const char* order[] = {"P4", "P2", "P3", "P1"};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(run.name(k), io::fit(order[k - 1], 11));

    // Weights (0.005 / sigma)^2: 0.25 for 0.01 m, 4 for 0.0025 m.
    const Matrix& n = run.w.ne.NMAT;
    // P4 (sigma 0.01) now stands first: (0.005 / 0.01)^2 = 0.25; P2 (sigma 0.0025) second: (0.005
    // / 0.0025)^2 = 4.
    EXPECT_DOUBLE_EQ(n(1, 1), 0.25);
    EXPECT_DOUBLE_EQ(n(2, 2), 4.0);
    EXPECT_DOUBLE_EQ(run.w.pts.PBEW[1], 0.25);
    EXPECT_DOUBLE_EQ(run.w.pts.PBEW[2], 4.0);
    // The standard deviations stay as read.
    EXPECT_DOUBLE_EQ(run.w.pts.SIGMA[1], 0.01);
    EXPECT_DOUBLE_EQ(run.w.pts.SIGMA[2], 0.0025);
    // 1-based loop over the whole matrix: every entry except the first two diagonal ones, which
    // belong to the movable points, must be zero.
    for (int i = 1; i <= n.rows(); ++i)
        for (int j = 1; j <= n.cols(); ++j)
            if (!(i == j && i <= 2)) {
                EXPECT_EQ(n(i, j), 0.0) << i << "," << j;
            }

    // 7 header, 3 title, 11 network block, 4 table head, then 3 heading lines plus one per point
    // for each list of 2, 1 and 1 points.
    EXPECT_EQ(run.ch.report.frame.LINECT, 7 + 3 + 11 + 4 + 3 + 2 + 3 + 1 + 3 + 1);
    // Only movable points carry the accuracy column; the hierarchical points are listed last.
    expect_block(run.report(), {
                                   rule9('-', 39),
                                   b9("A N G E S C H L O S S E N E S   N E T Z"),
                                   rule9('-', 39),
                                   b9(" BEWEGLICHE  ANSCHLUSSPUNKTE :   2"),
                                   b9(" HIERARISCHE ANSCHLUSSPUNKTE :   1"),
                                   b9("                  NEU-PUNKTE :   1"),
                                   rule9('*', 39),
                                   "",
                                   rule9('-', 42),
                                   b9("PUNKTNUMMER          HOEHE     GENAUIGKEIT"),
                                   b9("                      (m)          (m)  "),
                                   rule9('-', 42),
                                   "",
                                   b(6) + "   BEWEGLICHE ANSCHLUSSPUNKTE",
                                   b(6) + "   ==========================",
                                   listed("P4         ", "       103.0000") + "    0.010000",
                                   listed("P2         ", "       101.0000") + "    0.002500",
                                   "",
                                   b(6) + "   NEU-PUNKTE",
                                   b(6) + "   ==========",
                                   listed("P3         ", "       102.0000"),
                                   "",
                                   b(6) + "   HIERARCHISCHE ANSCHLUSSPUNKTE",
                                   b(6) + "   =============================",
                                   listed("P1         ", "       100.0000"),
                               });
    const auto res = run.results();
    // Three sections follow the title: movable points with H and SIGMA under /FPS-PRIO, the new
    // point under /NPT-PRIO, the hierarchical one under /FPA-PRIO.
    EXPECT_EQ(std::vector<std::string>(res.begin() + 1, res.end()),
              (std::vector<std::string>{
                  "",
                  "/FPS-PRIO",
                  "; NAMEH(I)          H(I)      SIGMA(I)",
                  "P4                103.00000    0.01000",
                  "P2                101.00000    0.00250",
                  "",
                  "/NPT-PRIO",
                  "; NAMEH(I)             H0(I)",
                  "P3                102.00000",
                  "",
                  "/FPA-PRIO",
                  ";   NAMEH(I)         H(I)",
                  "P1                100.00000",
              }));
}

// The second value of the seventh card line, IANSATZ, picks the integration approach printed after
// the session lines; one session is given so that the block appears.
TEST(Einpar, IntegrationModelLines)
{
    // The scale line is the one codes 11 and 31 add; plane and quadric are the polynomial lines
    // shared by codes 31 and 4.
    const std::string eq = rule9('=', 64), dash = rule9('-', 64);
    const std::string scale = b9("ZUS. MASZSTABS-TERM    :       + M * DHgps                      ");
    const std::string plane = b9("INTEGRATIONS-ANSATZ    :  Hgps =  Hziel +  A*RE    +     B*HO ");
    const std::string quadric = b9("                          +  C*(RE**2) + D*(HO*RE) + E*(HO**2) ");
    struct Case {
        int code;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {eq, b9("SESSIONZUSAMMENSCHLUSS FUER GPS-HOEHENDIFFERENZEN"), eq}},
        {11,
         {eq, b9("INTEGRATIONS-ANSATZ    :  DHgps = DHziel +  A*RE   +   B*HO     "), dash,
          b9(" INTEGRATIONS-PARAMETER:                      A und B"), "", scale, eq}},
        {2,
         {eq, b9(" INTEGRATIONS-ANSATZ   :  Hgps =  Hziel +                       "),
          b9("                             C*(RE**2) + D*(HO*RE) +  E*(HO**2) "), dash,
          b9(" INTEGRATIONS-PARAMETER:            C,    D    und      E "), "", eq}},
        {31,
         {eq, plane, quadric, dash, b9("INTEGRATIONS-PARAMETER :     A,  B,  C,  D  und  E "), "", scale, eq, "",
          ""}},
        {4,
         {eq, plane, quadric, b9("                          +      F*(RE**3) + G*(RE**2)*(HO)  "),
          b9("                          +      H*(RE)*(HO**2) + I*(HO**3)  "), dash,
          b9("INTEGRATIONS-PARAMETER :   A,  B,  C,  D,  E,  F,  G,  H,  I"), "", eq, "", ""}},
    };
    // Each expected block ends with the form feed of page 2, so the approach lines must be the
    // last ones on page 1.
    for (const Case& c : cases) {
        InputRun run(card_text("2", "1 0 0 0", "0 0 0 0 0 0 0", "1 " + std::to_string(c.code) + " 0 1") +
                     point_record("P1", "100.0", "0"));
        run.einpar();
        std::vector<std::string> expected = {b9("ANZAHL DER GPS-SESSIONS                  :   1"),
                                             b9("TYP DER GPS-SESSIONS                     : HOEHEN-DIFFERENZEN")};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back("\f" + std::string(79, '-'));
        SCOPED_TRACE(c.code);
        expect_block(run.report(), expected);
    }
}

// A code outside the table would compute a session combination without
// parameters in silence; with sessions it stops the run at the card.
TEST(Einpar, UnknownIntegrationCodeStopsNamingCodeAndLine)
{
    // Invalid codes, each with a short reason that SCOPED_TRACE shows on failure.
    const struct {
        int code;
        const char* why;
    } cases[] = {
        {5, "no fifth family"},
        {12, "scale digit other than 1"},
        {13, "typo of 31"},
        {10, "scale term without a polynomial"},
        {42, "scale digit 2 of the cubic family"},
        {-1, "negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        InputRun run(card_text("2", "1 0 0 0", "0 0 0 0 0 0 0", "1 " + std::to_string(c.code) + " 0 1") +
                     point_record("P1", "100.0", "0"));
        // einpar must throw RunStop; reaching ADD_FAILURE means it did not.
        try {
            run.einpar();
            ADD_FAILURE() << "no stop for code " << c.code;
        } catch (const RunStop& s) {
            EXPECT_EQ(s.status, KAMIR_INPUT_ERROR);
            const std::string reason = s.what();
            EXPECT_NE(reason.find("IANSATZ = " + std::to_string(c.code) + " ("), std::string::npos) << reason;
            EXPECT_NE(reason.find("Zeile 7"), std::string::npos) << reason;
        }
        // The report gets the message, the file and line, and the abort line; the screen gets the
        // message with a leading blank.
        const std::vector<std::string> message = {
            "INTEGRATIONSANSATZ " + std::to_string(c.code) +
                " UNZULAESSIG (ZULAESSIG SIND 0, 1, 11, 2, 21, 3, 31, 4 UND 41)",
            "DATEI " + run.control_path + ", ZEILE 7",
            ">> PROGRAMM-ABBRUCH <<",
        };
        expect_block(run.report(), message);
        EXPECT_NE(run.screen().find(" INTEGRATIONSANSATZ " + std::to_string(c.code) + " UNZULAESSIG"),
                  std::string::npos);
    }
    // Without sessions the code is never used, and every valid code passes.
    for (const int code : {13, 0, 1, 11, 2, 21, 3, 31, 4, 41}) {
        // 13 is invalid but passes with zero sessions; every other listed code is valid and gets
        // one session.
        const int sessions = code == 13 ? 0 : 1;
        InputRun run(card_text("2", "1 0 0 0", "0 0 0 0 0 0 0",
                               std::to_string(sessions) + " " + std::to_string(code) + " 0 1") +
                     point_record("P1", "100.0", "0"));
        EXPECT_NO_THROW(run.einpar()) << code;
    }
}

// Capacity overruns give four message lines plus the abort line, with the carriage-control blank
// removed in the report and kept on the screen.
TEST(Einpar, LimitMessagesGoToReportAndScreen)
{
    struct Case {
        const char* line5;
        const char* line6;
        const char* line7;
        std::vector<std::string> message;
    } cases[] = {
        {"3 0 0 0", "0 0 0 0 0 0 0", "0 0 0 1",
         {" ANZAHL DER HOEHEN IM KOORDINATENVERZEICHNIS    3 ZU HOCH", " AKTUELLE ANZAHL, IHOEH  =    3",
          " MAXIMALE ANZAHL, N      =    2", " ==> WERT \"N\" IN DER PARAMETERKARTE AUF \"IHOEH\" ERHOEHEN"}},
        {"1 0 0 0", "13 0 0 0 0 0 0", "0 0 0 1",
         {" ANZAHL DER NIVELLIERTEN HOEHENUNTERSCHIEDE    13 ZU HOCH", " AKTUELLE ANZAHL, INIV   =   13",
          " MAXIMALE ANZAHL, MDH    =    2", " ==> WERT \"MDH\" IN DER PARAMETERKARTE AUF \"INIV\" ERHOEHEN"}},
        {"1 0 0 0", "0 0 0 0 0 0 0", "2 0 0 1",
         {" ANZAHL DER RELATIVEN GPS-SESSIONS     2 ZU HOCH", " AKTUELLE ANZAHL, ISESS  =    2",
          " MAXIMALE ANZAHL, NS     =    1", " ==> WERT \"NS\" IN DER PARAMETERKARTE AUF \"ISESS\" ERHOEHEN"}},
    };
    // Non-const reference, because the loop appends to each case's message.
    for (Case& c : cases) {
        // The abort line ends every message.
        c.message.push_back(" >> PROGRAMM-ABBRUCH <<");
        // Capacities of one point, one levelling observation, no session.
        InputRun run(card_text("2", c.line5, c.line6, c.line7) + point_record("P1", "100.0", "0"),
                     ScanCounts{1, 1, 0, 0});
        // One point, one levelling observation and no session are allowed, so 3 heights, 13
        // observations and 2 sessions each exceed their capacity.
        EXPECT_THROW(run.einpar(), RunStop);
        std::vector<std::string> printed, screen;
        for (const std::string& m : c.message) {
            // substr(1) drops the leading blank that the report prints as carriage control.
            printed.push_back(m.substr(1));
            screen.push_back(m);
        }
        SCOPED_TRACE(c.message[0]);
        expect_block(run.report(), printed);
        // The screen must hold exactly these lines and nothing else.
        EXPECT_EQ(lines_of(run.screen()), screen);
    }
}

// P2 of code 2 with a blank sigma gets variance 0, which stops einpar; P1, read before, already
// has code 0.
TEST(Einpar, StochasticPointWithoutVarianceStops)
{
    // A blank type column is code 0; a blank sigma of code 2 reads as 0.
    InputRun run(card_text("2", "2 0 0 0") + point_record("P1", "100.0", "") + point_record("P2", "101.0", "2"));
    EXPECT_THROW(run.einpar(), RunStop);
    EXPECT_EQ(run.w.pts.IPTYP[1], 0);
    // The point name is printed in its 11-character field, so blanks follow P2.
    expect_block(run.report(), {"BEWGEGLICHER ANSCHLUSSPUNKT MIT VARIANZ=0, UNZULAESSIG !", "PUNKTNAME P2         "});
    EXPECT_EQ(run.screen(), "");  // library mode: only limits reach the screen
}

TEST(Einpar, UnknownPointTypeStopsNamingThePoint)
{
    InputRun run(card_text("2", "2 0 0 0") + point_record("P1", "100.0", "0") + point_record("P2", "101.0", "3"));
    EXPECT_THROW(run.einpar(), RunStop);
    const std::vector<std::string> message = {
        "PUNKTTYP 3 UNZULAESSIG (ZULAESSIG SIND 0, 1, 2 UND 4)",
        "PUNKTNAME P2         ",
        "DATEI " + run.control_path + ", ZEILE 9",
        ">> PROGRAMM-ABBRUCH <<",
    };
    expect_block(run.report(), message);
    EXPECT_NE(run.screen().find(" PUNKTTYP 3 UNZULAESSIG"), std::string::npos);
}

// The whole engine runs from an argument text; the letter in P2's height ends the run with
// KAMIR_INPUT_ERROR and the report names file, line and field.
TEST(Einpar, LetterInAHeightNamesFileLineAndField)
{
    ScratchDir dir;
    const std::string control = dir.write(
        "netz.agl", card_text("2", "2 0 0 0") + point_record("P1", "100.0", "1") + point_record("P2", "10l.5", "1"));
    const EngineRun r = run_engine(argtext(control, dir.path("netz.aus")));
    EXPECT_EQ(r.outcome.status, KAMIR_INPUT_ERROR);
    const auto rep = lines_of(read_file(dir.path("netz.aus")));
    EXPECT_GE(find_line(rep, "DATEI   : " + control), 0);
    EXPECT_GE(find_line(rep, "ZEILE   : 9"), 0);
    EXPECT_GE(find_line(rep, "FELD    : H0 (Spalten 13-27)"), 0);
}

// Point tables for the reordering: names "1", "2", ... with heights 10*k.
PointTable table_of(const std::vector<int>& codes)
{
    // The table is 1-based: slot 0 is an unused blank entry, so each array has count + 1 elements.
    PointTable pts;
    const std::size_t n = codes.size() + 1;
    pts.NAMEH.assign(n, std::string(11, ' '));
    pts.IPTYP.assign(n, 0);
    pts.H0.assign(n, 0.0);
    pts.SIGMA.assign(n, 0.0);
    for (std::size_t k = 1; k < n; ++k) {
        pts.NAMEH[k] = io::fit(std::to_string(k), 11);
        pts.IPTYP[k] = codes[k - 1];
        // Height 10*k and sigma k let every field show which original point it came from.
        pts.H0[k] = 10.0 * static_cast<double>(k);
        pts.SIGMA[k] = static_cast<double>(k);
    }
    return pts;
}

// The reordering must move all four fields of a point together; order gives, for each new
// position, the original point that lands there.
TEST(PointOrder, ExchangesAsSpecifiedMoveWholePoints)
{
    struct Case {
        std::vector<int> codes;
        bool connected;
        std::vector<int> order;  // original positions, in the new order
    } cases[] = {
        {{1, 0, 1, 0}, false, {4, 2, 3, 1}},
        {{1, 1, 0, 0, 1, 0}, false, {4, 6, 3, 1, 5, 2}},
        {{1, 1, 1}, false, {1, 2, 3}},
        {{4, 2, 0, 2}, true, {4, 2, 3, 1}},
        // The searches run on after an exchange: traced by hand.
        {{4, 2, 0, 0, 2, 0, 4}, true, {5, 2, 6, 4, 3, 1, 7}},
        {{0, 2, 1}, true, {2, 1, 3}},  // no code 4: the new points stay as they are
    };
    for (const Case& c : cases) {
        PointTable pts = table_of(c.codes);
        const int n = static_cast<int>(c.codes.size());
        int nbew = 0, nneu = 0, nhier = 0, ndat = 0;
        // Class counts as the reordering takes them: NNEU counts codes 0 and 1, NDAT code 1 only.
        for (int code : c.codes) {
            nbew += code == 2;
            nneu += code == 0 || code == 1;
            nhier += code == 4;
            ndat += code == 1;
        }
        if (c.connected) reorder_connected(pts, n, nbew, nneu, nhier);
        else reorder_free(pts, n, ndat);
        for (int k = 1; k <= n; ++k) {
            const auto p = static_cast<std::size_t>(k);
            const int from = c.order[p - 1];
            EXPECT_EQ(pts.NAMEH[p], io::fit(std::to_string(from), 11)) << "position " << k;
            EXPECT_EQ(pts.IPTYP[p], c.codes[static_cast<std::size_t>(from - 1)]);
            // Height and sigma are checked apart from the name, so a field left behind by a swap
            // shows up.
            EXPECT_EQ(pts.H0[p], 10.0 * from);
            EXPECT_EQ(pts.SIGMA[p], static_cast<double>(from));
        }
    }
}

// The exchanges exactly as the rule states them, one by one, for the
// orderings that take one pass.
void exchange_by_rule(std::vector<int>& codes, std::vector<int>& order, bool connected, int nbew, int nneu,
                      int ndat)
{
    // n is the point count; positions are 1-based in the lambdas below.
    const int n = static_cast<int>(codes.size());
    const auto swap_at = [&](int a, int b) {
        std::swap(codes[static_cast<std::size_t>(a - 1)], codes[static_cast<std::size_t>(b - 1)]);
        std::swap(order[static_cast<std::size_t>(a - 1)], order[static_cast<std::size_t>(b - 1)]);
    };
    const auto code = [&](int k) { return codes[static_cast<std::size_t>(k - 1)]; };
    // Free network: each code-1 point in front of the last NDAT positions swaps with the first
    // code-0 point among them and stops; codes 1,0,1,0 give order 4,2,3,1.
    if (!connected) {
        for (int i = 1; i <= n - ndat; ++i)
            if (code(i) == 1)
                for (int j = n - ndat + 1; j <= n; ++j)
                    if (code(j) == 0) {
                        swap_at(i, j);
                        break;
                    }
        return;
    }
    // Connected: each of the first NBEW positions not holding code 2 swaps in turn with every
    // later code-2 point, with no break; codes 4,2,0,2 pass through orders 2,1,3,4 and 4,1,3,2 to
    // 4,2,3,1.
    for (int i = 1; i <= nbew; ++i)
        if (code(i) != 2)
            for (int j = i + 1; j <= n; ++j)
                if (code(j) == 2) swap_at(i, j);
    // Only when hierarchical points exist, each slot from NBEW+1 to NBEW+NNEU swaps with every
    // later code 0 or 1, which fills those slots with new points ahead of the code-4 ones.
    if (n - nbew - nneu > 0)
        for (int i = nbew + 1; i <= nbew + nneu; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (code(j) == 0 || code(j) == 1) swap_at(i, j);
}

// Random tables, alternating connected and free, compared with exchange_by_rule; the fixed seed
// makes every failure repeat.
TEST(PointOrder, OnePassOrderingEqualsTheExchangesOneByOne)
{
    std::mt19937 random(20261213);
    for (int trial = 0; trial < 400; ++trial) {
        const bool connected = trial % 2 == 0;
        // n runs from 1 to 40.
        const int n = 1 + static_cast<int>(random() % 40);
        std::vector<int> codes;
        int nbew = 0, nneu = 0, nhier = 0, ndat = 0;
        for (int k = 0; k < n; ++k) {
            // Free tables draw only codes 0 and 1, connected ones 0, 1, 2 and 4.
            const int c = connected ? std::vector<int>{0, 1, 2, 4}[random() % 4] : static_cast<int>(random() % 2);
            codes.push_back(c);
            nbew += c == 2;
            nneu += c == 0 || c == 1;
            nhier += c == 4;
            ndat += c == 1;
        }
        // order starts as 1..n and follows the swaps of the rule.
        std::vector<int> order(codes.size()), rule_codes = codes;
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k + 1);
        exchange_by_rule(rule_codes, order, connected, nbew, nneu, ndat);

        PointTable pts = table_of(codes);
        if (connected) reorder_connected(pts, n, nbew, nneu, nhier);
        else reorder_free(pts, n, ndat);
        for (int k = 1; k <= n; ++k) {
            const auto p = static_cast<std::size_t>(k);
            const int from = order[p - 1];
            // ASSERT ends the test at the first mismatch, so one wrong ordering does not flood the
            // output.
            ASSERT_EQ(pts.NAMEH[p], io::fit(std::to_string(from), 11)) << "trial " << trial << " position " << k;
            ASSERT_EQ(pts.IPTYP[p], rule_codes[p - 1]);
            ASSERT_EQ(pts.H0[p], 10.0 * from);
            ASSERT_EQ(pts.SIGMA[p], static_cast<double>(from));
        }
    }
}

}  // namespace
