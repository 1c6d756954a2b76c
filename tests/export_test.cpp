// Export for the deformation-analysis program, and a complete run with
// relative-accuracy pairs and the export.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "adjust/solution.h"
#include "core/stop.h"
#include "input_fixture.h"
#include "kamir/kamir.h"
#include "reports/export.h"

namespace kamir {
namespace {

using test::find_line;
using test::lines_of;
using Rows = std::vector<std::vector<double>>;

// The numbers of one free-format line, each read back exactly.
std::vector<double> numbers_of(const std::string& line)
{
    // from_chars must consume the whole token. A stray character fails the expectation instead of
    // being silently dropped, so the exact equality checks on cofactors that follow rest on full
    // parses.
    std::vector<double> v;
    std::istringstream in(line);
    for (std::string token; in >> token;) {
        double x = 0.0;
        const auto r = std::from_chars(token.data(), token.data() + token.size(), x);
        EXPECT_TRUE(r.ec == std::errc() && r.ptr == token.data() + token.size()) << token;
        v.push_back(x);
    }
    return v;
}

// The .KOV file: s0, then one row per point.
struct Kov {
    double s0 = 0.0;
    Rows q;
};

// An empty file records a failure and returns s0 = 0 with no rows, so the callers' size checks
// fail cleanly instead of reading past the end.
Kov read_kov(const std::string& path)
{
    const auto lines = lines_of(test::read_file(path));
    Kov k;
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return k;
    const auto first = numbers_of(lines[0]);
    EXPECT_EQ(first.size(), 1u);
    if (!first.empty()) k.s0 = first[0];
    for (std::size_t i = 1; i < lines.size(); ++i) k.q.push_back(numbers_of(lines[i]));
    return k;
}

// Points P1, P2 (unknown heights) and F (fixed). Position 3 of the
// inverse belongs to an integration parameter, not to F.
struct ExportRun {
    // The state describes 3 height points (IHOEH), of which 2 are unknowns and 1 is a datum point,
    // with redundancy NRED 4. Point names are fitted to 11 characters; the header line of the .K1D
    // shows NRED, OMEGA and SIGPOST rounded to 6 decimals.
    ExportRun() : run("")
    {
        RunState& rs = run.rs;
        rs.report_name = run.report_path;
        rs.control_name = run.control_path;
        rs.net.card.IHOEH = 3;
        rs.net.cls.NDAT = 1;
        rs.net.unk.heights = 2;
        rs.st.NRED = 4;
        rs.st.OMEGA = 0.000012345;
        rs.st.SIGPOST = 0.0017568;
        const char* names[] = {"P1", "P2", "F"};
        const double heights[] = {112.3456789, 98.7654321, 100.0};
        for (std::size_t k = 1; k <= 3; ++k) {
            run.w.pts.NAMEH[k] = io::fit(names[k - 1], 11);
            run.w.pts.HAUSG[k] = heights[k - 1];
        }
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) Q(i, j) = q[i - 1][j - 1];
    }
    // The zero vector has 4 entries, one more than the 3 points, consistent with arrays indexed
    // from 1 as Q is.
    DenseSolution solution() const { return DenseSolution(Q, RVec(4, 0.0), Matrix()); }
    void defexp() { DEFEXP(run.ch, run.rs, run.w.pts, solution()); }
    std::string k1d() const { return run.report_path + ".K1D"; }
    std::string kov() const { return run.report_path + ".KOV"; }

    // The tiny off-diagonal -2.5e-17 must read back exactly. Row and column 3, with 0.7, 0.1 and
    // 7.0, sit beyond the two unknown heights, so none of these values may reach the .KOV.
    const double q[3][3] = {{1.0 / 3.0, -2.5e-17, 0.7}, {-2.5e-17, 2.0 / 7.0, 0.1}, {0.7, 0.1, 7.0}};
    test::InputRun run;
    Matrix Q{3, 3};
};

// A blank, then the shortest text that reads back to the same double;
// the longest doubles (sign, 17 digits, exponent of three digits) fit
// the room the .KOV rows give each number.
TEST(FreeNumber, ShortestRoundTripText)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {{0.0, " 0"},
                 {1.5, " 1.5"},
                 {0.1, " 0.1"},
                 {-0.000123, " -0.000123"},
                 {1e22, " 1e+22"},
                 {-2.2250738585072014e-308, " -2.2250738585072014e-308"},
                 {-1.7976931348623157e308, " -1.7976931348623157e+308"},
                 {-4.9406564584124654e-324, " -5e-324"}};
    for (const auto& c : cases) {
        const std::string text = free_number(c.v);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.v) << c.text;
    }
}

TEST(Defexp, FilesBesideTheReport)
{
    ExportRun e;
    e.defexp();
    const std::string kov_field = io::fit(e.kov(), 256);
    // The K1D header rounds OMEGA 0.000012345 to 0.000012 and SIGPOST 0.0017568 to 0.001757.
    // Heights are written with six decimals, so 112.3456789 becomes 112.345679.
    EXPECT_EQ(lines_of(test::read_file(e.k1d())),
              (std::vector<std::string>{"    4  0.000012  0.001757", kov_field,
                                        "P1              112.345679    3",
                                        "P2               98.765432    3",
                                        "F               100.000000    3", ""}));

    const Kov kov = read_kov(e.kov());
    // s0 is written as SIGPOST exactly, not rounded as in the .K1D.
    EXPECT_EQ(kov.s0, 0.0017568);
    // Entries that pair a point with F are zero, so Q(1,3) = 0.7 and Q(3,3) = 7.0 do not appear.
    const Rows want = {{1.0 / 3.0, -2.5e-17, 0.0}, {-2.5e-17, 2.0 / 7.0, 0.0}, {0.0, 0.0, 0.0}};
    EXPECT_EQ(kov.q, want) << "cofactors read back exactly; the fixed point F has none";

    const auto rep = e.run.report();
    const std::string rule(78, '-');
    // The report block has two blank lines, a rule of 78 dashes, the two file names each fitted to
    // 256 characters, and a closing rule.
    test::expect_block(rep, {"", "", rule, "--> KOORDINATENDATEI F\x9AR ZOLVEK1D: " + io::fit(e.k1d(), 256),
                             "--> KOVARIANZ MATRIX F\x9AR ZOLVEK1D: " + kov_field, rule});
}

TEST(Defexp, ConsoleAnswer)
{
    const struct {
        const char* keys;
        bool written;
    } cases[] = {{"\n", false},    {"                    j\n", false}, {"", false},
                 {"NEIN\n", true}, {"   j\n", true}};
    for (const auto& c : cases) {
        std::istringstream keyboard(c.keys);
        std::ostringstream screen;
        Console con{keyboard, screen};
        ExportRun e;
        Channels ch(con);
        ch.report.open(e.run.report_path);
        // Console mode is what makes DEFEXP ask on the screen; the expected prompt below appears
        // only with it set.
        ch.console_mode = true;
        DEFEXP(ch, e.run.rs, e.run.w.pts, e.solution());
        ch.report.close();
        EXPECT_EQ(test::file_exists(e.k1d()), c.written) << c.keys;
        EXPECT_EQ(test::file_exists(e.kov()), c.written) << c.keys;
        const std::string answer = c.written ? " ... AUSGABE DER BLOCKDATEN FUER ZOLVEK_1D "
                                             : " ... KEINE AUSGABE DER DATEN FUER ZOLVEK_1D ";
        const std::string rule = " ------------------------------------------";
        EXPECT_EQ(screen.str(), " ... ? DATENAUSGABE FUER DEFORMATIONSANALYSE MIT ZOLVEK_1D ? \n"
                                "       NEIN(DEFAULT)--> ENTER ;   JA --> BELIEBIGE EINGABE\n" +
                                    rule + "\n" + answer + "\n" + rule + "\n")
            << c.keys;
    }
}

// Cases without export files; the report says why where there is a why.
TEST(Defexp, NoFiles)
{
    const struct {
        const char* what;
        void (*setup)(ExportRun&);
        // Each case names its setup and the reason expected in the report. An empty reason means
        // no "KEINE DATEN" line may appear at all.
        const char* reason;  // report line after "--> KEINE DATEN FUER ZOLVEK1D: ", "" for none
    } cases[] = {
        {"no datum point", [](ExportRun& e) { e.run.rs.net.cls.NDAT = 0; }, ""},
        {"blank report name", [](ExportRun& e) { e.run.rs.report_name = std::string(256, ' '); },
         "KEIN NAME DER AUSGABE-DATEI"},
        {"export name is the control file",
         [](ExportRun& e) {
             // The control file is made to coincide with the K1D path and is written beforehand,
             // so the test can check that it is refused and left unchanged.
             e.run.rs.control_name = e.k1d();
             std::ofstream(e.k1d(), std::ios::binary) << "steuerdatei\n";
         },
         " IST EINE EINGABE-DATEI"},
    };
    for (const auto& c : cases) {
        ExportRun e;
        c.setup(e);
        const bool input_there = test::file_exists(e.k1d());
        e.defexp();
        const auto rep = e.run.report();
        EXPECT_FALSE(test::file_exists(e.kov())) << c.what;
        if (input_there) {
            EXPECT_EQ(test::read_file(e.k1d()), "steuerdatei\n") << c.what;
        } else {
            EXPECT_FALSE(test::file_exists(e.k1d())) << c.what;
        }
        const std::string prefix = "--> KEINE DATEN FUER ZOLVEK1D: ";
        long found = -1;
        // found keeps the last line that starts with the prefix and contains the reason. An empty
        // reason matches any line with the prefix.
        for (std::size_t k = 0; k < rep.size(); ++k)
            if (rep[k].rfind(prefix, 0) == 0 && rep[k].find(c.reason) != std::string::npos) found = static_cast<long>(k);
        EXPECT_EQ(found >= 0, *c.reason != '\0') << c.what;
        // No case may write either announcement line, since both start with "--> KO".
        for (const std::string& line : rep) EXPECT_EQ(line.find("--> KO"), std::string::npos) << c.what;
    }
}

TEST(Defexp, UnwritableFileStopsWithAMessage)
{
    ExportRun e;
    // The report name points into a directory that does not exist, so the .K1D cannot be created.
    e.run.rs.report_name = e.run.report_path + ".fehlt/netz.aus";
    EXPECT_THROW(e.defexp(), RunStop);
    const auto rep = e.run.report();
    EXPECT_GE(find_line(rep, "DATEI " + e.run.rs.report_name + ".K1D KANN NICHT GESCHRIEBEN WERDEN"), 0);
    EXPECT_GE(find_line(rep, ">> PROGRAMM-ABBRUCH <<"), 0);
}

// A free levelling network: the triangle A, B, C (sigma 3 mm each,
// misclosure w = 3 mm) and the spur C-D (4 mm), with the pairs A-B and
// A-D. Variances of height differences add like resistances: A-B has
// 9*18/27 = 6 mm^2, A-D 6 + 16 = 22 mm^2. One redundancy: vTPv = p*w*w/3
// with p = (5/3)^2, so s0 = sqrt(25e-6/3).
class RunWithPairsAndExport : public ::testing::Test {
protected:
    // The control text has four points and four levelling lines, followed by the pairs A-B and
    // A-D. The run must finish and must leave the control file byte for byte unchanged.
    void SetUp() override
    {
        using test::levelling_record;
        using test::point_record;
        const std::string control =
            test::card_text("2", "4 2 0.05 0.9", "4 0 0 0 0 0 0", "0 0 0 1.0") +
            point_record("A", "100.0", "0") + point_record("B", "101.0", "0") + point_record("C", "102.0", "0") +
            point_record("D", "103.0", "0") + levelling_record("1", "A", "B", "1.001", "0.003") +
            levelling_record("2", "B", "C", "1.002", "0.003") + levelling_record("3", "C", "A", "-2.0", "0.003") +
            levelling_record("4", "C", "D", "1.0", "0.004") + "A           B\nA           D\n";
        const std::string agl = dir.write("netz.agl", control);
        report = dir.path("netz.aus");
        const auto r = test::run_engine(test::argtext(agl, report));
        ASSERT_EQ(r.outcome.status, KAMIR_FINISHED) << r.outcome.message;
        EXPECT_EQ(test::read_file(agl), control) << "the control file is left alone";
    }

    // Observations (from, to, sigma) in the test's own terms.
    struct Obs {
        const char* from;
        const char* to;
        double sigma;
    };
    // These mirror the four levelling records. The tests rebuild the normal matrix from them
    // independently of the engine.
    const std::vector<Obs> obs = {{"A", "B", 0.003}, {"B", "C", 0.003}, {"C", "A", 0.003}, {"C", "D", 0.004}};
    // This is about 0.002887 m, one redundancy's worth of the misclosure.
    const double s0_post = std::sqrt(25e-6 / 3.0);

    test::ScratchDir dir;
    std::string report;
};

TEST_F(RunWithPairsAndExport, KovIsAReflexiveGeneralisedInverseOfTheNormalMatrix)
{
    const auto k1d = lines_of(test::read_file(report + ".K1D"));
    // The .K1D holds two header lines, one record per point, and a final empty line.
    ASSERT_EQ(k1d.size(), 2u + 4u + 1u);
    EXPECT_EQ(k1d[0].substr(0, 5), "    1");
    // The field holds vTPv = (25/9) * 9e-6 / 3, about 8.33e-6.
    EXPECT_NEAR(std::stod(k1d[0].substr(5, 10)), 25e-6 / 3.0, 1e-6);
    EXPECT_NEAR(std::stod(k1d[0].substr(15, 10)), s0_post, 1e-6);
    EXPECT_EQ(k1d[1], io::fit(report + ".KOV", 256));
    std::map<std::string, int> position;  // name -> row in the files
    std::map<std::string, double> height;
    for (int i = 0; i < 4; ++i) {
        const std::string& rec = k1d[static_cast<std::size_t>(2 + i)];
        // Each record is 31 characters: the name from column 0, the height in columns 12 to 25,
        // and "    3" from column 26.
        ASSERT_EQ(rec.size(), 31u) << rec;
        EXPECT_EQ(rec.substr(26), "    3") << rec;
        const std::string name = rec.substr(0, rec.find(' '));
        position[name] = i;
        height[name] = std::stod(rec.substr(12, 14));
    }
    EXPECT_EQ(k1d.back(), "");
    // adjusted differences: each triangle observation loses w/3
    EXPECT_NEAR(height["B"] - height["A"], 1.000, 2e-6);
    EXPECT_NEAR(height["C"] - height["B"], 1.001, 2e-6);
    EXPECT_NEAR(height["D"] - height["C"], 1.000, 2e-6);

    const Kov kov = read_kov(report + ".KOV");
    EXPECT_NEAR(kov.s0, s0_post, 1e-12);
    const std::size_t n = 4;
    ASSERT_EQ(kov.q.size(), n);
    Rows N(n, std::vector<double>(n, 0.0));
    for (const Obs& o : obs) {
        const std::size_t a = static_cast<std::size_t>(position.at(o.from));
        const std::size_t b = static_cast<std::size_t>(position.at(o.to));
        // Weights use 0.005 as the reference sigma: 3 mm gives (5/3)^2, about 2.78, and 4 mm gives
        // 1.5625. This N is singular, because a free network has no fixed height.
        const double p = (0.005 / o.sigma) * (0.005 / o.sigma);
        N[a][a] += p;
        N[b][b] += p;
        N[a][b] -= p;
        N[b][a] -= p;
    }
    const Rows& Q = kov.q;
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(Q[i].size(), n);
        // Symmetry is required exactly, not within a tolerance.
        for (std::size_t j = 0; j < n; ++j) EXPECT_EQ(Q[i][j], Q[j][i]) << i << "," << j;
    }
    auto mul = [n](const Rows& x, const Rows& y) {
        Rows z(n, std::vector<double>(n, 0.0));
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                for (std::size_t k = 0; k < n; ++k) z[i][j] += x[i][k] * y[k][j];
        return z;
    };
    // The conditions NQN = N and QNQ = Q together make Q a reflexive generalised inverse. Both are
    // needed here, because the singular N has no ordinary inverse.
    const Rows NQN = mul(mul(N, Q), N), QNQ = mul(mul(Q, N), Q);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            EXPECT_NEAR(NQN[i][j], N[i][j], 1e-11) << "NQN " << i << "," << j;
            EXPECT_NEAR(QNQ[i][j], Q[i][j], 1e-12) << "QNQ " << i << "," << j;
        }
}

TEST_F(RunWithPairsAndExport, RelativeAccuracyAndNetworkSections)
{
    const auto res = lines_of(test::read_file(report + ".HTB"));
    const long head = find_line(res, "/RELATIVE FEHLER-, KONFIDENZ- UND SENSITIVITAETSANGABEN");
    ASSERT_GE(head, 0);
    // One degree of freedom admits no a-posteriori test: the a-priori
    // critical value and non-centrality stand for both.
    const auto at = static_cast<std::size_t>(head);
    // The check relies on the line order after the heading: critical values at offsets 3 and 4,
    // and the a-posteriori non-centrality at offset 6.
    EXPECT_EQ(res.at(at + 3), "KRITISCHER WERT KONFIDENZINTERVALL A-PRIORI  =    2.0");
    EXPECT_EQ(res.at(at + 4), "KRITISCHER WERT KONFIDENZINTERVALL A-POST.   =    2.0");
    EXPECT_EQ(res.at(at + 6), "NICHTZENTRALITAETSPARAMETER LAMBDA A-POST.   =    3.2");
    const struct {
        std::size_t line;
        const char* head;
        double sigma;  // a priori, from the resistances
    } pairs[] = {{at + 10, "    1 A           B           ", std::sqrt(6e-6)},
                 {at + 12, "    2 A           D           ", std::sqrt(22e-6)}};
    // The a-posteriori scale is s0_post / 0.005, about 0.577. It multiplies every a-priori column
    // of the pair lines.
    const double post = s0_post / 0.005;
    for (const auto& p : pairs) {
        const std::string& prio_line = res.at(p.line);
        const std::string& post_line = res.at(p.line + 1);
        EXPECT_EQ(prio_line.substr(0, 30), p.head);
        // The pair sigmas are sqrt(6e-6), about 2.45 mm for A-B, and sqrt(22e-6), about 4.69 mm
        // for A-D. The next two columns are those sigmas times 1.9634 and 3.2460.
        EXPECT_NEAR(std::stod(prio_line.substr(30, 10)), p.sigma, 6e-7);
        EXPECT_NEAR(std::stod(prio_line.substr(40, 10)), p.sigma * 1.9634, 2e-6);
        EXPECT_NEAR(std::stod(prio_line.substr(50, 10)), p.sigma * 3.2460, 2e-6);
        EXPECT_NEAR(std::stod(post_line.substr(30, 10)), p.sigma * post, 6e-7);
        EXPECT_NEAR(std::stod(post_line.substr(40, 10)), p.sigma * post * 1.9634, 2e-6);
        EXPECT_NEAR(std::stod(post_line.substr(50, 10)), p.sigma * post * 3.2460, 2e-6);
    }
    // vTPv = 8.33e-6 m^2 over one redundancy: s = 2.89 mm, F = 0.58
    const long levelling = find_line(res, "NIVELLEMENT =     0.00000833     1.00000    0.00289   0.58");
    // The 0.58 is 0.00289 / 0.005, the same scale as above.
    EXPECT_GE(levelling, 0);
    EXPECT_EQ(res.at(static_cast<std::size_t>(levelling) + 1),
              "SUMME       =     0.00000833     1.00000    0.00289   0.58");

    const auto rep = lines_of(test::read_file(report));
    EXPECT_GE(find_line(rep, "RELATIVE GENAUIGKEITS-, KONFIDENZ- UND SENSITIVITAETSMASSE    "), 0);
    EXPECT_GE(find_line(rep, "        N E T Z - C H A R A K T E R I S T I K A"), 0);
    // The report must carry the same A-B pair line as the .HTB.
    EXPECT_GE(find_line(rep, res.at(at + 10)), 0);
}

}  // namespace
}  // namespace kamir

namespace kamir {

// A .KOV of about 1.5 MB, written in many pieces: exactly the library's
// text of every cofactor (any magnitude, either sign), a negative
// diagonal as 0, and " 0" for each fixed height.
TEST(Defexp, LargeKovIsTheLibrarysTextOfEveryCofactor)
{
    // There are 300 points, of which 290 are unknowns. The last 10 rows and columns must come out
    // as zeros.
    constexpr int kPoints = 300, kUnknown = 290;
    test::InputRun run("", {kPoints, 40, 2, 5});
    RunState& rs = run.rs;
    rs.report_name = run.report_path;
    rs.control_name = run.control_path;
    rs.net.card.IHOEH = kPoints;
    rs.net.cls.NDAT = 1;
    rs.net.unk.heights = kUnknown;
    rs.st.SIGPOST = 0.0017568;
    for (int k = 1; k <= kPoints; ++k) {
        run.w.pts.NAMEH[static_cast<std::size_t>(k)] = io::fit("P" + std::to_string(k), 11);
        run.w.pts.HAUSG[static_cast<std::size_t>(k)] = 100.0 + k;
    }
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> log10_of(-12.0, 4.0);
    Matrix q(kUnknown, kUnknown);
    for (int i = 1; i <= kUnknown; ++i)
        for (int j = i; j <= kUnknown; ++j) {
            // Magnitudes are spread from 1e-12 to 1e4, and about a third of the values are
            // negative, including diagonal ones.
            const double v = std::pow(10.0, log10_of(rng)) * (rng() % 3 == 0 ? -1.0 : 1.0);
            q(i, j) = v;
            q(j, i) = v;
        }
    DEFEXP(run.ch, rs, run.w.pts, DenseSolution(q, RVec(kUnknown + 1, 0.0), Matrix()));

    // The expected text is the shortest to_chars form with a leading blank, the same form
    // free_number produces.
    const auto text = [](double v) {
        char buf[32];
        return " " + std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    };
    std::string want = text(rs.st.SIGPOST) + "\n";
    int negative_diagonals = 0;
    for (int i = 1; i <= kPoints; ++i) {
        for (int j = 1; j <= kPoints; ++j) {
            // Outside the 290 unknowns every entry is 0. A negative diagonal is written as 0,
            // while negative off-diagonals keep their sign.
            const double v = i <= kUnknown && j <= kUnknown ? q(j, i) : 0.0;
            negative_diagonals += i == j && v < 0.0 ? 1 : 0;
            want += text(i == j && v < 0.0 ? 0.0 : v);
        }
        want += "\n";
    }
    // This guards that the random data really exercised the rule for negative diagonals.
    EXPECT_GT(negative_diagonals, 0);
    const std::string got = test::read_file(run.report_path + ".KOV");
    // The expected file exceeds 1 MiB, so the writer must cope with output written in many pieces.
    ASSERT_GT(want.size(), std::size_t{1} << 20);
    // std::mismatch locates the first differing byte, and the message shows up to 80 bytes around
    // it.
    const auto [at, _] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    const auto offset = at - got.begin();
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "first difference at byte " << offset << ": "
                             << got.substr(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset - 40, 0)), 80);
}

// Free networks with a single datum point, whose own cofactor is zero in
// exact arithmetic: on both paths the .KOV holds no negative diagonal
// and is exactly symmetric.
TEST(Defexp, KovIsSymmetricWithoutNegativeDiagonalOnBothPaths)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> height(100.0, 150.0), noise(-0.01, 0.01);
    for (int net = 0; net < 20; ++net) {
        // Networks have 4 to 8 points. The datum point (flag "1") moves with net % n.
        const int n = 4 + net % 5;
        std::vector<double> h(static_cast<std::size_t>(n));
        for (double& x : h) x = height(rng);
        std::string text = test::card_text("2", std::to_string(n) + " 0 0.05 0.9", std::to_string(2 * n) + " 0 0 0 0 0 0");
        for (int k = 0; k < n; ++k)
            text += test::point_record("P" + std::to_string(k + 1), io::fmt_f(15, 4, h[static_cast<std::size_t>(k)]),
                                       k == net % n ? "1" : "0");
        for (int k = 0; k < 2 * n; ++k) {
            // The first n lines form a ring. The rest join k % n to (3k + 1) % n, so for n = 5 and
            // k = 7 both ends are point 2 and the line is skipped.
            const int a = k % n, b = (k < n ? k + 1 : k * 3 + 1) % n;
            if (a == b) continue;
            text += test::levelling_record(std::to_string(k + 1), "P" + std::to_string(a + 1), "P" + std::to_string(b + 1),
                                           io::fmt_f(15, 5, h[static_cast<std::size_t>(b)] - h[static_cast<std::size_t>(a)] + noise(rng)),
                                           "0.00100");
        }
        // Skipped lines make the planned count 2n wrong. It is replaced by the lines actually
        // present after the 7 card lines and the n point records.
        text = text.replace(text.find(std::to_string(2 * n) + " 0 0 0"), std::to_string(2 * n).size(),
                            std::to_string(std::count(text.begin(), text.end(), '\n') - 7 - n));
        // The dense and sparse solvers must both satisfy the .KOV rules.
        for (const SolverPath path : {SolverPath::dense, SolverPath::sparse}) {
            SCOPED_TRACE("network " + std::to_string(net) + (path == SolverPath::dense ? ", dense" : ", sparse"));
            test::ScratchDir dir;
            const std::string ctl = dir.write("netz.agl", text), rep = dir.path("netz.aus");
            RunOptions opt;
            opt.solver = path;
            ASSERT_EQ(test::run_engine(test::argtext(ctl, rep), "", opt).outcome.status, KAMIR_FINISHED);
            const Kov k = read_kov(rep + ".KOV");
            ASSERT_EQ(k.q.size(), static_cast<std::size_t>(n));
            for (std::size_t i = 0; i < k.q.size(); ++i) {
                ASSERT_EQ(k.q[i].size(), static_cast<std::size_t>(n));
                // A datum point's exact cofactor is zero, so rounding could make it slightly
                // negative. The diagonal must still be at least zero, and the matrix symmetric bit
                // for bit.
                EXPECT_GE(k.q[i][i], 0.0) << i;
                for (std::size_t j = 0; j < i; ++j) EXPECT_EQ(k.q[i][j], k.q[j][i]) << i << "," << j;
            }
        }
    }
}

}  // namespace kamir
