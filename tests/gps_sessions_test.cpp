// GPS session input: stochastic models, struck points, listing, stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/stop.h"
#include "gps/stochastic.h"
#include "gps/strzei.h"
#include "gps_fixture.h"

namespace kamir::test {
namespace {

// These tests check how GPS session input is read and turned into height-difference weights. Each
// test builds a control file from gps_control, session_header and gps_point, calls einpar and then
// gpsses on a GpsRun, and then inspects several outputs: the weight matrix, the stored session and
// point data, the report lines from records(), the results file and the screen text. The
// stochastic models 0, 1 and 2 are each tested, along with struck points, a struck reference
// point, the covariance file's path and rejected input. STRZEI is called directly on a plain
// matrix. The helpers sp and line_starting build padding and pick report lines by their prefix.
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// First line that begins with `prefix`, or "" when there is none.
std::string line_starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    // rfind with start position 0 can only match at index 0, so this is a prefix test that never
    // scans the rest of the line.
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    // Returning "" lets a test assert that a line is absent, as the new-reference case does for
    // the mean-accuracy line.
    return "";
}

TEST(GpsSessions, StrzeiRemovesRowAndColumnInPlace)
{
    // Each entry is 10*i + j, so a value names its own original row and column; for example,
    // c(3,4) = 34.
    Matrix c(5, 5);
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 5; ++i) c(i, j) = 10 * i + j;
    // The expected block shows that row and column 2 leave the leading 4 x 4 block. Rows and
    // columns 3 and 4 shift up to 2 and 3, and the freed fourth row and column become 0. For
    // example, the new row 2 is old row 3 without its column 2: 31 33 34 0.
    STRZEI(c.view(), 2, 4);
    const Rows want = {{11, 13, 14, 0}, {31, 33, 34, 0}, {41, 43, 44, 0}, {0, 0, 0, 0}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(c(i, j), want[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)])
                << i << "," << j;
    EXPECT_EQ(c(5, 5), 55.0) << "outside the m x m block";
    // After the first call, (2,2) holds 33; the former 41 at (3,1) and 14 at (1,3) are cleared.
    STRZEI(c.view(), 3, 3);  // the last point: only its row and column go
    EXPECT_EQ(c(2, 2), 33.0);
    EXPECT_EQ(c(3, 1), 0.0);
    EXPECT_EQ(c(1, 3), 0.0);
}

TEST(GpsSessions, CovarianceFileIsFoundBesideTheControlFile)
{
    // The expected paths show four rules. A relative field is joined to the control file's
    // directory. Trailing blanks are dropped from both inputs. An absolute field is used as it
    // stands. A control file with no directory yields the field alone. An all-blank field gives
    // "".
    const struct {
        std::string control, field, want;
    } cases[] = {
        {"/daten/netz/netz.agl", "s1.cov" + sp(250), "/daten/netz/s1.cov"},
        {"/daten/netz/netz.agl  ", "unter/s1.cov", "/daten/netz/unter/s1.cov"},
        {"/daten/netz/netz.agl", "/anders/s1.cov  ", "/anders/s1.cov"},
        {"netz.agl", "s1.cov", "s1.cov"},
        {"/daten/netz/netz.agl", sp(256), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(covariance_path(c.control, c.field), c.want) << c.field;
}

// Model 1: Q(j, j) = (FAKLOK * SIGSES / s0)^2; a local factor below 1e-10
// counts as 1.
TEST(GpsSessions, Model1GivesEqualDiagonalWeights)
{
    // The empty, zero and negative FAKLOK fields all fall back to a factor of 1, by the rule in
    // the comment above.
    const struct {
        std::string faklok10;
        double factor;
        std::string shown;
    } cases[] = {{"1.5", 1.5, "  1.500000"}, {"", 1.0, "  1.000000"}, {"0", 1.0, "  1.000000"},
                 {"-2.5", 1.0, "  1.000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("FAKLOK field [" + c.faklok10 + "]");
        GpsRun run(gps_control(2, {{"P1", "100.0"}, {"P2", "101.0"}, {"REF", "99.0"}}, "1 0 0 2.0",
                               session_header(3, 1, "0.004", c.faklok10) + "\n" + gps_point("P1", "140.1234") +
                                   gps_point("P2", "141.2", "0.5") + gps_point("REF", "139.0", "0.123")));
        run.einpar();
        run.gpsses();

        // With FAKLOK 1.5 this gives sigma 0.006 and p = (0.005/0.006)^2 ≈ 0.694; with factor 1 it
        // gives p = 1.5625.
        const double sigma = c.factor * 0.004;               // listed sigma
        const double p = (0.005 / sigma) * (0.005 / sigma);  // 1 / Q(j, j)
        expect_matrix(run.weights(1, 2), {{p, 0.0}, {0.0, p}}, 1e-14);
        // The reference point counts among the three session points but adds no height difference,
        // which leaves NGPSDH at 2.
        EXPECT_EQ(run.w.gps.points(1), 3);
        EXPECT_EQ(run.rs.st.NGPSDH, 2);
        EXPECT_DOUBLE_EQ(run.w.gps.session(1).SIGSES, 0.004) << "model 1 keeps the value read";
        EXPECT_DOUBLE_EQ(run.w.gps.session(1).FAKLOK, c.factor);

        const std::string shown_sigma = c.factor == 1.0 ? "0.004000" : "0.006000";
        const auto rep = run.records();
        EXPECT_EQ(line_starting(rep, sp(10) + "LOKALER"),
                  sp(10) + "LOKALER FAKTOR ZWISCHEN INNERER UND AUSSERER GENAUIGKEIT  : " + c.shown);
        // The total factor is the 2.0 at the end of the control line times FAKLOK: 2.0 for factor
        // 1, and 3.0 for factor 1.5.
        EXPECT_EQ(line_starting(rep, sp(10) + "GESAMTFAKTOR"),
                  sp(10) + "GESAMTFAKTOR ZWISCHEN INNERER UND AUSSERER GENAUIGKEIT    : " +
                      (c.factor == 1.0 ? "  2.000000" : "  3.000000"));
        // In model 1 every non-reference point is listed with the session sigma, so P2's own 0.5
        // is not used. The reference point is listed with sigma 0 although its record carries
        // 0.123.
        expect_block(rep, {" P1" + sp(17) + "140.1234   " + shown_sigma,
                           " P2" + sp(17) + "141.2000   " + shown_sigma,
                           " " + std::string(54, '-'),
                           " REF" + sp(16) + "139.0000   0.000000  REFERENZ-PUNKT ",
                           " " + std::string(54, '-')});
        // The accuracy line shows SIGSES as read, 0.004, without the local factor.
        EXPECT_EQ(line_starting(rep, "          " + std::string(23, ' ') + "GENAUGKEIT"),
                  sp(33) + "GENAUGKEIT (m):  0.004000");
    }
}

// Model 0, scale c, struck middle point P2: Q = (GLOBFAK*FAKLOK*c/s0)^2 C
// without row and column 2. GLOBFAK 2 * FAKLOK 0.5 = 1, so Q = (c/s0)^2 C.
TEST(GpsSessions, Model0StruckPointLeavesTheCovarianceMatrix)
{
    // The first line of each file is the scale c. The rest is a 4 x 4 matrix written with mixed
    // separators and row breaks, and both files must yield the same Q.
    const std::string mm2 = "16 2 1 9\n2 25 3 9\n1,3,36,9\n9 9 9 81 ignored\n";
    const std::string m2 = "1.6e-5 2e-6 1e-6 9e-6\n2e-6 2.5e-5 3e-6\n9e-6\n1e-6 3e-6 3.6e-5 9e-6\n9e-6 9e-6 9e-6 8.1e-5\n";
    const struct {
        std::string name, file;
    } files[] = {{"millimetres, c = 0.001", "0.001\n" + mm2}, {"metres, c = 1", "1\n" + m2}};
    // (c/s0)^2 C in mm^2 with c = 0.001: 0.04 C, rows/columns 1 and 3.
    const Rows q = {{0.64, 0.04}, {0.04, 1.44}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The "x" in P2's record strikes it. REF's 0.002 is the only sigma given on a record.
        GpsRun run(gps_control(2, {{"P1", "100.0"}, {"P2", "101.0"}, {"P3", "102.0"}, {"REF", "99.0"}}, "1 0 0 2.0",
                               session_header(4, 0, "", "0.5") + "s1.cov\n" + gps_point("P1", "140.0") +
                                   gps_point("P2", "141.0", "", "x") + gps_point("P3", "142.0") +
                                   gps_point("REF", "139.5", "0.002")));
        run.write_beside("s1.cov", f.file);
        run.einpar();
        run.gpsses();

        expect_matrix(run.weights(1, 2), inverse(q), 1e-12);
        EXPECT_EQ(run.w.gps.points(1), 3);
        EXPECT_EQ(run.rs.st.NGPSDH, 2);
        // Striking P2 moves P3 and REF up one slot each, so the session keeps three points.
        EXPECT_EQ(run.w.gps.session(1).point(2).name, io::fit("P3", 11)) << "P3 moved up";
        EXPECT_EQ(run.w.gps.session(1).point(3).name, io::fit("REF", 11));
        // sqrt((0.004^2 + 0.006^2 + 0.002^2) / 2)
        EXPECT_NEAR(run.w.gps.session(1).SIGSES, std::sqrt(28e-6), 1e-15);

        const auto rep = run.records();
        // The counts still include the struck P2: four heights, three of them differences.
        expect_block(rep, {sp(10) + "ANZAHL DER GPS-HOEHEN - INCL. REFERENZPUNKT :   4",
                           sp(10) + "ANZAHL DER BEOBACHTETEN HOEHEN-DIFFERENZEN  :   3"});
        expect_block(rep, {sp(10) + "KOVARIANZMATRIX-DATEINAME:", sp(10) + "s1.cov" + sp(250)});
        // The listed sigmas are c times the square root of C's diagonal: 0.001 * sqrt(16, 25, 36).
        expect_block(rep, {" P1" + sp(17) + "140.0000   0.004000",
                           " P2" + sp(17) + "141.0000   0.005000  >> GESTRICHEN",
                           " P3" + sp(17) + "142.0000   0.006000"});
        // This is SIGSES rounded: sqrt(28e-6) ≈ 0.005292.
        EXPECT_EQ(line_starting(rep, " DURCHSCHN."), " DURCHSCHN.-GENAUIGKEIT D. HOEHENDIFFERENZEN :   0.005292 (m)");
        // In the results file the struck P2 is commented out with ';', and REF's sigma is written
        // as 0.
        expect_block(run.results(), {"/GPSREL1D-PRIO", "INTEGRATIONSANSATZ =     0", "SESSION-NR.        =     1",
                                     "; GNSS-PKT(I)     H-GNSS(I)   SIGMA(I)",
                                     "P1" + sp(16) + "140.00000   0.004000",
                                     ";P2" + sp(16) + "141.00000   0.005000",
                                     "P3" + sp(16) + "142.00000   0.006000",
                                     "REF" + sp(15) + "139.50000   0.000000 REFERENZ-PUNKT", ""});
    }
}

// Model 2 with the reference R struck: P3 becomes the reference and
// Q(i, j) = q_i delta_ij + q_3 (i, j < 3) is fully populated, so the
// weights are its full inverse.
TEST(GpsSessions, StruckReferencePointMovesTheDatum)
{
    // The "  *" field strikes the reference R, so the last kept point, P3, has to take over the
    // datum.
    GpsRun run(gps_control(2, {{"P1", "100.0"}, {"P2", "101.0"}, {"P3", "102.0"}, {"R", "99.0"}}, "1 0 0 1.0",
                           session_header(4, 2) + "\n" + gps_point("P1", "140.1", "0.003") +
                               gps_point("P2", "141.2", "0.004") + gps_point("P3", "142.3456", "0.005") +
                               gps_point("R", "139.0", "0.010", "  *")));
    run.einpar();
    run.gpsses();

    // For example, q1 = (0.003 / 0.005)^2 = 0.36.
    const double q1 = 0.36, q2 = 0.64, q3 = 1.0;  // (sigma / s0)^2
    // Each remaining difference now refers to P3, so P3's variance q3 adds to every entry of the 2
    // x 2 matrix.
    expect_matrix(run.weights(1, 2), inverse({{q1 + q3, q3}, {q3, q2 + q3}}), 1e-12);
    EXPECT_EQ(run.w.gps.points(1), 3);
    EXPECT_EQ(run.rs.st.NGPSDH, 2);
    EXPECT_EQ(run.w.gps.session(1).point(3).name, io::fit("P3", 11));
    EXPECT_NEAR(run.w.gps.session(1).SIGSES, 0.005, 1e-15) << "sqrt((9 + 16 + 25)e-6 / 2)";

    const auto rep = run.records();
    expect_block(rep, {" R" + sp(18) + "139.0000   0.000000  REFERENZ-PUNKT ",
                       sp(29) + "            >>GESTRICHEN<< ", " " + std::string(54, '-'),
                       " NEUER REFERENZPUNKT : P3" + sp(9) + " 142.3456   0.0050",
                       " DATUMS-TRANSFORMATION AUF DIESEN PUNKT  ==>  0.0000 ", " " + std::string(54, '-')});
    // The table refers to P3, sigma = s0 sqrt(q1 + q3) = 0.0058310.
    EXPECT_EQ(line_starting(rep, " P3" + sp(11) + "P1"),
              " P3" + sp(11) + "P1" + sp(9) + " " + "   -2.2456" + "  " + " 0.005831" + "   " + "   -2.0000" +
                  "    " + "  -0.2456");
    EXPECT_EQ(line_starting(rep, " DURCHSCHN."), "") << "no mean accuracy after a new reference";
    // The struck reference is written commented out, with sigma 0.
    EXPECT_EQ(line_starting(run.results(), ";R"), ";R" + sp(17) + "139.00000   0.000000 REFERENZ-PUNKT");
}

// Model 2: the mean accuracy counts the reference record's sigma too.
TEST(GpsSessions, Model2MeanAccuracyIncludesTheReferenceSigma)
{
    GpsRun run(gps_control(2, {{"P1", "100.0"}, {"P2", "101.0"}, {"REF", "99.0"}}, "1 0 0 1.0",
                           session_header(3, 2, "0.9", "") + "\n" + gps_point("P1", "140.1", "0.003") +
                               gps_point("P2", "141.2", "0.004") + gps_point("REF", "139.0", "0.012")));
    run.einpar();
    run.gpsses();
    // The reference is kept here, so the weights stay diagonal: 1/0.36 and 1/0.64.
    expect_matrix(run.weights(1, 2), {{1 / 0.36, 0.0}, {0.0, 1 / 0.64}}, 1e-14);
    // The reference's 0.012 enters the sum, giving sqrt(169e-6 / 2) ≈ 0.009192.
    EXPECT_NEAR(run.w.gps.session(1).SIGSES, std::sqrt((9e-6 + 16e-6 + 144e-6) / 2), 1e-15);
    EXPECT_EQ(line_starting(run.records(), " DURCHSCHN."),
              " DURCHSCHN.-GENAUIGKEIT D. HOEHENDIFFERENZEN :   0.009192 (m)");
}

// Sessions that cannot be used end the run with a message naming them.
TEST(GpsSessions, UnusableSessionsStopTheRun)
{
    const std::string three = gps_point("P1", "140") + gps_point("P2", "141", "0.003") + gps_point("REF", "139");
    const struct {
        std::string name, session;
        std::vector<std::string> message;
        // on_screen is true only for the cases whose first message line must also appear in the
        // screen output.
        bool on_screen;  // library mode: only rejected input goes to the screen
    } cases[] = {
        {"more points than NB", session_header(4, 1, "0.003") + "\n" + three + gps_point("REF", "139"),
         {" ANZAHL DER HOEHENUNTERSCHIEDE DER SESSION    1 ZU HOCH", " AKTUELLE ANZAHL, IANZ(I)=    4",
          " MAXIMALE ANZAHL, NB     =    3", " ==> DEN WERT \"NB\" IN DER PARAMETERKARTE AUF \"IANZ(I)\" ERHOEHEN",
          " >> PROGRAMM-ABBRUCH <<"},
         false},
        {"missing covariance file", session_header(3, 0) + "fehlt.cov\n" + three,
         {" DIE DATEI fehlt.cov" + sp(247) + " EXISTIERT NICHT"}, false},
        {"blank covariance file name", session_header(3, 0) + "   \n" + three,
         {" DIE DATEI " + sp(256) + " EXISTIERT NICHT"}, false},
        {"unknown point", session_header(3, 1, "0.003") + "\n" + gps_point("P1", "140") + gps_point("P9", "141") +
                              gps_point("REF", "139"),
         {" PUNKT NICHT GEFUNDEN : P9         "}, false},
        {"unknown model", session_header(3, 3, "0.003") + "\n" + three,
         {" GPS-SESSION    1: STOCHASTISCHES MODELL    3 UNZULAESSIG"}, true},
        {"model 1 without sigma", session_header(3, 1, "") + "\n" + three,
         {" GPS-SESSION    1: GENAUIGKEIT DER HOEHENDIFFERENZEN = 0, UNZULAESSIG !"}, true},
        {"model 2 point without sigma", session_header(3, 2) + "\n" + three,
         {" GPS-SESSION    1: PUNKT P1          MIT SIGMA = 0, UNZULAESSIG !", " DATEI "}, true},
        {"one point kept", session_header(3, 1, "0.003") + "\n" + gps_point("P1", "140", "", "x") +
                               gps_point("P2", "141", "", "x") + gps_point("REF", "139"),
         {" GPS-SESSION    1: WENIGER ALS ZWEI VERWENDETE GPS-PUNKTE",
          " VERWENDETE PUNKTE INCL. REFERENZPUNKT :    1"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GpsRun run(gps_control(2, {{"P1", "100.0"}, {"P2", "101.0"}, {"REF", "99.0"}}, "1 0 0 1.0", c.session),
                   ScanCounts{3, 0, 1, 2});
        run.einpar();
        // Each unusable session must end gpsses with a RunStop exception and not return normally.
        EXPECT_THROW(run.gpsses(), RunStop);
        auto rep = run.records();
        std::vector<std::string> want = c.message;
        if (want.back() == " DATEI ") {  // the record's origin follows
            want.back() = " DATEI " + run.control_path + ", ZEILE 13";
        }
        expect_block(rep, want);
        // Only the first message line is looked for on screen, and its presence must match
        // on_screen.
        EXPECT_EQ(run.screen().find(c.message[0]) != std::string::npos, c.on_screen);
    }
}

}  // namespace
}  // namespace kamir::test
