// A control file run through the input steps, with its report, results
// file and screen, for the tests of EINPAR and EINNIV; solve() then forms
// the solution and the statistics for the tests of the reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adjust/globaltest.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"
#include "input/levelling.h"
#include "input/parameters.h"
#include "run/steps.h"
#include "support.h"

namespace kamir::test {

// Lines of a text file; a form feed stays at the front of its line.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Control-file lines 1 to 7: header texts and parameter card.
inline std::string card_text(const std::string& line4, const std::string& line5,
                             const std::string& line6 = "0 0 0 0 0 0 0",
                             const std::string& line7 = "0 0 0 1.0")
{
    return "Anna Muster\nNetz Nord\n01.02.2026\n" + line4 + "\n" + line5 + "\n" + line6 + "\n" +
           line7 + "\n";
}

// A point record: name A11, 1X, height F15.4, 1X, code I1, 1X, sigma F10.6.
inline std::string point_record(const std::string& name, const std::string& height15,
                                const std::string& code1, const std::string& sigma10 = "")
{
    return io::fit(name, 11) + " " + io::fit(height15, 15) + " " + io::fit(code1, 1) + " " +
           io::fit(sigma10, 10) + "\n";
}

// A levelling record: I4, 1X, from A11, 1X, to A11, DH F15.5, fifth F10.5, mark A5.
inline std::string levelling_record(const std::string& nr4, const std::string& from,
                                    const std::string& to, const std::string& dh15,
                                    const std::string& fifth10, const std::string& mark = "")
{
    return io::fit(nr4, 4) + " " + io::fit(from, 11) + " " + io::fit(to, 11) + io::fit(dh15, 15) +
           io::fit(fifth10, 10) + mark + "\n";
}

class InputRun {
public:
    static constexpr std::uint64_t kMemory = 1ULL << 30;  // bytes the work arrays may take

    // Capacities as the dimension scan of a file with these counts gives them.
    explicit InputRun(const std::string& control, ScanCounts counts = {20, 40, 2, 5})
        : con_{keyboard_, screen_}, ch(con_)
    {
        control_path = dir_.write("netz.agl", control);
        report_path = dir_.path("netz.aus");
        results_path = report_path + ".HTB";
        EXPECT_TRUE(ch.control.open(control_path));
        EXPECT_TRUE(ch.report.open(report_path));
        EXPECT_TRUE(ch.results.open(results_path));
        rs.cap = *capacities_from(counts);
        EXPECT_TRUE(allocate_group_a(w, rs.cap, kMemory));
    }

    void einpar() { EINPAR(ch, rs, w.pts, w.ne); }
    void einniv() { EINNIV(ch, rs, w.pts, w.niv, w.ne); }

    // The input steps, the solution and the statistics, as the run
    // sequence calls them before its reports.
    void read() { read_network(ch, rs, w, kMemory); }
    void solve()
    {
        sol = solve_network(ch, rs, w, kMemory);
        global = form_statistics(ch, rs, w, *sol);
    }

    // The files as written so far (closes them).
    std::vector<std::string> report()
    {
        close();
        return lines_of(read_file(report_path));
    }
    std::vector<std::string> results()
    {
        close();
        return lines_of(read_file(results_path));
    }
    std::string screen() const { return screen_.str(); }

    const std::string& name(int k) const { return w.pts.NAMEH[static_cast<std::size_t>(k)]; }

private:
    void close()
    {
        ch.report.close();
        ch.results.close();
    }

    ScratchDir dir_;
    std::istringstream keyboard_;
    std::ostringstream screen_;
    Console con_;

public:
    Channels ch;
    RunState rs;
    WorkArrays w;
    std::unique_ptr<Solution> sol;  // after solve()
    GlobalTest global;              // after solve()
    std::string control_path, report_path, results_path;
};

// Position of the first line equal to `line`, or -1.
inline long find_line(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0)
{
    for (std::size_t k = from; k < lines.size(); ++k)
        if (lines[k] == line) return static_cast<long>(k);
    return -1;
}

// The lines from the first occurrence of block[0] on equal `block`.
inline void expect_block(const std::vector<std::string>& lines, const std::vector<std::string>& block)
{
    ASSERT_FALSE(block.empty());
    const long at = find_line(lines, block[0]);
    ASSERT_GE(at, 0) << "missing line: [" << block[0] << "]";
    for (std::size_t k = 0; k < block.size(); ++k) {
        const std::size_t p = static_cast<std::size_t>(at) + k;
        ASSERT_LT(p, lines.size()) << "file ends before [" << block[k] << "]";
        EXPECT_EQ(lines[p], block[k]) << "line " << p + 1;
    }
}

}  // namespace kamir::test
