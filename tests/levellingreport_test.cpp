// The levelling results: report lines of both cases, gross-error blocks
// and their paging, the group accuracy block and "/TERR_DH-POST", checked
// against the layouts and against independently computed figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "loop_network.h"
#include "reports/levellingreport.h"
#include "reports_fixture.h"

using namespace kamir;
using namespace kamir::test;

namespace {

std::vector<std::string> levelling_report(SolvedRun& run)
{
    NIVAUS(run.ch, run.rs, run.w.pts, LevellingResults(run.rs, run.w.pts, run.w.niv, *run.sol));
    return run.report();
}

const std::string kNames1 = "   1  A             B          ";  // 1X,I4,2X,A11,3X,A11 without control
const std::string kNames4 = "   4  C             D          ";

TEST(LevellingReport, AdjustmentLinesAndGrossErrorBlocks)
{
    SolvedRun run(loop_with_spur(2, 1));
    const std::vector<std::string> lines = levelling_report(run);

    expect_block(lines, {
                            "    " + std::string(64, '*'),
                            "    N I V. - H O E H E N   N A C H   D E R   A U S G L E I C H U N G",
                            "    " + std::string(64, '*'),
                            "",
                            "",
                            "NIVELLEMENT - AUSGLEICHUNGSFALL",
                        });
    expect_block(lines, {
                            "B-NR.  VON-PUNKT     NACH-PUNKT   BEOB-DH    GENAU     VERB   EV  TPRIO  TPOST",
                            "                                    (m)       (m)       (m)   (%)  (-)    (-) ",
                            std::string(78, '-'),
                            "",
                            // DH, GENAU = s0post, v = -w/3, 100 r, TPRIO, TPOST.
                            kNames1 + "   1.05000  0.02887  -0.01667   33.   5.8   1.0",
                            // GF = -v/r = w, EP = sqrt(2/3) GF, EFX = GF sqrt(2/3)/s0post
                            // = sqrt 2, EFX*SP = EFX s0post sqrt(5/3).
                            std::string(48, ' ') + " >>> GF    =    0.05000 (m)",
                            std::string(52, ' ') + " EP    =    0.04082 (m)",
                            std::string(52, ' ') + " EFX   =        1.4 (-)",
                            std::string(52, ' ') + " EFX*SP=    0.05270 (m)",
                        });
    // Not controlled: its own layout, VERB of the spur (0 up to rounding)
    // between GENAU and the marker.
    const std::string spur = line_starting(lines, kNames4 + "    1.0000   0.0289 ");
    ASSERT_EQ(spur.size(), kNames4.size() + 20 + 7 + 18) << spur;
    EXPECT_EQ(spur.substr(spur.size() - 18), "    0.   >> N.K <<");

    const std::vector<std::string> htb = run.results();
    const std::vector<std::string> sec = section(htb, "/TERR_DH-POST");
    ASSERT_EQ(sec.size(), 6u);
    EXPECT_EQ(sec[0], "NIVTST =    1");
    EXPECT_EQ(sec[1], "; NR   VON-PKT      NACH-PKT     BEOB-DH   GENAU     VERB RED  "
                      "TPRIO TPOST    GF    EP  EF   EF*SP");
    EXPECT_EQ(sec[2], "   1 A           B               1.05000 0.02887"
                      " -0.01667  33.  5.8  1.0  0.0500  0.0408 1.4  0.0527");
    EXPECT_EQ(sec[3], "   2 B           C               1.00000 0.02887"
                      " -0.01667  33.  5.8  1.0  0.0500  0.0408 1.4  0.0527");
    EXPECT_EQ(sec[4], "   3 C           A              -2.00000 0.02887"
                      " -0.01667  33.  5.8  1.0  0.0500  0.0408 1.4  0.0527");
    EXPECT_EQ(sec[5].substr(0, 48), "   4 C           D               1.00000 0.02887");
    EXPECT_EQ(sec[5].substr(57), "   0.   >> N.K <<");
}

TEST(LevellingReport, PlanningLines)
{
    // GRZW = delta0 s0 / sqrt(1/3) = 0.035981 with delta0 = 4.1547,
    // EP = sqrt(2/3) GRZW = 0.029378, EFX = delta0 sqrt 2 = 5.876,
    // EFX*SP = EFX s0 sqrt(5/3) = 0.037926.
    SolvedRun run(loop_with_spur(1, 1));
    const std::vector<std::string> lines = levelling_report(run);
    expect_block(lines, {
                            "B-NR.  VON-PUNKT     NACH-PUNKT   BEOB-DH   GENAU  EV   GRZW    EP   EFX EFX*SP",
                            "                                    (m)      (m)   (%)   (m)   (m)   (-)   (m) ",
                            std::string(79, '-'),
                            "",
                            kNames1 + "    1.0000 0.00500  33. 0.036  0.029  5.9  0.038",
                        });
    EXPECT_GE(find_line(lines, kNames4 + "    1.0000 0.00500  >>   Nicht  kontrolliert  <<"), 0);
    EXPECT_GE(find_line(lines, "NIVELLEMENT - AUSGABEN IM NETZPLANUNGSFALL"), 0);

    const std::vector<std::string> sec = section(run.results(), "/TERR_DH-POST");
    ASSERT_EQ(sec.size(), 6u);
    EXPECT_EQ(sec[1], "; NR       VON-PKT     NACH-PKT  BEOB-DH  GENAU   VERB    RED "
                      "TPRIO TPOST GRZW    EP     EFX  EFX*SP");
    EXPECT_EQ(sec[2], "   1 A           B               1.00000 0.00500"
                      "  0.00000  33.  0.0  0.0  0.0360  0.0294 5.9  0.0379");
    EXPECT_EQ(sec[5], "   4 C           D               1.00000  0.0050"
                      "0 0.00000   0.  >>   Nicht  kontrolliert  <<");
}

TEST(LevellingReport, GroupAccuracyBlock)
{
    struct Case {
        Net net;
        const char *red, *omega, *sigma, *factor;
    };
    Net spur;
    spur.points = {{"A", 100.0, 4}, {"B", 101.0, 0}};
    spur.lines = {{"A", "B", 1.003, 0.005}};
    const Case cases[] = {
        // Sum r = 1, Omega = 3 (w/3)^2 = 0.000833333, s_g = sqrt(Omega/1).
        {loop_with_spur(2, 1), "       1.000", " 0.000833333", "     0.02887", "        5.77"},
        // No redundancy: s_g = s0, factor 1.
        {spur, "       0.000", " 0.000000000", "     0.00500", "        1.00"},
    };
    for (const Case& c : cases) {
        SolvedRun run(c.net);
        const std::vector<std::string> lines = levelling_report(run);
        const std::string in10 = std::string(9, ' '), in15 = std::string(14, ' ');
        expect_block(lines, {
                                in10 + std::string(54, '='),
                                in10 + "GENAUIGKEITSBEWERTUNG / A-POSTERIORI-VARIANZSCHAETZUNG",
                                in10 + "        -    N I V E L L E M E N T   -                ",
                                in10 + std::string(54, '='),
                                "",
                                in15 + "TEILREDUNDANZSUMME   : " + c.red,
                                in15 + "OMEGA-ANTEIL         : " + c.omega,
                                in15 + "A-POSTERIORI VARIANZ : " + c.sigma,
                                in15 + "GENAUIGKEITS-FAKTOR  : " + c.factor,
                            });
    }
}

TEST(LevellingReport, GrossErrorBlockNeverSplitsAcrossPages)
{
    // Thirteen spur lines, then the loop: its first line is the 14th table
    // line and brings the count to 7 + 5 + 25 + 5 + 14 = 56, so its block
    // of four lines starts on the next page.
    Net net = loop_with_spur(2, 1);
    net.points.pop_back();
    net.lines.pop_back();
    for (int k = 13; k >= 1; --k) {
        net.points.push_back({"S" + std::to_string(k), 100.0 + k, 0});
        net.lines.insert(net.lines.begin(), {"A", "S" + std::to_string(k), static_cast<double>(k), 0.005});
    }
    SolvedRun run(net);
    const std::vector<std::string> lines = levelling_report(run);
    const long obs = find_line(lines, "  14" + kNames1.substr(4) + "   1.05000  0.02887  -0.01667   33.   5.8   1.0");
    ASSERT_GE(obs, 0);
    const auto at = static_cast<std::size_t>(obs);
    ASSERT_LT(at + 8, lines.size());
    EXPECT_EQ(lines[at + 1], "\f" + std::string(79, '-'));  // the next page's header
    EXPECT_EQ(lines[at + 8], std::string(48, ' ') + " >>> GF    =    0.05000 (m)");
}

TEST(LevellingReport, RuleOutsideTheTableWritesNoRecordsForControlledLines)
{
    SolvedRun run(loop_with_spur(2, 7));
    const std::vector<std::string> lines = levelling_report(run);
    EXPECT_GE(find_line(lines, kNames1 + "   1.05000  0.02887  -0.01667   33.   5.8   1.0"), 0);
    for (const std::string& l : lines) EXPECT_EQ(l.find(">>> GF"), std::string::npos);
    const std::vector<std::string> recs = records(run.results(), "/TERR_DH-POST");
    ASSERT_EQ(recs.size(), 2u);  // "NIVTST =    7" and the spur
    EXPECT_EQ(recs[0], "NIVTST =    7");
    EXPECT_NE(recs[1].find(">> N.K <<"), std::string::npos);
}

TEST(LevellingReport, ResultsFileOffLeavesTheReportUnchanged)
{
    SolvedRun on(loop_with_spur(2, 1));
    SolvedRun off(loop_with_spur(2, 1));
    off.rs.IHTB = 0;
    EXPECT_EQ(levelling_report(off), levelling_report(on));
    const std::vector<std::string> with = on.results(), without = off.results();
    EXPECT_EQ(find_line(without, "/TERR_DH-POST"), -1);
    ASSERT_LT(without.size(), with.size());
    EXPECT_TRUE(std::equal(without.begin(), without.end(), with.begin()));
}

}  // namespace

// H1 (given) - N1 - ... - Nn over lines of sigma 1 m, then one line of
// sigma `bridge` from Nn to D, D observed by nothing else: that line has
// no redundancy, r = 0 exactly. Its computed r = 1 - p q rounds with p
// times cofactors of about n * 4e4 (far above 1e-10 of 1); both paths
// must show the line as not controlled instead of test values of noise.
TEST(LevellingReport, BridgeLineBesideLargeCofactorsIsNotControlledOnBothPaths)
{
    for (const auto& [n, bridge] : {std::pair{5, 0.0001}, std::pair{10, 0.00001}}) {
        std::string text = card_text("2", std::to_string(n + 2) + " 0 0.05 0.9", std::to_string(n + 1) + " 0 0 0 0 0 0");
        text += point_record("H1", "100.0", "4");
        for (int k = 1; k <= n; ++k) text += point_record("N" + std::to_string(k), io::fmt_f(15, 4, 100.0 + 0.37 * k), "0");
        text += point_record("D", "90.1234", "0");
        for (int k = 1; k <= n; ++k)
            text += levelling_record(std::to_string(k), k == 1 ? "H1" : "N" + std::to_string(k - 1), "N" + std::to_string(k),
                                     io::fmt_f(15, 5, 0.37 + 0.001 * (k % 3)), "1.00000");
        text += levelling_record(std::to_string(n + 1), "N" + std::to_string(n), "D", "-10.00000", io::fmt_f(10, 5, bridge));
        for (const SolverPath path : {SolverPath::dense, SolverPath::sparse}) {
            SCOPED_TRACE(std::to_string(n) + (path == SolverPath::dense ? " dense" : " sparse"));
            ScratchDir dir;
            const std::string ctl = dir.write("netz.agl", text), rep = dir.path("netz.aus");
            RunOptions opt;
            opt.solver = path;
            ASSERT_EQ(run_engine(argtext(ctl, rep), "", opt).outcome.status, KAMIR_FINISHED);
            const std::string start = io::fmt_i(4, n + 1) + "  " + io::fit("N" + std::to_string(n), 11);
            bool found = false, after = false;  // the results table, not the input listing
            for (const std::string& l : lines_of(read_file(rep))) {
                after = after || l.find("N A C H   D E R   A U S G L E I C H U N G") != std::string::npos;
                if (!after || l.rfind(start, 0) != 0) continue;
                found = true;
                EXPECT_NE(l.find(">> N.K <<"), std::string::npos) << l;
            }
            EXPECT_TRUE(found) << start;
        }
    }
}
