// Test networks run up to the result reports, and readers for what the
// reports write: the pipeline of input, solution and global test on
// scratch files (the report steps are then called by the test), and whole
// engine runs.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "adjust/globaltest.h"
#include "adjust/solution.h"
#include "input_fixture.h"
#include "kamir/kamir.h"
#include "lsq_reference.h"
#include "support.h"

namespace kamir::test {

// The input steps, the solution, the global test and the accuracy figures
// of a network, as the run sequence makes them before its reports;
// `after` follows the network in the control file (point pairs, say).
class SolvedRun : public InputRun {
public:
    explicit SolvedRun(const Net& net, const std::string& after = "") : InputRun(control_text(net) + after)
    {
        read();
        solve();
    }
};

// Six points, three of them datum points, nine lines of different
// weights: a free network with f = 4.
inline Net free_net(int ifall)
{
    Net net;
    net.ifall = ifall;
    net.points = {{"P1", 100.000, 1}, {"P2", 103.512, 1}, {"P3", 97.205, 0},
                  {"P4", 107.640, 0}, {"P5", 106.050, 1}, {"P6", 99.380, 0}};
    net.lines = {{"P1", "P2", 3.5140, 0.0015}, {"P2", "P3", -6.3050, 0.0012}, {"P3", "P1", 2.7930, 0.0010},
                 {"P2", "P4", 4.1300, 0.0016}, {"P4", "P5", -1.5880, 0.0011}, {"P5", "P6", -6.6720, 0.0014},
                 {"P6", "P1", 0.6215, 0.0009}, {"P3", "P6", 2.1770, 0.0013}, {"P4", "P6", -8.2650, 0.0018}};
    return net;
}

// A record as the report file shows it: without its control character.
inline std::string shown(const std::string& record) { return record.substr(1); }

// The lines of a results-file section: after its section line up to the
// next empty line or section.
inline std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> out;
    const long at = find_line(lines, name);
    if (at < 0) return out;
    for (std::size_t k = static_cast<std::size_t>(at) + 1; k < lines.size(); ++k) {
        if (lines[k].empty() || lines[k][0] == '/') break;
        out.push_back(lines[k]);
    }
    return out;
}

// The data records of a section: its lines without comment lines.
inline std::vector<std::string> records(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> out;
    for (const std::string& line : section(lines, name))
        if (line[0] != ';') out.push_back(line);
    return out;
}

// The first line that begins with `prefix`, or an empty text.
inline std::string line_starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    return {};
}

inline double number(const std::string& s) { return std::stod(s); }

inline std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The report and results file of a whole engine run of a network.
struct EngineFiles {
    std::vector<std::string> report, results;
};

inline EngineFiles run_net(const Net& net)
{
    ScratchDir dir;
    const std::string ctl = dir.write("netz.agl", control_text(net));
    const std::string rep = dir.path("netz.aus");
    const EngineRun run = run_engine(argtext(ctl, rep));
    EXPECT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
    return {lines_of(read_file(rep)), lines_of(read_file(rep + ".HTB"))};
}

}  // namespace kamir::test
