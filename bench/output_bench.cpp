// Cost of two outputs of a solved network, each as a ratio:
//
//   kamir_bench_output relative CONTROL REPORT
//     CPU seconds of the relative-accuracy step (reading the point pairs,
//     their figures, the report section) on the sparse path, against the
//     1 s it may take for 10,000 pairs on 100,000 points.
//   kamir_bench_output export CONTROL REPORT
//     CPU seconds of the export of a free network (.K1D and .KOV) against
//     the floor: the same numbers, read back from the .KOV, written in the
//     same layout (a blank before each, rows as lines) with std::to_chars.
//
// CONTROL comes from make_large_network.py; REPORT names the outputs.
// The network is read, solved and tested as a run does it, untimed.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "adjust/globaltest.h"
#include "adjust/relative.h"
#include "core/files.h"
#include "reports/export.h"
#include "reports/relativeaccuracy.h"
#include "run/dimscan.h"
#include "run/steps.h"

namespace {

using namespace kamir;

constexpr std::uint64_t kMemory = 8ULL << 30;
constexpr int kPairedRuns = 3;

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A run brought up to its reports on the sparse path.
struct SolvedNetwork {
    std::istringstream keys;
    std::ostringstream screen;
    Console con{keys, screen};
    Channels ch{con};
    RunState rs;
    WorkArrays w;
    std::unique_ptr<Solution> sol;

    SolvedNetwork(const std::string& control, const std::string& report)
    {
        rs.control_name = control;
        rs.report_name = report;
        rs.KOVMAX_MB = 1ULL << 20;
        DATEIN(ch, rs);
        const ScanResult scan = DIMSCN(ch.control);
        note_covariance_files(rs, scan);
        open_outputs(ch, rs);
        if (scan.status != 0) throw std::runtime_error(scan.reason);
        ch.control.rewind();
        const auto cap = capacities_from(scan.counts);
        if (!cap || !allocate_group_a(w, *cap, scan.counts, kMemory, true))
            throw std::runtime_error("work arrays do not fit");
        rs.cap = *cap;
        read_network(ch, rs, w, kMemory);
        sol = solve_network(ch, rs, w, kMemory);
        form_statistics(ch, rs, w, *sol);
    }
};

int relative(const std::string& control, const std::string& report)
{
    SolvedNetwork net(control, report);
    const int pairs = net.rs.net.card.IRELGEN;
    const double start = cpu_seconds();
    RELGEN(net.ch, net.rs,
           relative_accuracy(net.rs, net.w.pts, *net.sol, read_point_pairs(net.ch.control, pairs)));
    const double took = cpu_seconds() - start;
    std::printf("relative accuracy: %d points, %d pairs, %.3f s CPU, ratio to 1 s per 10,000 pairs %.3f\n",
                net.rs.net.card.IHOEH, pairs, took, took / (pairs / 10000.0));
    return 0;
}

// The .KOV numbers row by row, as read back from the file.
std::vector<std::vector<double>> read_rows(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<double>& row = rows.emplace_back();
        const char* p = line.data();
        const char* end = p + line.size();
        while (p < end) {
            while (p < end && *p == ' ') ++p;
            if (p == end) break;
            double v = 0.0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec != std::errc()) throw std::runtime_error("not a number in " + path);
            row.push_back(v);
            p = r.ptr;
        }
    }
    return rows;
}

// Writes rows in the .KOV layout with std::to_chars through one buffer.
void write_floor(const std::string& path, const std::vector<std::vector<double>>& rows)
{
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) throw std::runtime_error("cannot write " + path);
    std::vector<char> buf(1 << 16);
    std::size_t used = 0;
    for (const std::vector<double>& row : rows) {
        for (const double v : row) {
            if (buf.size() - used < 32) {
                std::fwrite(buf.data(), 1, used, fp);
                used = 0;
            }
            buf[used++] = ' ';
            used = static_cast<std::size_t>(std::to_chars(buf.data() + used, buf.data() + buf.size(), v).ptr -
                                            buf.data());
        }
        if (buf.size() - used < 1) {
            std::fwrite(buf.data(), 1, used, fp);
            used = 0;
        }
        buf[used++] = '\n';
    }
    std::fwrite(buf.data(), 1, used, fp);
    std::fclose(fp);
}

bool same_file(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(fa), {}) == std::string(std::istreambuf_iterator<char>(fb), {});
}

int export_files(const std::string& control, const std::string& report)
{
    SolvedNetwork net(control, report);
    if (net.rs.net.cls.NDAT <= 0) throw std::runtime_error("not a free network: no export");
    const std::string kov = report + ".KOV";
    // Paired runs (export, then floor); the median ratio counts.
    std::vector<double> ratios;
    bool same = true;
    std::size_t rows = 0;
    for (int run = 0; run < kPairedRuns; ++run) {
        double start = cpu_seconds();
        DEFEXP(net.ch, net.rs, net.w.pts, *net.sol);
        const double took = cpu_seconds() - start;
        const std::vector<std::vector<double>> numbers = read_rows(kov);
        rows = numbers.size();
        start = cpu_seconds();
        write_floor(kov + ".floor", numbers);
        const double floor = cpu_seconds() - start;
        same = same && same_file(kov, kov + ".floor");
        std::remove((kov + ".floor").c_str());
        std::printf("export: %d points, %zu rows, %.3f s CPU, floor %.3f s, ratio %.2f\n", net.rs.net.card.IHOEH,
                    rows, took, floor, took / floor);
        ratios.push_back(took / floor);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("export: median ratio to the floor %.2f%s\n", ratios[ratios.size() / 2],
                same ? "" : " (the floor's file differs!)");
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "relative") != 0 && std::strcmp(argv[1], "export") != 0)) {
        std::fprintf(stderr, "usage: kamir_bench_output {relative|export} CONTROL REPORT\n");
        return 64;
    }
    try {
        return std::strcmp(argv[1], "relative") == 0 ? relative(argv[2], argv[3]) : export_files(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kamir_bench_output: %s\n", e.what());
        return 1;
    }
}
