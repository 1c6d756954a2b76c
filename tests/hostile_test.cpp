// Hostile and damaged files: every case ends with its own status and a
// message, no output lands on an input, nothing hangs, and the input files
// are byte-identical after the run.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "kamir/kamir.h"
#include "io/escape.h"
#include "run/platform.h"
#include "adjust/solution.h"
#include "run/finiteguard.h"
#include "run/stop.h"
#include "run/workarrays.h"
#include "input_fixture.h"
#include "support.h"

using namespace kamir::test;
namespace fs = std::filesystem;

namespace {

// The GPS example network in a scratch folder: control file with a
// session that reads gps-session2.cov, coordinate file beside it.
struct Network {
    ScratchDir dir;
    std::string control, coords, cov;
    Network()
    {
        const std::string ex = KAMIR_EXAMPLES;
        control = dir.write("netz.agl", read_file(ex + "/gps-integration.agl"));
        coords = dir.write("netz.koo", read_file(ex + "/gps-integration.koo"));
        cov = dir.write("gps-session2.cov", read_file(ex + "/gps-session2.cov"));
    }
    // Replaces the first occurrence of `from` in the control file.
    void edit_control(const std::string& from, const std::string& to) const
    {
        std::string text = read_file(control);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        dir.write("netz.agl", text.replace(at, from.size(), to));
    }
    std::string args(const std::string& report) const { return argtext(control, report, coords); }
};

struct Case {
    const char* name;
    // Prepares the folder; returns the argument text of the run.
    std::function<std::string(Network&)> setup;
    int status;
    const char* message;  // part of the status message
};

// Every regular file of the folder with its bytes.
std::map<std::string, std::string> contents(const Network& n)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(n.dir.dir()))
        if (e.is_regular_file()) files[e.path().string()] = read_file(e.path().string());
    return files;
}

// The files of `before` still hold their bytes.
void expect_unchanged(const Network& n, const std::map<std::string, std::string>& before)
{
    const auto after = contents(n);
    for (const auto& [path, text] : before) {
        ASSERT_TRUE(after.count(path)) << path;
        EXPECT_EQ(after.at(path), text) << path;
    }
}

// Raises a count of the control file to `count` (in `to`) and appends as
// many empty lines; returns the argument text of the run.
std::string announce_on_empty_lines(Network& n, const std::string& from, const std::string& to, std::size_t count)
{
    n.edit_control(from, to);
    n.dir.write("netz.agl", read_file(n.control) + std::string(count, '\n'));
    return n.args(n.dir.path("netz.aus"));
}

bool has_dev_full() { return fs::exists("/dev/full"); }

const Case kCases[] = {
    {"1 report named like a covariance file",
     [](Network& n) { return n.args(n.cov); }, KAMIR_FILE_ERROR, "zugleich eine Eingabe-Datei"},
    {"2 covariance file named like the run's .K1D export",
     [](Network& n) {
         n.edit_control("gps-session2.cov", "netz.aus.K1D");
         n.dir.write("netz.aus.K1D", read_file(n.cov));
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.aus.K1D ist zugleich eine Eingabe-Datei"},
    {"issue-9/5 results file named like the control file",
     [](Network& n) {
         fs::rename(n.control, n.dir.path("r.HTB"));
         n.control = n.dir.path("r.HTB");
         return n.args(n.dir.path("r"));
     },
     KAMIR_FILE_ERROR, "r.HTB ist zugleich eine Eingabe-Datei"},
    {"3 report name whose results name passes 256 characters",
     [](Network& n) {
         const std::string folder = n.dir.path("");
         return n.args(folder + std::string(256 - folder.size(), 'a'));
     },
     KAMIR_FILE_ERROR, "Zeichen lang (hoechstens 256)"},
    {"5 results file cannot be created (a folder of that name)",
     [](Network& n) {
         fs::create_directory(n.dir.path("netz.aus.HTB"));
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.aus.HTB kann nicht angelegt werden"},
    {"6 control file is a FIFO without writer",
     [](Network& n) {
         fs::remove(n.control);
         mkfifo(n.control.c_str(), 0600);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_SCAN_FAILED, "netz.agl kann nicht gelesen werden"},
    {"6 control file is a character device",
     [](Network& n) { return argtext("/dev/zero", n.dir.path("netz.aus"), n.coords); }, KAMIR_SCAN_FAILED,
     "/dev/zero kann nicht gelesen werden"},
    {"6 coordinate file is a FIFO without writer",
     [](Network& n) {
         fs::remove(n.coords);
         mkfifo(n.coords.c_str(), 0600);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "Koordinatendatei"},
    {"7 points announced on empty lines",
     [](Network& n) { return announce_on_empty_lines(n, "\n8 0 0.05", "\n40000 0 0.05", 40000); },
     KAMIR_SCAN_FAILED, "(Punktliste): leere Zeile"},
    {"7 levelling observations announced on empty lines",
     [](Network& n) { return announce_on_empty_lines(n, "\n10 0 0 0", "\n40000 0 0 0", 40000); },
     KAMIR_SCAN_FAILED, "(Nivellementliste): leere Zeile"},
    {"7 GPS session announced with 1000 points on empty lines",
     [](Network& n) { return announce_on_empty_lines(n, "   4   1  0.000800", "1000   1  0.000800", 1000); },
     KAMIR_SCAN_FAILED, "(GPS-Punkte einer Session): leere Zeile"},
    {"8 height whose square overflows",
     [](Network& n) {
         n.edit_control("HP3001             212.4600", "HP3001               1E308 ");
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_INPUT_ERROR, "1E308 \" ist keine"},
    {"8 covariance scale so small that a parameter's cofactor loses every digit",
     [](Network& n) {
         std::string cov = read_file(n.cov);
         n.dir.write("gps-session2.cov", "1E-150" + cov.substr(cov.find('\n')));
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_STOPPED, "Integrationsparameter A: Loesung nicht endlich oder Kofaktor nicht positiv"},
    {"9 covariance-file name longer than 256 characters",
     [](Network& n) {
         n.edit_control("gps-session2.cov", std::string(300, 'c'));
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_INPUT_ERROR, "Name der Kovarianzmatrix-Datei"},
    {"9 line longer than the reader's buffer",
     [](Network& n) {
         n.dir.write("netz.koo", read_file(n.coords) + std::string(70000, '1') + "\n");
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_INPUT_ERROR, "70000 Zeichen, zu lang"},
    {"12 missing coordinate file",
     [](Network& n) {
         fs::remove(n.coords);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.koo kann nicht gelesen werden"},
    {"12 empty coordinate file",
     [](Network& n) {
         n.dir.write("netz.koo", "");
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.koo ist leer"},
    {"12 coordinate file is a folder",
     [](Network& n) {
         fs::remove(n.coords);
         fs::create_directory(n.coords);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.koo kann nicht gelesen werden"},
    {"12 covariance file is a folder",
     [](Network& n) {
         fs::remove(n.cov);
         fs::create_directory(n.cov);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_STOPPED, "\"gps-session2.cov\" ist keine lesbare Datei"},
};

TEST(Hostile, EachCaseStopsWithItsStatusAndKeepsTheInputs)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Network n;
        const std::string args = c.setup(n);
        const auto before = contents(n);
        const EngineRun run = run_engine(args);
        EXPECT_EQ(run.outcome.status, c.status) << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(c.message), std::string::npos) << run.outcome.message;
        expect_unchanged(n, before);
    }
}

TEST(Hostile, RefusedOutputNamesAreCheckedBeforeAnythingIsWritten)
{
    Network n;
    n.edit_control("gps-session2.cov", "netz.aus.KOV");
    n.dir.write("netz.aus.KOV", read_file(n.cov));
    const EngineRun run = run_engine(n.args(n.dir.path("netz.aus")));
    EXPECT_EQ(run.outcome.status, KAMIR_FILE_ERROR);
    EXPECT_FALSE(file_exists(n.dir.path("netz.aus")));
    EXPECT_FALSE(file_exists(n.dir.path("netz.aus.HTB")));
    EXPECT_NE(run.outcome.message.find("ist zugleich eine Eingabe-Datei"), std::string::npos);
    EXPECT_EQ(run.screen, "");  // library mode: the caller shows the message
}

// Row 4: an output on a full disk (a link to /dev/full) stops the run with
// the file-error status, whichever output it is.
TEST(Hostile, FullDiskIsAFileError)
{
    if (!has_dev_full()) GTEST_SKIP() << "no /dev/full";
    for (const char* link : {"netz.aus", "netz.aus.HTB"}) {
        SCOPED_TRACE(link);
        Network n;
        fs::create_symlink("/dev/full", n.dir.path(link));
        const auto before = contents(n);
        const EngineRun run = run_engine(n.args(n.dir.path("netz.aus")));
        EXPECT_EQ(run.outcome.status, KAMIR_FILE_ERROR);
        EXPECT_NE(run.outcome.message.find("kann nicht vollstaendig geschrieben werden"), std::string::npos)
            << run.outcome.message;
        EXPECT_EQ(run.screen, "");
        expect_unchanged(n, before);
    }
}

// The unharmed network still finishes, so the table above tests the cases
// and not a broken fixture.
TEST(Hostile, TheFixtureItselfFinishes)
{
    Network n;
    const auto before = contents(n);
    const EngineRun run = run_engine(n.args(n.dir.path("netz.aus")));
    EXPECT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
    EXPECT_TRUE(file_exists(n.dir.path("netz.aus.HTB")));
    expect_unchanged(n, before);
}

}  // namespace

namespace {

// In a child process: limits the address space to what is in use plus
// 256 MiB; exit code 0 when the engine then sees no more than that.
void exit_with_memory_seen_under_limit()
{
    const std::uint64_t room = 256ull << 20;
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit rl{used + room, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(3);
    _exit(kamir::platform::available_memory_bytes() <= room ? 0 : 1);
}

// The process's peak resident memory (VmHWM) in KiB, -1 if unknown.
long peak_kib()
{
    long kib = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
        std::fclose(f);
    }
    return kib;
}

// Growth of the peak resident memory a run may show. AddressSanitizer
// keeps freed blocks in quarantine and adds shadow memory, so its builds
// get a wider bound; both stay far below the 12.8 GB of dense arrays.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakGrowthKiB = 128 * 1024;
#else
constexpr long kPeakGrowthKiB = 16 * 1024;
#endif

// In a child process: under an address-space limit of what is in use plus
// 512 MiB, runs the engine; exit code 0 when it ends with `status` and its
// peak resident memory grew by less than kPeakGrowthKiB.
void exit_with_bounded_peak(const std::string& args, int status)
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {  // peak := current
        std::fputs("5", f);
        std::fclose(f);
    }
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit rl{used + (512ull << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(3);
    const long before = peak_kib();
    const EngineRun run = run_engine(args);
    const long grown = peak_kib() - before;
    std::fprintf(stderr, "status %d, peak grew by %ld KiB: %s\n", run.outcome.status, grown,
                 run.outcome.message.c_str());
    _exit(before >= 0 && run.outcome.status == status && grown < kPeakGrowthKiB ? 0 : 1);
}

// Row 7: 40,000 points announced in a 40 KB control file. On empty lines
// the scan refuses them; on lines of their own the network is large enough
// for the sparse path, which holds no dense arrays (12.8 GB), and the
// points without observations end the run as undetermined. Neither run is
// killed, and memory stays bounded.
TEST(HostileDeathTest, OversizedAnnouncementKeepsMemoryBoundedByTheFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string head = "B\nP\nD\n2\n40000 0 0.05 0.9\n0 0 0 0 0 0 0\n0 0 0 1.0\n";
    ScratchDir dir;
    const std::string blank = dir.write("blank.agl", head + std::string(40000, '\n'));
    std::string named;
    for (int i = 0; i < 40000; ++i) named += "P\n";
    const std::string dense = dir.write("dense.agl", head + named);
    EXPECT_EXIT(exit_with_bounded_peak(argtext(blank, dir.path("b.aus")), KAMIR_SCAN_FAILED),
                ::testing::ExitedWithCode(0), "leere Zeile");
    EXPECT_EXIT(exit_with_bounded_peak(argtext(dense, dir.path("d.aus")), KAMIR_UNDETERMINED),
                ::testing::ExitedWithCode(0), "nicht bestimmt");
}

// Row 7: each GPS session keeps a weight matrix of its own size, not of
// the largest session's: 3 sessions of 1000, 2 and 2 points store
// 1000^2 + 2^2 + 2^2 weights instead of 3 * 1000^2.
TEST(Hostile, SessionWeightsAreSizedPerSession)
{
    kamir::ScanCounts c;
    c.sessions = 3;
    c.largest_session = 1000;
    c.session_sizes = {1000, 2, 2};
    const auto cap = kamir::capacities_from(c);
    ASSERT_TRUE(cap);
    const auto uniform = kamir::group_a_bytes(*cap), own = kamir::group_a_bytes(*cap, c);
    ASSERT_TRUE(uniform && own);
    EXPECT_EQ(*uniform - *own, (3u * 1000u * 1000u - (1000u * 1000u + 4u + 4u)) * sizeof(double));

    kamir::WorkArrays w;
    ASSERT_TRUE(kamir::allocate_group_a(w, *cap, c, *own));
    EXPECT_EQ(w.gps.PLSES.size(), 1000u * 1000u + 8u);
    EXPECT_EQ(&w.gps.weight(1, 1000, 1000), &w.gps.PLSES[1000u * 1000u - 1u]);
    EXPECT_EQ(&w.gps.weight(2, 1, 1), &w.gps.PLSES[1000u * 1000u]);
    EXPECT_EQ(&w.gps.weight(3, 2, 1), &w.gps.PLSES[1000u * 1000u + 5u]);  // (2,1) of session 3, by columns
    EXPECT_EQ(w.gps.weight_order(3), 2);
    EXPECT_EQ(w.gps.weight_order(4), 0);
}

// Row 8: the last check before the results names the first unknown whose
// correction or cofactor is not finite, or the parameter whose cofactor is
// not positive (its tests divide by the root); sound values pass.
TEST(Hostile, NonFiniteSolutionStopsNamingThePointOrParameter)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        int at;        // unknown 1-2 heights HP1 and HP2, 3-7 parameters A to E
        double x, q;   // its correction and cofactor
        double omega;
        const char* reason;  // empty: the check passes
    } cases[] = {
        {"sound values", 7, 0.1, 1e-30, 1e300, ""},
        {"negative height cofactor is left to the determination check", 2, 0.0, -1.0, 0.0, ""},
        {"height correction NaN", 2, nan, 1.0, 0.0, "Punkt \"HP2        \""},
        {"height cofactor infinite", 1, 0.0, inf, 0.0, "Punkt \"HP1        \""},
        {"parameter cofactor negative", 5, 0.0, -1e-20, 0.0, "Integrationsparameter C"},
        {"parameter cofactor zero", 3, 0.0, 0.0, 0.0, "Integrationsparameter A"},
        {"parameter test quantity overflows: 1e300 / (0.005 * 1e-10)", 7, 1e300, 1e-20, 0.0,
         "Integrationsparameter E"},
        {"parameter with a subnormal cofactor still has its test", 7, 1.0, 1e-320, 0.0, ""},
        {"parameter correction infinite", 4, -inf, 1.0, 0.0, "Integrationsparameter B"},
        {"square sum overflowed", 1, 0.0, 1.0, inf, "Gewichtete Quadratsumme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputRun run("", kamir::ScanCounts{2, 0, 1, 2});
        run.rs.net.card.IANSATZ = 3;
        run.rs.net.unk = kamir::Unknowns{2, 5, 0};
        run.w.pts.NAMEH[1] = "HP1        ";
        run.w.pts.NAMEH[2] = "HP2        ";
        kamir::Matrix Q(7, 7);
        kamir::RVec x(8, 0.0);
        for (int i = 1; i <= 7; ++i) Q(i, i) = 1.0;
        x[static_cast<std::size_t>(c.at)] = c.x;
        Q(c.at, c.at) = c.q;
        run.rs.st.LTPL = c.omega;
        std::string reason;
        try {
            kamir::check_finite_solution(run.ch, run.rs, run.w.pts, kamir::DenseSolution(Q, x, kamir::Matrix()));
        } catch (const kamir::RunStop& stop) {
            reason = stop.what();
            EXPECT_EQ(stop.status, KAMIR_STOPPED);
        }
        if (*c.reason == '\0') {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
            EXPECT_NE(run.screen().find("PROGRAMM-ABBRUCH"), std::string::npos);
        }
    }
}

// Row 10: under an address-space limit (ulimit -v) the memory check sees
// no more than the limit leaves.
TEST(HostileDeathTest, MemoryCheckHonoursTheAddressSpaceLimit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit_with_memory_seen_under_limit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// Row 11: control characters and invalid bytes escaped, valid UTF-8 kept.
TEST(Hostile, MessagesAreEscapedValidUtf8)
{
    using kamir::io::escaped_utf8;
    const struct {
        std::string in, out;
    } cases[] = {
        {"H\xC3\xB6he \xE2\x82\xAC", "H\xC3\xB6he \xE2\x82\xAC"},  // ö and € stay
        {"a\x1B[2Jb", "a\\x1B[2Jb"},                               // terminal escape
        {"x\ty\rz\x7F", "x\\x09y\\x0Dz\\x7F"},                     // C0 and DEL
        {"\xC2\x85", "\\xC2\\x85"},                                // C1 control U+0085
        {"\xFF\x80", "\\xFF\\x80"},                                // no UTF-8 at all
        {"\xC3", "\\xC3"},                                         // cut sequence
        {"\xC0\xAF", "\\xC0\\xAF"},                                // overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                       // surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},              // above U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(escaped_utf8(c.in), c.out) << c.out;

    // End to end: an escape sequence in a count of the control file.
    Network n;
    n.edit_control("\n8 0 0.05", "\n8\x1B[2J 0 0.05");
    const EngineRun run = run_engine(n.args(n.dir.path("netz.aus")));
    EXPECT_NE(run.outcome.status, KAMIR_FINISHED);
    EXPECT_EQ(run.outcome.message.find('\x1B'), std::string::npos) << run.outcome.message;
    EXPECT_NE(run.outcome.message.find("\\x1B[2J"), std::string::npos) << run.outcome.message;
}

}  // namespace

// ------------------------------------------------------------------
// Networks above the dense limit stay on the sparse path: nothing falls
// back to the dense inversion, whose cost and memory the number of
// points would set. The memory limit leaves room for the sparse path but
// not for a dense matrix of 1,200 points (11.6 MB).

namespace {

constexpr int kChainPoints = 1200;

// A levelled chain P1 - P2 - ... - Pn: every point a given height, or P1
// given and the others new; line k has the sigma `sigma(k)`.
std::string levelled_chain(bool all_given, const std::function<std::string(int)>& sigma)
{
    std::string text = card_text("2", std::to_string(kChainPoints) + " 0 0.05 0.9",
                                 std::to_string(kChainPoints - 1) + " 0 0 0 0 0 0");
    for (int k = 1; k <= kChainPoints; ++k)
        text += point_record("P" + std::to_string(k), kamir::io::fmt_f(15, 4, 100.0 + 0.5 * k),
                             all_given || k == 1 ? "4" : "0");
    for (int k = 1; k < kChainPoints; ++k)
        text += levelling_record(std::to_string(k), "P" + std::to_string(k), "P" + std::to_string(k + 1),
                                 k % 2 ? "0.50100" : "0.49900", sigma(k));
    return text;
}

}  // namespace

TEST(Hostile, LargeNetworksNeverFallBackToTheDenseInversion)
{
    struct SparseCase {
        const char* name;
        std::string control;
        int status;
        const char* message;
    };
    const SparseCase cases[] = {
        // Nothing to solve: finishes like a small network of given heights.
        {"every point a given height", levelled_chain(true, [](int) { return "0.00100"; }), KAMIR_FINISHED, ""},
        // 25 + 2.5e-17 is 25 in double arithmetic: the weak line's weight is
        // lost in the sum and the points beyond it float; the factor meets a
        // zero pivot there.
        {"one line of sigma 1,000,000 m among millimetre lines",
         levelled_chain(false, [](int k) { return k == kChainPoints / 2 ? "1000000.0" : "0.00100"; }),
         KAMIR_UNDETERMINED, "nicht bestimmt: die Gewichte der Beobachtungen"},
    };
    for (const SparseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string ctl = dir.write("kette.agl", c.control);
        kamir::RunOptions opt;
        opt.memory_limit = 6u << 20;
        const EngineRun run = run_engine(argtext(ctl, dir.path("kette.aus")), "", opt);
        EXPECT_EQ(run.outcome.status, c.status) << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(c.message), std::string::npos) << run.outcome.message;
        if (c.status != KAMIR_UNDETERMINED) continue;
        // The named point lies beyond the weak line.
        const std::size_t at = run.outcome.message.find("Punkt P");
        ASSERT_NE(at, std::string::npos) << run.outcome.message;
        EXPECT_GT(std::stoi(run.outcome.message.substr(at + 7)), kChainPoints / 2) << run.outcome.message;
    }
}
