// The console program as a user calls it: the summary after a run, the
// reason of a stop, --quiet, --version, --help, and the manual's first
// network (docs/first-network), whose figures the manual quotes.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "input_fixture.h"
#include "kamir/kamir.h"
#include "kamir/version.h"
#include "program_call.h"
#include "reports_fixture.h"
#include "support.h"

using kamir::test::ScratchDir;
using kamir::test::read_file;

namespace {

// The folder of the manual's first network, reached from the examples folder; it ends in a slash
// so that file names are appended directly.
const std::string kFirst = std::string(KAMIR_EXAMPLES) + "/../docs/first-network/";

using Call = kamir::test::ProgramCall;

// Runs the console program with `args` (already quoted as needed).
Call call(const ScratchDir& dir, const std::string& args)
{
    // The program path and the arguments form one command string, so a path holding blanks needs
    // quotes from the caller.
    return kamir::test::call_program(dir, std::string(KAMIR_CONSOLE_PATH) + " " + args);
}

// Counts hits that may overlap, since each search resumes one character after the last hit: "aa"
// is found twice in "aaa". The stop test uses it to demand exactly one line and one reason on
// standard error.
int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The value after "NAME =" in a results-file line that starts with it.
double value_of(const std::vector<std::string>& lines, const std::string& key)
{
    const std::string line = kamir::test::line_starting(lines, key);
    EXPECT_FALSE(line.empty()) << key;
    // The number is read from just after the first '='; stod skips the blanks before it. A missing
    // line gives NaN, which fails every later comparison as well as the expectation above.
    return line.empty() ? NAN : std::stod(line.substr(line.find('=') + 1));
}

// Runs one control file of the first network into `rep`; checks the
// summary's verdict and count of rejected observations.
Call run_first(const ScratchDir& dir, const std::string& control, const std::string& rep, const char* verdict,
               int rejected)
{
    // Control file and coordinate file come from the manual's folder; the report goes to the
    // scratch folder.
    const Call c = call(dir, kFirst + control + " " + rep + " " + kFirst + "first-network.koo");
    EXPECT_EQ(c.rc, 0) << c.err;
    EXPECT_NE(c.out.find(std::string("Globaltest: ") + verdict), std::string::npos) << c.out;
    // The newline after the count keeps 1 from matching a count such as 10 or 12.
    EXPECT_NE(c.out.find("Verworfene Beobachtungen: " + std::to_string(rejected) + "\n"), std::string::npos)
        << c.out;
    return c;
}

TEST(FirstNetwork, PlantedGrossErrorIsFoundAndRejected)
{
    ScratchDir dir;
    const std::string rep = dir.path("first.aus");
    // One error was planted (12.0 mm in line 6), so one rejection.
    run_first(dir, "first-network.agl", rep, "verworfen", 1);

    // The results file is named after the report with ".HTB" appended.
    const auto res = kamir::test::lines_of(read_file(rep + ".HTB"));
    EXPECT_GT(value_of(res, "SIGMA-POST"), 0.005);
    // Misclosure of line 6 against the approximate heights, by hand:
    // -2.65300 - (101.5500 - 104.2200) = +0.01700 m.
    const std::string prio = kamir::test::line_starting(res, "   6 P1          P3");
    ASSERT_FALSE(prio.empty());
    // The last 12 characters of the line hold the misclosure; the tolerance is half a unit in the
    // fifth decimal.
    EXPECT_NEAR(std::stod(prio.substr(prio.size() - 12)), -2.65300 - (101.5500 - 104.2200), 0.5e-5);

    // The gross-error block stands under line 6 and nowhere else; its
    // estimate matches the planted 12 mm within the few mm of noise.
    const auto report = kamir::test::lines_of(read_file(rep));
    int blocks = 0;
    for (std::size_t i = 1; i < report.size(); ++i) {
        if (report[i].find(">>> GF") == std::string::npos) continue;
        ++blocks;
        // rfind with position 0 is a starts-with test: the line above each block must be
        // observation 6 from P1 to P3, which is why the loop starts at 1.
        EXPECT_EQ(report[i - 1].rfind("   6  P1            P3", 0), 0u) << report[i - 1];
        EXPECT_NEAR(std::stod(report[i].substr(report[i].find('=') + 1)), 0.012, 0.003);
    }
    EXPECT_EQ(blocks, 1);
}

TEST(FirstNetwork, StruckLineGivesAcceptedModelAndTheSketchsHeights)
{
    ScratchDir dir;
    const std::string rep = dir.path("first2.aus");
    const Call c = run_first(dir, "first-network-struck.agl", rep, "angenommen", 0);

    const auto res = kamir::test::lines_of(read_file(rep + ".HTB"));
    EXPECT_FALSE(kamir::test::line_starting(res, ";   6 P1          P3").empty());  // struck, kept as a comment
    char sigma[32];
    // Formatted with five decimals as the summary prints it, so summary and results file must
    // agree to that precision.
    std::snprintf(sigma, sizeof sigma, "Sigma a posteriori: %.5f m", value_of(res, "SIGMA-POST"));
    EXPECT_NE(c.out.find(sigma), std::string::npos) << c.out;

    // The heights from which the observations were made; each adjusted
    // height lies within three of its standard deviations of them.
    const std::map<std::string, double> truth = {
        {"P1", 104.2170}, {"P2", 108.9330}, {"P3", 101.5520}, {"P4", 110.1180}};
    const long head = kamir::test::find_line(res, "/NPT-POST");
    ASSERT_GE(head, 0);
    // Skips the header and the line after it; the next four rows hold one point each.
    for (long i = head + 2; i < head + 6; ++i) {
        const std::string& l = res[static_cast<std::size_t>(i)];
        std::istringstream fields(l);
        std::string name;
        double h = 0.0, sd = 0.0;
        fields >> name >> h >> sd;
        // A row naming none of the four points fails here, before at() could throw.
        ASSERT_EQ(truth.count(name), 1u) << l;
        EXPECT_GT(sd, 0.0) << l;
        EXPECT_LE(std::fabs(h - truth.at(name)), 3 * sd) << l;
    }
    // The tilt put into the GPS heights: 0.010 m/km east, -0.005 m/km north.
    EXPECT_NEAR(value_of(res, "A ="), 0.010, 0.002);
    EXPECT_NEAR(value_of(res, "B ="), -0.005, 0.003);
}

TEST(ConsoleProgram, QuietSuppressesTheSummaryAndNothingElse)
{
    ScratchDir dir;
    const std::string example = std::string(KAMIR_EXAMPLES) + "/levelling-free.agl ";
    const Call loud = call(dir, example + dir.path("a.aus"));
    ASSERT_EQ(loud.rc, 0);
    // The summary of the loud run names all four files it wrote, the report first.
    const std::string files = "Geschrieben: " + dir.path("a.aus") + ", " + dir.path("a.aus.HTB") + ", " +
                              dir.path("a.aus.K1D") + ", " + dir.path("a.aus.KOV") + "\n";
    EXPECT_NE(loud.out.find(files), std::string::npos) << loud.out;
    EXPECT_NE(loud.out.find("Globaltest: angenommen (Testgröße "), std::string::npos) << loud.out;
    EXPECT_EQ(loud.err, "");

    const Call quiet = call(dir, "--quiet " + example + dir.path("b.aus"));
    EXPECT_EQ(quiet.rc, 0);
    EXPECT_EQ(quiet.out, "");
    // The quiet run's results file equals the loud one's: --quiet changes only what reaches the
    // screen.
    EXPECT_EQ(read_file(dir.path("b.aus.HTB")), read_file(dir.path("a.aus.HTB")));
}

TEST(ConsoleProgram, AStopPrintsItsReasonOnceOnStandardError)
{
    const std::string net = read_file(kFirst + "first-network-struck.agl");
    std::string zero_sigma = net;  // the standard deviation of line 2 as 0
    // Each replacement keeps the length of the text it replaces (17 and 13 characters), so the
    // fixed columns of the control file stay in place.
    zero_sigma.replace(zero_sigma.find("4.71480   2.00000"), 17, "4.71480  -0.00000");
    zero_sigma.replace(zero_sigma.find("9 1 0.0 0.001"), 13, "9 0 0.0 0.001");
    std::string bad_field = net;
    // Same length again; the x makes the approximate height of P1 unreadable.
    bad_field.replace(bad_field.find("104.2200"), 8, "104.22x0");
    const struct {
        const char* name;
        std::string control, coords;
        int rc;
        std::string reason;
    } cases[] = {
        {"zero sigma", zero_sigma, "", KAMIR_STOPPED, "Standardabweichung 0"},
        {"malformed height", bad_field, "", KAMIR_INPUT_ERROR, "Eingabefehler in Datei"},
        {"two coordinates", net, "1\nP1             3511500.0000    5401200.0000\n", KAMIR_STOPPED,
         "Weniger als 3 Punkte mit Lagekoordinaten"},
        {"empty control file", "", "", KAMIR_SCAN_FAILED, "abgebrochen"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ScratchDir dir;
        const std::string ctl = dir.write("n.agl", k.control);
        // An empty coordinate text in a case means the manual's own coordinate file.
        const std::string koo = k.coords.empty() ? kFirst + "first-network.koo" : dir.write("n.koo", k.coords);
        const Call c = call(dir, ctl + " " + dir.path("n.aus") + " " + koo);
        EXPECT_EQ(c.rc, k.rc);
        // A stop writes nothing to standard output and one line to standard error holding its
        // reason once.
        EXPECT_EQ(c.out, "");
        EXPECT_EQ(occurrences(c.err, "\n"), 1) << c.err;
        EXPECT_EQ(occurrences(c.err, k.reason), 1) << c.err;
    }
}

TEST(ConsoleProgram, VersionIsTheOneOfReportAndResultsFile)
{
    ScratchDir dir;
    const Call v = call(dir, "--version");
    EXPECT_EQ(v.rc, 0);
    // The same version macro appears in this output, in the report's banner and in the first line
    // of the results file.
    EXPECT_EQ(v.out, "kamir " KAMIR_VERSION "\n");
    ASSERT_EQ(call(dir, "-q " + std::string(KAMIR_EXAMPLES) + "/levelling-free.agl " + dir.path("a.aus")).rc, 0);
    EXPECT_NE(read_file(dir.path("a.aus")).find("**** VERSION " KAMIR_VERSION "(DYNAMISCH) RELEASE: APRIL 2008 ***"),
              std::string::npos);
    EXPECT_EQ(kamir::test::lines_of(read_file(dir.path("a.aus.HTB"))).at(0),
              "/AUSGLEICHUNG - KAMIR, HOEHENNETZ + GPS, VERSION " KAMIR_VERSION);
}

TEST(ConsoleProgram, HelpNamesEveryOutputOptionAndExitCode)
{
    ScratchDir dir;
    const Call h = call(dir, "--help");
    EXPECT_EQ(h.rc, 0);
    // Each exit code stands at a line start, right-aligned in four columns and followed by two
    // blanks; 64 is the code of a wrong call, as the two calls below show.
    for (const char* s : {"PROTOKOLL.HTB", ".K1D", ".KOV", ".svg", ".geojson", "--quiet", "--crs", "--version", "--help",
                          "\n   0  ", "\n   1  ", "\n   2  ", "\n   3  ", "\n   4  ", "\n   5  ", "\n   6  ",
                          "\n   7  ", "\n  64  "})
        EXPECT_NE(h.out.find(s), std::string::npos) << s;
    const Call wrong = call(dir, "--nonsense a b");
    EXPECT_EQ(wrong.rc, 64);
    EXPECT_NE(wrong.err.find("--nonsense"), std::string::npos);
    // --crs as the last argument, with no coordinate system after it, is also a wrong call.
    const Call no_crs = call(dir, "a b --crs");
    EXPECT_EQ(no_crs.rc, 64);
    EXPECT_NE(no_crs.err.find("--crs ohne Koordinatensystem"), std::string::npos);
}

TEST(EntryPoint, SummaryResolvesAtRunTimeAndTellsTheLastRun)
{
    // The library is loaded on its own and the entry points are looked up by name; RTLD_LOCAL
    // keeps its symbols out of the global scope.
    void* lib = dlopen(KAMIR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)(const char*, int)>(dlsym(lib, "KAMIR"));
    auto summary = reinterpret_cast<const char* (*)()>(dlsym(lib, "KAMIR_SUMMARY"));
    ASSERT_TRUE(entry && summary);
    EXPECT_STREQ(summary(), "");

    ScratchDir dir;
    std::string text = std::string(KAMIR_EXAMPLES) + "/levelling-free.agl," + dir.path("a.aus") + ",,";
    // The argument text is padded with blanks to 806 characters and passed with that length; the
    // coordinate field is left empty.
    text.resize(806, ' ');
    entry(text.c_str(), 806);
    const auto lines = kamir::test::lines_of(summary());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Ausgleichung abgeschlossen");
    EXPECT_EQ(lines[3], "Verworfene Beobachtungen: 0");

    text = dir.path("none.agl") + "," + dir.path("b.aus") + ",,";
    text.resize(806, ' ');
    // A control file that does not exist: the summary now starts with the reason of the stop
    // instead of the earlier run's text.
    entry(text.c_str(), 806);
    EXPECT_EQ(std::string(summary()).rfind("Berechnung abgebrochen: ", 0), 0u) << summary();
    dlclose(lib);
}

}  // namespace
