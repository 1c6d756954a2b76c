// Hostile and damaged files: every case ends with its own status and a
// message, no output lands on an input, nothing hangs, and the input files
// are byte-identical after the run.
#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "adjust/relative.h"
#include "adjust/solution.h"
#include "core/platform.h"
#include "core/stop.h"
#include "core/workarrays.h"
#include "input_fixture.h"
#include "io/escape.h"
#include "kamir/kamir.h"
#include "lsq_reference.h"
#include "reports/relativeaccuracy.h"
#include "reports/svgwriter.h"
#include "run/finiteguard.h"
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

// The input files of the folder with their bytes (outputs may go).
std::map<std::string, std::string> inputs(const Network& n)
{
    std::map<std::string, std::string> files;
    for (const std::string& path : {n.control, n.coords, n.cov})
        if (fs::is_regular_file(path)) files[path] = read_file(path);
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

// Prepares the folder with `setup`, runs the engine and checks its status
// and the text that tells what happened (the message of a stop, the
// summary of a finished run); the files that `keep` gives hold their bytes after
// the run.
EngineRun run_case(Network& n, const std::function<std::string(Network&)>& setup, int status, const char* told_part,
                   std::map<std::string, std::string> (*keep)(const Network&))
{
    const std::string args = setup(n);
    const auto before = keep(n);
    EngineRun run = run_engine(args);
    EXPECT_EQ(run.outcome.status, status) << run.outcome.message;
    const std::string& told = status == KAMIR_FINISHED ? run.outcome.summary : run.outcome.message;
    EXPECT_NE(told.find(told_part), std::string::npos) << told;
    expect_unchanged(n, before);
    return run;
}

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
        run_case(n, c.setup, c.status, c.message, contents);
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
// The picture of a complete graph frees several hundred MB of small
// strings as it streams, which the quarantine keeps: under the sanitizer
// the bound only guards against runaway growth; the plain build checks
// the real one.
constexpr long kPictureGrowthKiB = 1024 * 1024;
#else
constexpr long kPeakGrowthKiB = 16 * 1024;
constexpr long kPictureGrowthKiB = kPeakGrowthKiB;
#endif

// Under an address-space limit of what is in use plus 512 MiB, runs the
// engine; true when it ends with `status` and its peak resident memory
// grew by less than `bound_kib`. Meant for a child process.
bool run_with_bounded_peak(const std::string& args, int status, long bound_kib = kPeakGrowthKiB)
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
    if (setrlimit(RLIMIT_AS, &rl) != 0) return false;
    const long before = peak_kib();
    const EngineRun run = run_engine(args);
    const long grown = peak_kib() - before;
    std::fprintf(stderr, "status %d, peak grew by %ld KiB: %s\n", run.outcome.status, grown,
                 run.outcome.message.c_str());
    return before >= 0 && run.outcome.status == status && grown < bound_kib;
}

// In a child process: exit code 0 when run_with_bounded_peak holds.
void exit_with_bounded_peak(const std::string& args, int status) { _exit(run_with_bounded_peak(args, status) ? 0 : 1); }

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

// Row 7: each GPS session keeps a store of its own size, not of the
// largest session's: 3 sessions of 1000, 2 and 2 points store for m points
// a weight matrix m x m, design rows m x (m + 10) and m points (name,
// height, table position), instead of three times the largest.
TEST(Hostile, SessionStoresAreSizedPerSession)
{
    kamir::ScanCounts c;
    c.sessions = 3;
    c.largest_session = 1000;
    c.session_sizes = {1000, 2, 2};
    const auto cap = kamir::capacities_from(c);
    ASSERT_TRUE(cap);
    const auto uniform = kamir::group_a_bytes(*cap), own = kamir::group_a_bytes(*cap, c);
    ASSERT_TRUE(uniform && own);
    const auto store = [](std::uint64_t m) {
        return (m * m + m * (m + 10)) * sizeof(double) + m * (sizeof(std::string) + sizeof(double) + sizeof(int));
    };
    EXPECT_EQ(*uniform - *own, 2u * (store(1000) - store(2)));
    EXPECT_EQ(store(2), (4u + 24u) * 8u + 2u * (sizeof(std::string) + 12u));

    kamir::WorkArrays w;
    ASSERT_TRUE(kamir::allocate_group_a(w, *cap, c, *own));
    ASSERT_EQ(w.gps.list.size(), 4u);
    EXPECT_EQ(w.gps.session(1).P.rows(), 1000);
    EXPECT_EQ(w.gps.session(2).P.rows(), 2);
    EXPECT_EQ(w.gps.session(3).P.cols(), 2);
    EXPECT_EQ(w.gps.points(3), 0) << "points come with the input";
    EXPECT_EQ(w.gps.points(4), 0) << "beyond the sessions";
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

// ---------------------------------------------------------------------
// Round two: the picture's text, the outputs of a report name, the
// coordinate file of a levelling network, the export's size.
// ---------------------------------------------------------------------
namespace {

// True when `text` is valid UTF-8 (as glibc's iconv decodes it) of
// characters that XML 1.0 allows.
bool xml_utf8(const std::string& text)
{
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    std::vector<char> out(4 * in.size() + 4);
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size(), room = out.size();
    const bool decoded = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) && left == 0;
    iconv_close(cd);
    if (!decoded) return false;
    for (const char* p = out.data(); p < dst; p += 4) {
        std::uint32_t c = 0;
        std::memcpy(&c, p, 4);
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (!allowed) return false;
    }
    return true;
}

// Replaces every occurrence of `from` in the file.
void replace_all(const ScratchDir& dir, const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = read_file(dir.path(file));
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    dir.write(file, text);
}

// The free levelling example (three datum points: it exports) with the
// coordinate file of its picture.
void make_levelling(Network& n)
{
    const std::string ex = KAMIR_EXAMPLES;
    n.dir.write("netz.agl", read_file(ex + "/levelling-free.agl"));
    n.dir.write("netz.koo", read_file(ex + "/levelling.koo"));
}

const char* const kOutputs[] = {".HTB", ".K1D", ".KOV", ".svg", ".geojson"};

std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// A free levelling chain of n datum points Q1 .. Qn.
Net chain_net(int n)
{
    Net net;
    for (int k = 1; k <= n; ++k) net.points.push_back({"Q" + std::to_string(k), 100.0 + 0.01 * k, 1});
    for (int k = 1; k < n; ++k)
        net.lines.push_back({"Q" + std::to_string(k), "Q" + std::to_string(k + 1), 0.01 + 0.0001 * (k % 7), 0.001});
    return net;
}

struct RoundTwoCase {
    const char* name;
    std::function<std::string(Network&)> setup;  // returns the argument text
    int status;
    const char* message;  // part of the status message, or of the screen when finished
    std::function<void(const Network&, const EngineRun&)> check;
};

void no_more(const Network&, const EngineRun&) {}

const RoundTwoCase kRoundTwo[] = {
    {"1 names and title in code page 437, some bytes forming UTF-8 and some no UTF-8 at all",
     [](Network& n) {
         // HP3001 becomes F5 FF, an overlong '<' (C0 BC), a surrogate's
         // bytes (ED A0 80) and U+FFFE's bytes (EF BF BE); HP3002 "GRßüä".
         replace_all(n.dir, "netz.agl", "HP3001    ", "\xF5\xFF\xC0\xBC\xED\xA0\x80\xEF\xBF\xBE");
         replace_all(n.dir, "netz.koo", "HP3001    ", "\xF5\xFF\xC0\xBC\xED\xA0\x80\xEF\xBF\xBE");
         replace_all(n.dir, "netz.agl", "HP3002    ", "GR\xE1\x81\x84     ");
         replace_all(n.dir, "netz.koo", "HP3002    ", "GR\xE1\x81\x84     ");
         n.edit_control("Musterstadt", "M\xFF<\xC0\xBC&");
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FINISHED, "",
     [](const Network& n, const EngineRun&) {
         for (const char* ext : {".svg", ".geojson"}) {
             SCOPED_TRACE(ext);
             const std::string text = read_file(n.dir.path("netz.aus") + ext);
             EXPECT_TRUE(xml_utf8(text));
             // Each byte as code page 437: F5 U+2321, FF U+00A0, C0 U+2514,
             // BC U+255D, ED U+03C6, A0 U+00E1, 80 U+00C7, EF U+2229, BF
             // U+2510, BE U+255B; E1 81 84 are ß ü ä.
             EXPECT_NE(text.find("\xE2\x8C\xA1\xC2\xA0\xE2\x94\x94\xE2\x95\x9D\xCF\x86\xC3\xA1\xC3\x87\xE2\x88\xA9"
                                 "\xE2\x94\x90\xE2\x95\x9B"),
                       std::string::npos);
             EXPECT_NE(text.find("GR\xC3\x9F\xC3\xBC\xC3\xA4"), std::string::npos);
         }
         const std::string svg = read_file(n.dir.path("netz.aus.svg"));
         EXPECT_NE(svg.find("M\xC2\xA0&lt;\xE2\x94\x94\xE2\x95\x9D&amp;"), std::string::npos);
     }},
    {"8 geographic latitude beyond 90 degrees",
     [](Network& n) {
         make_levelling(n);
         n.dir.write("netz.koo", "0\nHP1001      " + right("52.50000000", 15) + " " + right("13.40000000", 15) +
                                     "\nHP1002      " + right("95.00000000", 15) + " " + right("13.41000000", 15) + "\n");
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_INPUT_ERROR, "Zeile 3, Feld BREITE (Spalten 13-27): \"    95.00000000\" liegt",
     [](const Network& n, const EngineRun&) { EXPECT_FALSE(file_exists(n.dir.path("netz.aus.geojson"))); }},
    {"9 missing coordinate file of a levelling network",
     [](Network& n) {
         make_levelling(n);
         fs::remove(n.coords);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.koo kann nicht gelesen werden", no_more},
    {"9 coordinate file of a levelling network is a folder",
     [](Network& n) {
         make_levelling(n);
         fs::remove(n.coords);
         fs::create_directory(n.coords);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.koo kann nicht gelesen werden", no_more},
    {"9 coordinate file of a levelling network is a FIFO without writer",
     [](Network& n) {
         make_levelling(n);
         fs::remove(n.coords);
         mkfifo(n.coords.c_str(), 0600);
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FILE_ERROR, "netz.koo kann nicht gelesen werden", no_more},
    {"9 damaged coordinate file of a levelling network",
     [](Network& n) {
         make_levelling(n);
         replace_all(n.dir, "netz.koo", "4514150.0000", "45141x0.0000");
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_INPUT_ERROR, "Zeile 2, Feld RECHTSWERT (Spalten 13-27)", no_more},
    {"21 points without coordinates are named",
     [](Network& n) {
         make_levelling(n);
         replace_all(n.dir, "netz.koo", "HP1004 ", "HX1004 ");
         replace_all(n.dir, "netz.koo", "HP1006 ", "HX1006 ");
         return n.args(n.dir.path("netz.aus"));
     },
     KAMIR_FINISHED, "\nWarnung: 2 Punkt(e) ohne Lagekoordinaten fehlen im Netzbild: HP1004 HP1006\n",
     [](const Network& n, const EngineRun&) {
         // In the report the first character is the carriage control.
         EXPECT_NE(read_file(n.dir.path("netz.aus"))
                       .find("\nWARNUNG: 2 PUNKT(E) OHNE LAGEKOORDINATEN FEHLEN IM NETZBILD:\n  HP1004      HP1006     \n"),
                   std::string::npos);
         EXPECT_EQ(occurrences(read_file(n.dir.path("netz.aus.svg")), "class=\"punkt\""), 4u);
     }},
    {"10 long report name of a run without picture",
     [](Network& n) {
         make_levelling(n);
         // .HTB, .K1D, .KOV 254 characters; .geojson (not written) 258.
         const std::string folder = n.dir.path("");
         return argtext(n.control, folder + std::string(250 - folder.size(), 'a'));
     },
     KAMIR_FINISHED, "", no_more},
    {"10 the same long name with a picture is refused",
     [](Network& n) {
         make_levelling(n);
         const std::string folder = n.dir.path("");
         return n.args(folder + std::string(250 - folder.size(), 'a'));
     },
     KAMIR_FILE_ERROR, ".geojson ist 258 Zeichen lang (hoechstens 256)", no_more},
    {"18 a stopped run leaves no output of an earlier run",
     [](Network& n) {
         make_levelling(n);
         const std::string rep = n.dir.path("netz.aus");
         EXPECT_EQ(run_engine(n.args(rep)).outcome.status, KAMIR_FINISHED);
         for (const char* ext : kOutputs) EXPECT_TRUE(file_exists(rep + ext)) << ext;
         n.edit_control("112.3450", "112.3x50");
         return n.args(rep);
     },
     KAMIR_INPUT_ERROR, "",
     [](const Network& n, const EngineRun&) {
         for (const char* ext : {".K1D", ".KOV", ".svg", ".geojson"})
             EXPECT_FALSE(file_exists(n.dir.path("netz.aus") + ext)) << ext;
     }},
    {"6 cofactor export above the limit given in the argument text",
     [](Network& n) {
         n.dir.write("netz.agl", control_text(chain_net(250)));
         return argtext(n.control, n.dir.path("netz.aus")) + "1,";
     },
     KAMIR_FINISHED, "netz.aus.KOV WUERDE BIS ZU 2 MB GROSS (GRENZE 1 MB)",
     [](const Network& n, const EngineRun&) {
         EXPECT_FALSE(file_exists(n.dir.path("netz.aus.KOV")));
         EXPECT_FALSE(file_exists(n.dir.path("netz.aus.K1D")));
         EXPECT_NE(read_file(n.dir.path("netz.aus")).find("KEINE DATEN FUER ZOLVEK1D: "), std::string::npos);
         // Raised to 2 MB, the file is written and stays below the estimate
         // of 26 + 250 * (250 * 25 + 1) bytes (the figure of the message).
         const EngineRun raised = run_engine(argtext(n.control, n.dir.path("r.aus")) + "2,");
         EXPECT_EQ(raised.outcome.status, KAMIR_FINISHED) << raised.outcome.message;
         const auto size = fs::file_size(n.dir.path("r.aus.KOV"));
         EXPECT_GT(size, 1u << 20);
         EXPECT_LE(size, 26u + 250u * (250u * 25u + 1u));
     }},
    {"6 a limit that is no number of megabytes",
     [](Network& n) { return n.args(n.dir.path("netz.aus")) + "viel,"; }, KAMIR_STOPPED,
     "\"viel\" ist keine Zahl von Megabyte", no_more},
};

TEST(HostileRoundTwo, EachCaseEndsAsItShouldAndKeepsTheInputs)
{
    for (const RoundTwoCase& c : kRoundTwo) {
        SCOPED_TRACE(c.name);
        Network n;
        const EngineRun run = run_case(n, c.setup, c.status, c.message, inputs);
        c.check(n, run);
    }
}

}  // namespace

namespace {

// Row 3: a caller's text without a terminating zero, followed by a page
// the process may not read. The engine reads the given length and no
// further; a shorter length cuts the text (here before the second comma,
// which leaves no report name).
TEST(HostileRoundTwo, EntryPointReadsNoMoreThanTheGivenLength)
{
    ScratchDir dir;
    const std::string control =
        dir.write("netz.agl", read_file(std::string(KAMIR_EXAMPLES) + "/levelling-free.agl"));
    const std::string text = control + "," + dir.path("netz.aus") + ",,";
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    ASSERT_LE(text.size(), page);
    void* mem = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    char* const base = static_cast<char*>(mem);
    ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
    char* const at = base + page - text.size();
    std::memcpy(at, text.data(), text.size());

    KAMIR(at, static_cast<int>(text.size()));
    EXPECT_EQ(KAMIR_STATUS(), KAMIR_FINISHED) << KAMIR_MESSAGE();
    KAMIR(at, static_cast<int>(text.size() - 2));
    EXPECT_EQ(KAMIR_STATUS(), KAMIR_FILE_ERROR);
    EXPECT_STREQ(KAMIR_MESSAGE(), "Kein Name fuer die Ausgabe-Datei angegeben");
    munmap(mem, 2 * page);
}

// Row 8: a picture number is written in full or not at all: the largest
// magnitudes read back to themselves, and a number that is not finite has
// no text (never "0").
TEST(HostileRoundTwo, PictureNumbersAreWholeOrRefused)
{
    for (const double x : {1e300, -1.7976931348623157e308, 123456789012345.6789}) {
        const std::string text = kamir::fixed_number(x, 4);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
        EXPECT_EQ(text.substr(text.size() - 5, 1), ".") << text;
    }
    for (const double x : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        EXPECT_THROW(kamir::fixed_number(x, 2), std::domain_error);
}

// Heights cofactors of 1 and covariances 0: a pair's height difference has
// the cofactor 2.
class UnitCofactors : public kamir::Solution {
public:
    double Q(int i, int j) const override { return i == j ? 1.0 : 0.0; }
    kamir::MatView block(int) const override { return {}; }
    void times(const std::vector<double>&, std::vector<double>&, int) const override {}
    double x(int) const override { return 0.0; }
    double quad_par(const std::vector<double>&, int) const override { return 0.0; }
};

// Row 11: 10,000 point pairs among 100,000 points are found by the name
// index, not by a search of the whole table for each name.
TEST(HostileRoundTwo, PointPairsAreFoundByTheNameIndex)
{
    constexpr int kPoints = 100000, kPairs = 10000;
    const auto name = [](int k) {
        std::string digits = std::to_string(k);
        return kamir::io::fit("N" + std::string(7 - digits.size(), '0') + digits, 11);
    };
    std::string pairs;
    for (int k = 1; k <= kPairs; ++k) pairs += name(k) + " " + name(k + 1) + "\n";
    ScratchDir dir;
    std::istringstream keys;
    std::ostringstream screen;
    kamir::Console con{keys, screen};
    kamir::Channels ch(con);
    ASSERT_TRUE(ch.control.open(dir.write("netz.agl", pairs)));
    ASSERT_TRUE(ch.report.open(dir.path("netz.aus")));
    ASSERT_TRUE(ch.results.open(dir.path("netz.aus.HTB")));
    kamir::RunState rs;
    rs.net.card.IHOEH = kPoints;
    rs.net.card.IRELGEN = kPairs;
    rs.net.unk.heights = kPoints;
    rs.st.NRED = 10;
    kamir::PointTable pts;
    pts.NAMEH.assign(kPoints + 1, std::string(11, ' '));
    for (int k = 1; k <= kPoints; ++k) pts.NAMEH[static_cast<std::size_t>(k)] = name(k);
    pts.index = kamir::NameIndex(pts.NAMEH, kPoints);

    const auto start = std::chrono::steady_clock::now();
    kamir::RELGEN(ch, rs,
                  kamir::relative_accuracy(rs, pts, UnitCofactors(), kamir::read_point_pairs(ch.control, kPairs)));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 5.0);
    ch.results.close();
    // SIG_PRIO = 0.005 m * sqrt(2) = 0.007071 m for every pair.
    const std::string results = read_file(dir.path("netz.aus.HTB"));
    EXPECT_NE(results.find("\n    1 N0000001    N0000002      0.007071"), std::string::npos);
    EXPECT_NE(results.find("\n10000 N0010000    N0010001      0.007071"), std::string::npos);
}

// Row 7: the picture of a network of many lines is written as it is
// formed. A complete graph of 360 points (64,620 lines) makes an SVG of
// about 23 MB and a GeoJSON of about 20 MB; the run's peak memory grows by
// far less than either.
TEST(HostileRoundTwoDeathTest, PictureOfManyLinesIsWrittenAsItIsFormed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kPoints = 360;
    constexpr int kLines = kPoints * (kPoints - 1) / 2;
    std::string text = "B\nP\nD\n2\n" + std::to_string(kPoints) + " 0 0.05 0.9\n" + std::to_string(kLines) +
                       " 0 0 0 0 0 0\n0 0 0 1.0\n";
    std::string coordinates;
    for (int k = 1; k <= kPoints; ++k) {
        const std::string p = "K" + std::to_string(k);
        text += pad(p, 11) + " " + right(fixed(100.0 + 0.01 * k, 4), 15) + (k <= 3 ? " 1" : " 0") + "\n";
        coordinates += pad(p, 11) + " " + right(fixed(4500000.0 + 37.0 * (k % 17), 4), 15) + " " +
                       right(fixed(5600000.0 + 41.0 * k, 4), 15) + "\n";
    }
    // The observation number has four columns.
    int nr = 0;
    for (int a = 1; a <= kPoints; ++a)
        for (int b = a + 1; b <= kPoints; ++b)
            text += right(std::to_string(++nr % 10000), 4) + " " + pad("K" + std::to_string(a), 11) + " " +
                    pad("K" + std::to_string(b), 11) + right(fixed(0.01 * (b - a) + 0.0001 * ((a * b) % 5), 5), 15) +
                    right(fixed(0.002, 5), 10) + "\n";
    ScratchDir dir;
    const std::string control = dir.write("netz.agl", text);
    const std::string koo = dir.write("netz.koo", coordinates);
    const std::string report = dir.path("netz.aus");
    // The child checks the files: a death test's child has folders of its own.
    const auto run_and_check = [&] {
        const bool bounded = run_with_bounded_peak(argtext(control, report, koo), KAMIR_FINISHED, kPictureGrowthKiB);
        std::error_code ec;
        const auto svg = fs::file_size(report + ".svg", ec);
        const std::size_t lines = occurrences(read_file(report + ".geojson"), "\"kind\": \"levelling\"");
        std::fprintf(stderr, "svg %ju bytes, %zu lines in the GeoJSON\n", static_cast<std::uintmax_t>(svg), lines);
        _exit(bounded && !ec && svg > (16u << 20) && lines == static_cast<std::size_t>(kLines) ? 0 : 1);
    };
    EXPECT_EXIT(run_and_check(), ::testing::ExitedWithCode(0), "status 0");
}

}  // namespace

namespace {

// The console program, too, removes the outputs of an earlier run under
// the report's name when its own run stops.
TEST(HostileRoundTwo, ConsoleRunThatStopsLeavesNoEarlierOutputs)
{
    Network n;
    make_levelling(n);
    const std::string report = n.dir.path("netz.aus");
    const std::string command =
        std::string(KAMIR_CONSOLE_PATH) + " " + n.control + " " + report + " " + n.coords + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* ext : kOutputs) ASSERT_TRUE(file_exists(report + ext)) << ext;
    n.edit_control("112.3450", "112.3x50");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), KAMIR_INPUT_ERROR);
    for (const char* ext : {".K1D", ".KOV", ".svg", ".geojson"}) EXPECT_FALSE(file_exists(report + ext)) << ext;
    EXPECT_NE(read_file(report).find("EINGABEFEHLER"), std::string::npos);
}

}  // namespace

namespace {

// Row 6 in a terminal: above the limit (here 1 MB, the argument text's
// fourth field) the console asks; "N" leaves both export files unwritten,
// "J" writes them.
TEST(HostileRoundTwo, ConsoleModeAsksBeforeALargeCofactorExport)
{
    ScratchDir dir;
    const std::string control = dir.write("netz.agl", control_text(chain_net(250)));
    for (const char* answer : {"N", "J"}) {
        SCOPED_TRACE(answer);
        const std::string report = dir.path(std::string("netz") + answer + ".aus");
        // Control file, report, Enter after the table of sizes, yes to the
        // export, then the answer to the size question.
        const EngineRun run = run_engine(" ,,,1,", control + "\n" + report + "\n\nJ\n" + answer + "\n");
        EXPECT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
        EXPECT_NE(run.screen.find(".aus.KOV WUERDE BIS ZU 2 MB GROSS (GRENZE 1 MB) ! TROTZDEM SCHREIBEN ?  (J,N)"),
                  std::string::npos)
            << run.screen;
        EXPECT_EQ(file_exists(report + ".KOV"), *answer == 'J');
        EXPECT_EQ(file_exists(report + ".K1D"), *answer == 'J');
    }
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
