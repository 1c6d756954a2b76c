// Levelling records, their accuracy model and the normal-equation shares.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/stop.h"
#include "input/levelling.h"
#include "input/names.h"
#include "io/fields.h"
#include "input_fixture.h"
#include "support.h"

using namespace kamir;
using namespace kamir::test;

namespace {

std::string b(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string n11(const std::string& name) { return io::fit(name, 11); }

// Report line as printed: I4, 2X, A11, 1X, A11, 1X, F12.5, 3X, F8.5, 1X, F9.4.
std::string report_line(const std::string& nr4, const std::string& from, const std::string& to,
                        const std::string& dh12, const std::string& sigma8, const std::string& w9)
{
    return nr4 + "  " + n11(from) + " " + n11(to) + " " + dh12 + "   " + sigma8 + " " + w9;
}

// Results line: I4, 1X, A11, 1X, A11, 1X, F12.5, 1X, F8.5, 1X, F12.5.
std::string results_line(const std::string& nr4, const std::string& from, const std::string& to,
                         const std::string& dh12, const std::string& sigma8, const std::string& w12)
{
    return nr4 + " " + n11(from) + " " + n11(to) + " " + dh12 + " " + sigma8 + " " + w12;
}

// The table head of the observation list followed by `rows`.
std::vector<std::string> list_head(const std::vector<std::string>& rows)
{
    std::vector<std::string> lines = {
        std::string(76, '-'),
        "NR.B   VON-PUNKT  NACH-PUNKT   DELTA-H-NIV   GENAUIGK.  WIDERSPR  Bemerkung",
        std::string(75, '-'),
        "",
    };
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

// Checks the sigma rule case by case. With IMODNIV 1 and a non-negative fifth field, that field is
// the distance s, and sigma is the magnitude of A0 + A1 sqrt(s) + A2 s + A3 s^2. For example, the
// second case gives 0.001 + 0.001 * 2 + 0.0005 * 4 = 0.005. A negative fifth field is taken as
// sigma by its magnitude, and so is the fifth field under IMODNIV 0.
TEST(LevellingSigma, AccuracyModelAndSignRules)
{
    struct Case {
        int imodniv;
        double a0, a1, a2, a3, fifth, sigma;
    } cases[] = {
        {1, 0.001, 0.002, 0, 0, 4.0, 0.005},            // 0.001 + 0.002 * 2
        {1, 0.001, 0.0, 0.001, 0.0005, 2.0, 0.005},     // 0.001 + 0.002 + 0.0005 * 4
        {1, 0.001, 0.002, 0.3, 0.4, -0.003, 0.003},     // negative: sigma itself
        {1, -0.004, 0, 0, 0, 0.0, 0.004},               // a negative model value counts by magnitude
        {0, 0.001, 0.002, 0, 0, 0.0015, 0.0015},
        {0, 0.001, 0.002, 0, 0, -0.002, 0.002},
    };
    for (const Case& c : cases) {
        ParameterCard card;
        card.IMODNIV = c.imodniv;
        card.A0 = c.a0;
        card.A1 = c.a1;
        card.A2 = c.a2;
        card.A3 = c.a3;
        // Only the model fields and the fifth field are set on an otherwise default card, and the
        // tolerance of 1e-15 allows for the rounding of the square root.
        EXPECT_NEAR(levelling_sigma(card, c.fifth), c.sigma, 1e-15) << c.imodniv << " " << c.fifth;
    }
}

// A connected network whose point table is ordered S1, N2, N1, H1, H2
// (codes 2, 1, 0, 4, 4), so that NHUNB = 3.
std::string connected_points()
{
    return point_record("H1", "100.0", "4") + point_record("S1", "101.0", "2", "0.01") +
           point_record("N1", "102.0", "0") + point_record("N2", "103.0", "1") +
           point_record("H2", "104.0", "4");
}

TEST(Einniv, ListsStoresAndAddsToTheNormalEquations)
{
    // Record 3 is struck with "x" and record 4 gives a negative sigma. Record 5 joins two fixed
    // points and record 6 joins a point to itself; both must reach OMEGA but not the matrix.
    InputRun run(card_text("2", "5 0 0 0", "6 0 0 0 0 0 0") + connected_points() +
                 levelling_record("1", "H1", "N1", "2.003", "0.005") +
                 levelling_record("2", "N1", "N2", "0.998", "0.0025") +
                 levelling_record("3", "S1", "N2", "2.0031", "0.01", "x") +
                 levelling_record("4", "S1", "N1", "1.004", "-0.01") +
                 levelling_record("5", "H1", "H2", "4.001", "0.005") +   // two fixed points
                 levelling_record("6", "N2", "N2", "0.002", "0.005"));   // a point to itself
    run.einpar();
    const char* order[] = {"S1", "N2", "N1", "H1", "H2"};
    // This is an ASSERT because every index check below relies on this table order.
    for (int k = 1; k <= 5; ++k) ASSERT_EQ(run.name(k), n11(order[k - 1]));
    run.einniv();

    // By hand, rows a = +1 at the to-point, -1 at the from-point over the
    // unknowns S1, N2, N1 (H1, H2 fixed), p = (0.005 / sigma)^2, w = misclosure:
    //   1: H1->N1  p 1     w  0.003   N33 += 1
    //   2: N1->N2  p 4     w -0.002   N22 += 4, N33 += 4, N23 -= 4
    //   4: S1->N1  p 0.25  w  0.004   N33 += .25, N11 += .25, N13 -= .25
    //   5: H1->H2  p 1     w  0.001   only OMEGA
    //   6: N2->N2  p 1     w  0.002   only OMEGA
    // plus the weight 0.25 of S1 (sigma 0.01) on N11.
    const Matrix& n = run.w.ne.NMAT;
    // Sums of the hand rows: N11 = 0.25 from record 4 + 0.25 from the weight of S1 = 0.5, and N33
    // = 1 + 4 + 0.25 = 5.25. Entries outside the 3x3 block must be zero, because fixed points hold
    // no unknowns.
    const double expected[3][3] = {{0.5, 0.0, -0.25}, {0.0, 4.0, -4.0}, {-0.25, -4.0, 5.25}};
    for (int i = 1; i <= n.rows(); ++i)
        for (int j = 1; j <= n.cols(); ++j) {
            const double e = (i <= 3 && j <= 3) ? expected[i - 1][j - 1] : 0.0;
            EXPECT_NEAR(n(i, j), e, 1e-12) << i << "," << j;
        }
    const RVec& v = run.w.ne.NVEK;
    // Each entry is the sum of a * p * w. S1 is the from-point of record 4, so it gets -1 * 0.25 *
    // 0.004. N1 gets +0.003 from record 1, -1 * 4 * -0.002 = +0.008 from record 2, and +0.001 from
    // record 4.
    EXPECT_NEAR(v[1], -0.25 * 0.004, 1e-15);
    EXPECT_NEAR(v[2], 4 * -0.002, 1e-15);
    EXPECT_NEAR(v[3], 0.003 + 4 * 0.002 + 0.25 * 0.004, 1e-15);
    // The vector is 1-based. Slot 0 is not checked, and every slot past the three unknowns must
    // stay exactly zero.
    for (std::size_t k = 4; k < v.size(); ++k) EXPECT_EQ(v[k], 0.0);
    // OMEGA is the sum of p * w^2 over all five used records, including records 5 and 6, which add
    // nothing to the matrix.
    const double omega = 0.003 * 0.003 + 4 * 0.002 * 0.002 + 0.25 * 0.004 * 0.004 + 0.001 * 0.001 +
                         0.002 * 0.002;
    EXPECT_NEAR(run.rs.st.LTPL, omega, 1e-17);

    // The struck record takes no position; the others close up.
    EXPECT_EQ(run.rs.net.NNIV, 5);
    const Levelling& niv = run.w.niv;
    const int nrb[] = {1, 2, 4, 5, 6};
    const double pniv[] = {1, 4, 0.25, 1, 1};
    const double dh[] = {2.003, 0.998, 1.004, 4.001, 0.002};
    const char* von[] = {"H1", "N1", "S1", "H1", "N2"};
    const char* nach[] = {"N1", "N2", "N1", "H2", "N2"};
    // The stored arrays are 1-based and close up over the struck record, so slot 3 holds record 4
    // with NRB 4 and weight 0.25.
    for (std::size_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(niv.NRB[k], nrb[k - 1]);
        EXPECT_NEAR(niv.PNIV[k], pniv[k - 1], 1e-12);
        EXPECT_DOUBLE_EQ(niv.DH[k], dh[k - 1]);
        EXPECT_EQ(niv.VON[k], n11(von[k - 1]));
        EXPECT_EQ(niv.NACH[k], n11(nach[k - 1]));
        // The positions kept for the later steps name the same points.
        EXPECT_EQ(run.w.pts.NAMEH[static_cast<std::size_t>(niv.IVON[k])], n11(von[k - 1]));
        EXPECT_EQ(run.w.pts.NAMEH[static_cast<std::size_t>(niv.INACH[k])], n11(nach[k - 1]));
    }

    const auto rep = run.report();
    // The list shows all six records, the struck one marked GESTRICHEN with its misclosure (103 -
    // 101 = 2, so 2.0031 - 2 = 0.0031). Record 4 prints sigma 0.01000, the magnitude of the -0.01
    // it was given.
    expect_block(rep, list_head({
                          report_line("   1", "H1", "N1", "     2.00300", " 0.00500", "   0.0030"),
                          report_line("   2", "N1", "N2", "     0.99800", " 0.00250", "  -0.0020"),
                          report_line("   3", "S1", "N2", "     2.00310", " 0.01000", "   0.0031") +
                              "   >GESTRICHEN",
                          report_line("   4", "S1", "N1", "     1.00400", " 0.01000", "   0.0040"),
                          report_line("   5", "H1", "H2", "     4.00100", " 0.00500", "   0.0010"),
                          report_line("   6", "N2", "N2", "     0.00200", " 0.00500", "   0.0020"),
                          "",
                          "",
                          b(4) + "  1 GESTRICHENE NIVELLEMENTS-BEOBACHTUNGEN ",
                          b(4) + "  5 NIVELLEMENTS-BEOBACHTUNGEN WERDEN VERWENDET",
                      }));
    // The count of used records is the very last report line.
    EXPECT_EQ(rep.back(), b(4) + "  5 NIVELLEMENTS-BEOBACHTUNGEN WERDEN VERWENDET");
    // Heading 7 + 16, six list lines, closing block 4.
    EXPECT_EQ(run.ch.report.frame.LINECT, 7 + 16 + 6 + 4);

    // The results section must be preceded by an empty line. Because find_line gives a 0-based
    // index, section >= 1 makes section - 1 a valid line.
    const auto res = run.results();
    const long section = find_line(res, "/TERR_DH-PRIO");
    ASSERT_GE(section, 1);
    EXPECT_EQ(res[static_cast<std::size_t>(section) - 1], "");
    // In the results file the struck record is kept but commented out with a leading ";".
    expect_block(res, {
                          "/TERR_DH-PRIO",
                          "; NR.B VON-PUNKT  NACH-PUNKT      DELTA-H    SIGMA     WIDERSPR.",
                          results_line("   1", "H1", "N1", "     2.00300", " 0.00500", "     0.00300"),
                          results_line("   2", "N1", "N2", "     0.99800", " 0.00250", "    -0.00200"),
                          ";" + results_line("   3", "S1", "N2", "     2.00310", " 0.01000", "     0.00310"),
                          results_line("   4", "S1", "N1", "     1.00400", " 0.01000", "     0.00400"),
                          results_line("   5", "H1", "H2", "     4.00100", " 0.00500", "     0.00100"),
                          results_line("   6", "N2", "N2", "     0.00200", " 0.00500", "     0.00200"),
                      });
    EXPECT_EQ(res.back(), results_line("   6", "N2", "N2", "     0.00200", " 0.00500", "     0.00200"));
}

TEST(Einniv, AccuracyModelBlockAndWeights)
{
    // Under IMODNIV 1, record 1 has distance 4, so sigma is 0.001 + 0.002 * 2 = 0.005 and p =
    // (0.005 / 0.005)^2 = 1. Record 2 gives -0.003, so sigma is 0.003 and p = (0.005 / 0.003)^2 =
    // 25/9.
    InputRun run(card_text("2", "2 0 0 0", "2 1 0.001 0.002 0 0 0") + point_record("P1", "100.0", "0") +
                 point_record("P2", "101.0", "0") + levelling_record("1", "P1", "P2", "1.0", "4.0") +
                 levelling_record("2", "P2", "P1", "-1.0", "-0.003"));
    run.einpar();
    run.einniv();
    EXPECT_NEAR(run.w.niv.PNIV[1], 1.0, 1e-12);            // sigma 0.005 m
    EXPECT_NEAR(run.w.niv.PNIV[2], 25.0 / 9.0, 1e-12);     // sigma 0.003 m

    // Each rule is 5 blanks, 54 dashes and one trailing blank.
    const std::string dashes = b(5) + std::string(54, '-') + " ";
    const auto rep = run.report();
    // The coefficients are written with seven decimals and no leading zero, and a blank line
    // follows A1, A2 and A3.
    expect_block(rep, {
                                   b(5) + std::string(68, '*'),
                                   b(5) + "V E R Z E I C H N I S   D E R   N I V E L L I E R T E N  H O E H E N",
                                   b(5) + std::string(68, '*'),
                                   "",
                                   "",
                                   dashes,
                                   b(5) + "BERECHNUNG DER GENAUIGKEITEN DER DH(I) NACH DEM ANSATZ ",
                                   dashes,
                                   b(5) + "SIGMA-DH (I)     = A0 + A1 * DSQRT(S(I))  +  A2 * S(I)  +  A3  * S(I)*S(I)",
                                   b(5) + "S(I)             =  STRECKE IN (km) ",
                                   b(5) + "A0 (m)           = .0010000",
                                   b(5) + "A1 (m/DSQRT(km)) = .0020000",
                                   "",
                                   b(5) + "A2 (m/km       ) = .0000000",
                                   "",
                                   b(5) + "A3 (m/km**2    ) = .0000000",
                                   "",
                               });
    expect_block(rep, list_head({
                          report_line("   1", "P1", "P2", "     1.00000", " 0.00500", "   0.0000"),
                          report_line("   2", "P2", "P1", "    -1.00000", " 0.00300", "   0.0000"),
                      }));
    // With the model in use, the /ANSATZ TERR_DH block sits between the column comment and the
    // first record. Its four coefficients run together on one line.
    expect_block(run.results(), {
                                    "/TERR_DH-PRIO",
                                    "; NR.B VON-PUNKT  NACH-PUNKT      DELTA-H    SIGMA     WIDERSPR.",
                                    "/ANSATZ TERR_DH",
                                    "A0 = .0010000A1 = .0020000A2 = .0000000A3 = .0000000",
                                    results_line("   1", "P1", "P2", "     1.00000", " 0.00500", "     0.00000"),
                                });
}

// A coefficient whose magnitude is 1 or more (1.0, -2.5) no longer fits the field without a
// leading digit and prints as asterisks. 0.9999999 still fits.
TEST(Einniv, CoefficientsOfOneMetreOrMoreOverflow)
{
    // The first card field is "1" here instead of "2", the value the test name calls planning.
    InputRun run(card_text("2", "2 0 0 0", "1 1 1.0 0.9999999 0 -2.5 0") + point_record("P1", "100.0", "0") +
                 point_record("P2", "101.0", "0") + levelling_record("1", "P1", "P2", "1.0", "-0.005"));
    run.einpar();
    run.einniv();
    const auto rep = run.report();
    EXPECT_GE(find_line(rep, b(5) + "A0 (m)           = ********"), 0);
    EXPECT_GE(find_line(rep, b(5) + "A1 (m/DSQRT(km)) = .9999999"), 0);
    EXPECT_GE(find_line(rep, b(5) + "A3 (m/km**2    ) = ********"), 0);
    EXPECT_GE(find_line(run.results(), "A0 = ********A1 = .9999999A2 = .0000000A3 = ********"), 0);
}

TEST(Einniv, PlanningTakesTheDifferenceOfTheGivenHeights)
{
    // In this case DH is replaced by the difference of the given heights, 101.2345 - 100.0 =
    // 1.2345, and the observed 9.99999 is dropped.
    InputRun run(card_text("1", "2 0 0 0", "1 0 0 0 0 0 0") + point_record("P1", "100.0", "0") +
                 point_record("P2", "101.2345", "0") + levelling_record("7", "P1", "P2", "9.99999", "0.005"));
    run.einpar();
    run.einniv();
    EXPECT_NEAR(run.w.niv.DH[1], 1.2345, 1e-12);
    // The misclosure is therefore 0, which leaves OMEGA and the right-hand side at zero. The
    // matrix still takes the weight: NMAT(1,2) = -p = -1.
    EXPECT_EQ(run.rs.st.LTPL, 0.0);
    EXPECT_EQ(run.w.ne.NVEK[1], 0.0);
    EXPECT_EQ(run.w.ne.NVEK[2], 0.0);
    EXPECT_DOUBLE_EQ(run.w.ne.NMAT(1, 2), -1.0);
    EXPECT_GE(find_line(run.report(), report_line("   7", "P1", "P2", "     1.23450", " 0.00500", "   0.0000")), 0);
    EXPECT_GE(find_line(run.results(), results_line("   7", "P1", "P2", "     1.23450", " 0.00500", "     0.00000")),
              0);
}

// A name missing from the table stops the run whether it stands as the to-point or the from-point,
// and even when the record is struck.
TEST(Einniv, UnknownPointStopsAlsoInAStruckRecord)
{
    const std::string records[] = {
        levelling_record("1", "P1", "PX", "1.0", "0.005"),
        levelling_record("1", "PX", "P1", "1.0", "0.005", "x"),
    };
    for (const std::string& record : records) {
        InputRun run(card_text("2", "2 0 0 0", "1 0 0 0 0 0 0") + point_record("P1", "100.0", "0") +
                     point_record("P2", "101.0", "0") + record);
        run.einpar();
        EXPECT_THROW(run.einniv(), RunStop) << record;
        // The last report line names the missing point, fitted to 11 characters.
        EXPECT_EQ(run.report().back(), "PUNKT NICHT GEFUNDEN : " + n11("PX")) << record;
    }
}

// Slot 0 is the blank entry, and the second constructor argument bounds the search to slots 1..n.
// NAMSUC returns the first match and stops the run when there is none; find_last returns the last
// match or 0. With n = 4, the A1 in slot 5 is out of reach, so find_last gives 2.
TEST(Names, LookupComparesAllElevenCharacters)
{
    InputRun run(card_text("2", "0 0 0 0"));
    const Names names = {n11(""), n11("B2"), n11("A1"), n11("a1"), n11(" A1"), n11("A1")};
    const NameIndex index(names, 5);
    EXPECT_EQ(NAMSUC("A1", index, run.ch), 2);  // the first of two equal names
    EXPECT_EQ(NAMSUC("a1", index, run.ch), 3);
    EXPECT_EQ(NAMSUC(" A1", index, run.ch), 4);
    EXPECT_EQ(NAMSUC("A1         TAIL", index, run.ch), 2);  // cut to 11
    // With a bound of 0, no slot is searched, so even B2 in slot 1 is not found.
    EXPECT_THROW(NAMSUC("B2", NameIndex(names, 0), run.ch), RunStop);  // none searched
    EXPECT_THROW(NAMSUC("a1", NameIndex(names, 2), run.ch), RunStop);  // a1 lies beyond IHOEH
    // The point pairs take the last of equal names.
    EXPECT_EQ(index.find_last("A1"), 5);
    EXPECT_EQ(index.find_last("a1"), 3);
    EXPECT_EQ(index.find_last("X"), 0);
    EXPECT_EQ(NameIndex(names, 4).find_last("A1"), 2);  // the second A1 lies beyond IHOEH
}

// Many names, among them equal ones, names that differ in one character
// or in blanks only, and names not of the full width: the index against a
// plain search of the table.
TEST(Names, IndexAgreesWithASearchOfTheTable)
{
    // The table starts with a blank slot 0 so that positions are 1-based, as in the engine.
    Names names = {n11("")};
    // k * 7 % 2100 takes only multiples of 7, which gives 300 distinct names, each occurring 10
    // times. For example, k = 0 and k = 300 both give P0.
    for (int k = 0; k < 3000; ++k) names.push_back(n11("P" + std::to_string(k * 7 % 2100)));
    // These names are pushed as they stand, without fitting. Apart from the 11-character "P1 ",
    // their lengths differ from 11, so the index must compare whole strings just as the plain
    // search does.
    for (const char* odd : {"P1", "P12345678901", " P1", "P1 ", "p1", "", "\t"}) names.push_back(odd);
    // A fitted P1 is placed last so that find_last("P1") must reach the final slot.
    names.push_back(n11("P1"));
    const int ihoeh = static_cast<int>(names.size()) - 1;
    const NameIndex index(names, ihoeh);
    // This is the reference search: a linear scan of slots 1..ihoeh for an equal fitted key,
    // keeping the first hit or, with last set, the final one; 0 when nothing is equal.
    const auto search = [&](std::string_view wanted, bool last) {
        const std::string key = io::fit(wanted, 11);
        int found = 0;
        for (int k = 1; k <= ihoeh; ++k)
            if (names[static_cast<std::size_t>(k)] == key && (last || found == 0)) found = k;
        return found;
    };
    std::vector<std::string> wanted = {"P1", "P1         x", "p1", " P1", "", "\t", "P12345678901", "X"};
    // Names P0..P2199 in steps of 3 mix present and absent keys. P21 is in the table, while P3
    // (not a multiple of 7) and P2100 (beyond the range) are not.
    for (int k = 0; k < 2200; k += 3) wanted.push_back("P" + std::to_string(k));
    for (const std::string& w : wanted) {
        EXPECT_EQ(index.find(w), search(w, false)) << '"' << w << '"';
        EXPECT_EQ(index.find_last(w), search(w, true)) << '"' << w << '"';
    }
    EXPECT_EQ(index.find_last("P1"), ihoeh);  // the last name of the table
    // A default-constructed index finds nothing and gives 0 instead of stopping.
    EXPECT_EQ(NameIndex().find("P1"), 0);
}

// A used record whose sigma comes out as 0 stops the run. That happens with a blank fifth field
// under IMODNIV 0, or with all-zero coefficients under IMODNIV 1 at s = 4. A struck record is
// never weighted, so its 0 passes and NNIV stays 0.
TEST(Einniv, ZeroStandardDeviationStopsAUsedRecord)
{
    struct Case {
        const char* line6;
        const char* fifth;
        const char* mark;
        bool stops;
    } cases[] = {
        {"1 0 0 0 0 0 0", "", "", true},          // blank sigma
        {"1 1 0 0 0 0 0", "4.0", "", true},       // a model that gives 0
        {"1 0 0 0 0 0 0", "0.0", "x", false},     // struck: never weighted
    };
    for (const Case& c : cases) {
        InputRun run(card_text("2", "2 0 0 0", c.line6) + point_record("P1", "100.0", "0") +
                     point_record("P2", "101.0", "0") + levelling_record("1", "P1", "P2", "1.0", c.fifth, c.mark));
        run.einpar();
        if (!c.stops) {
            run.einniv();
            EXPECT_EQ(run.rs.net.NNIV, 0);
            continue;
        }
        EXPECT_THROW(run.einniv(), RunStop) << c.line6;
        // The stop message names the record number, both points and the line of the control file
        // that holds the record, and the same text also goes to the screen.
        expect_block(run.report(), {
                                       "NIVELLEMENT-BEOBACHTUNG MIT SIGMA = 0, UNZULAESSIG !",
                                       "BEOBACHTUNG NR.    1  VON " + n11("P1") + "  NACH " + n11("P2"),
                                       "DATEI " + run.control_path + ", ZEILE 10",
                                       ">> PROGRAMM-ABBRUCH <<",
                                   });
        EXPECT_NE(run.screen().find(" NIVELLEMENT-BEOBACHTUNG MIT SIGMA = 0"), std::string::npos);
    }
}

TEST(Einniv, ClosingBlockMovesToANewPageWhenItDoesNotFit)
{
    // After the heading LINECT is 23; the block of 4 lines fits behind 32
    // list lines (55 + 4 = 59) but not behind 33.
    for (int count : {32, 33}) {
        std::string records;
        for (int k = 1; k <= count; ++k) records += levelling_record(std::to_string(k), "P1", "P2", "1.0", "0.005");
        InputRun run(card_text("2", "2 0 0 0", std::to_string(count) + " 0 0 0 0 0 0") +
                     point_record("P1", "100.0", "0") + point_record("P2", "101.0", "0") + records);
        run.einpar();
        run.einniv();
        EXPECT_EQ(run.ch.report.frame.PAGENO, count == 32 ? 3 : 4) << count;
        EXPECT_EQ(run.ch.report.frame.LINECT, count == 32 ? 59 : 11) << count;
        const auto rep = run.report();
        const long closing = find_line(rep, b(4) + "  0 GESTRICHENE NIVELLEMENTS-BEOBACHTUNGEN ");
        ASSERT_GE(closing, 6);
        // When the block has moved, the line six above its first line is the start of the new
        // page's header, the one that begins with BERECHNUNGSDATUM.
        const bool after_header = rep[static_cast<std::size_t>(closing) - 6].rfind("BERECHNUNGSDATUM", 0) == 0;
        EXPECT_EQ(after_header, count == 33) << count;
    }
}

// Each example network must run through the whole engine, show the expected lines and write no
// input-error banner.
TEST(Einniv, ExampleNetworksReadThrough)
{
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {
        {"levelling-free.agl",
         {report_line("   1", "HP1001", "HP1002", "     3.53180", " 0.00150", "   0.0008"),  // 3.5318 - 3.531
          b(4) + "  0 GESTRICHENE NIVELLEMENTS-BEOBACHTUNGEN ",
          b(4) + "  9 NIVELLEMENTS-BEOBACHTUNGEN WERDEN VERWENDET"}},
        {"levelling-connected.agl",
         {// 0.0005 + 0.001 * sqrt(1.2) = 0.0015954; -0.2355 - (249.887 - 250.123) = 0.0005
          report_line("   1", "HP2001", "HP2003", "    -0.23550", " 0.00160", "   0.0005"),
          b(4) + "  1 GESTRICHENE NIVELLEMENTS-BEOBACHTUNGEN ",
          b(4) + "  8 NIVELLEMENTS-BEOBACHTUNGEN WERDEN VERWENDET"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        // The engine reads the example control file and writes its report into the scratch
        // directory.
        run_engine(argtext(std::string(KAMIR_EXAMPLES) + "/" + c.file, dir.path("netz.aus")));
        const auto rep = lines_of(read_file(dir.path("netz.aus")));
        for (const std::string& line : c.lines) EXPECT_GE(find_line(rep, line), 0) << c.file << ": " << line;
        EXPECT_LT(find_line(rep, "*** EINGABEFEHLER ***"), 0) << c.file;
    }
}

}  // namespace
