// Networks that the observations do not determine, written by hand: the
// run stops as undetermined and names what is missing, instead of
// printing heights with a standard deviation of zero or parameters of
// asterisks. Each undetermined case has a determined twin that differs by
// one observation and still finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "adjust/determination.h"
#include "gps_fixture.h"
#include "input_fixture.h"
#include "reports_fixture.h"

using namespace kamir;
using namespace kamir::test;

namespace {

std::string line(const std::string& nr, const std::string& from, const std::string& to, const std::string& dh)
{
    return levelling_record(nr, from, to, dh, "0.00100");
}

// A control file: points "name height code", levelling lines, GPS part.
std::string control(int iniv, const std::vector<std::string>& points, const std::string& lines,
                    const std::string& line7 = "0 0 0 1.0", const std::string& sessions = "")
{
    std::string text = card_text("2", std::to_string(points.size()) + " 0 0.05 0.9",
                                 std::to_string(iniv) + " 0 0 0 0 0 0", line7);
    for (const std::string& p : points) {
        const std::vector<std::string> w = words(p);
        text += point_record(w[0], w[1], w[2], w.size() > 3 ? w[3] : "");
    }
    return text + lines + sessions;
}

// A model-1 session of the named points (the last is the reference).
std::string session(const std::vector<std::pair<std::string, std::string>>& points)
{
    std::string text = session_header(static_cast<int>(points.size()), 1, "0.001000", "1.000000") + "\n";
    for (const auto& [name, h] : points) text += gps_point(name, h);
    return text;
}

struct Outcome {
    int status = 0;
    std::string message;
    std::vector<std::string> report, results;
};

Outcome run(const std::string& control_text, const std::string& coords = "",
            const std::vector<std::pair<std::string, std::string>>& extra = {})
{
    ScratchDir dir;
    const std::string ctl = dir.write("netz.agl", control_text);
    const std::string koo = coords.empty() ? "" : dir.write("netz.koo", coords);
    for (const auto& [name, text] : extra) dir.write(name, text);
    const std::string rep = dir.path("netz.aus");
    const EngineRun r = run_engine(argtext(ctl, rep, koo));
    Outcome out{r.outcome.status, r.outcome.message, lines_of(read_file(rep)), {}};
    if (file_exists(rep + ".HTB")) out.results = lines_of(read_file(rep + ".HTB"));
    return out;
}

bool has_line(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::string undetermined_record(const std::string& name)
{
    return "PUNKT " + io::fit(name, 11) + " VERMUTLICH NICHT BESTIMMT";
}

const std::string kLinesToN1 = line("1", "H1", "N1", "1.00100");
const std::string kLoop = line("2", "N2", "N3", "1.00000") + line("3", "N3", "N4", "1.00000") +
                          line("4", "N4", "N2", "-2.00100");

}  // namespace

TEST(Determination, GroupsWithoutDatumAreNamedAndEndTheRun)
{
    struct Case {
        const char* what;
        std::string control;
        std::vector<std::string> undetermined;  // sorted; empty: determined
    };
    const std::vector<std::string> connected = {"H1 100.0 4", "N1 101.0 0", "N2 102.0 0", "N3 103.0 0",
                                                "N4 104.0 0"};
    const std::vector<std::string> free4 = {"A 100.0 0", "B 101.0 0", "C 102.0 0", "D 103.0 0"};
    const std::vector<std::string> gps = {"H1 100.0 4", "N1 101.0 0", "N2 102.0 0", "N3 103.0 0"};
    const std::vector<Case> cases = {
        // The network: a fixed point with one new point, and a
        // loop levelled only among itself (pivot about 5e-15).
        {"floating loop", control(4, connected, kLinesToN1 + kLoop), {"N2", "N3", "N4"}},
        {"loop tied to the network", control(5, connected, kLinesToN1 + kLoop + line("5", "N1", "N2", "1.0")), {}},
        // Two points levelled only with each other: an exactly zero pivot.
        {"floating pair", control(2, {"H1 100.0 4", "N1 101.0 0", "N2 102.0 0", "N3 103.0 0"},
                                  kLinesToN1 + line("2", "N2", "N3", "1.0")),
         {"N2", "N3"}},
        // The datum condition of a free network is one equation: it cannot
        // hold two separate groups.
        {"free network in two groups", control(2, free4, line("1", "A", "B", "1.0") + line("2", "C", "D", "1.0")),
         {"A", "B", "C", "D"}},
        {"free network, datum points in one group",
         control(2, {"A 100.0 1", "B 101.0 0", "C 102.0 0", "D 103.0 0"},
                 line("1", "A", "B", "1.0") + line("2", "C", "D", "1.0")),
         {"C", "D"}},
        {"free network in one group",
         control(3, free4, line("1", "A", "B", "1.0") + line("2", "C", "D", "1.0") + line("3", "B", "C", "1.0")),
         {}},
        // A stochastic connection point is a datum of its own.
        {"group with a stochastic connection point",
         control(4, {"H1 100.0 4", "N1 101.0 0", "N2 102.0 2 0.010000", "N3 103.0 0", "N4 104.0 0"},
                 kLinesToN1 + kLoop),
         {}},
        // GPS heights give differences only: a session alone has no datum,
        // a session with a point of the network ties its group to it.
        {"session alone", control(1, gps, kLinesToN1, "1 0 0 1.0", session({{"N2", "150.0"}, {"N3", "151.0"}})),
         {"N2", "N3"}},
        {"session tied to the network",
         control(1, gps, kLinesToN1, "1 0 0 1.0", session({{"N2", "150.0"}, {"N3", "151.0"}, {"N1", "149.0"}})),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = run(c.control);
        if (c.undetermined.empty()) {
            EXPECT_EQ(out.status, KAMIR_FINISHED) << out.message;
            EXPECT_FALSE(has_line(out.report, "VERMUTLICH NICHT BESTIMMT"));
            continue;
        }
        EXPECT_EQ(out.status, KAMIR_UNDETERMINED) << out.message;
        std::vector<std::string> tail = {"/ERR", ";nicht bestimmte Punkte"};
        for (const std::string& name : c.undetermined) {
            tail.push_back(io::fit(name, 11));
            EXPECT_TRUE(has_line(out.report, undetermined_record(name))) << name;
        }
        // The names follow the reordered point table: compare as sets.
        ASSERT_GE(out.results.size(), tail.size());
        std::vector<std::string> got(out.results.end() - static_cast<long>(tail.size()), out.results.end());
        std::sort(got.begin() + 2, got.end());
        EXPECT_EQ(got, tail);
        EXPECT_FALSE(has_line(out.report, undetermined_record("N1")));
        // No report section after the stop.
        EXPECT_FALSE(has_line(out.report, "KENNGROESSEN DER STATISTISCHEN TESTS"));
    }
}
