/*
 * Pairs the forward and back runs between the same two benchmarks. Each complete line with
 * distinct end points is matched with the earliest unpaired line that runs the opposite way;
 * otherwise it waits in `open` under its own direction. Each pair is tested against k·√(mean
 * length in km). A failed pair marks both lines as not passed, which is why the lines are taken by
 * non-const reference.
 */
#include "runs.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace kamir::fieldbook {

namespace {

std::string where(const ReducedLine& l) { return l.file + ", Zeile " + std::to_string(l.start_line); }

}  // namespace

std::vector<RunPair> pair_runs(std::vector<ReducedLine>& lines, double k, Protocol& protocol)
{
    // Unpaired runs per direction, in order of appearance.
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> open;
    std::vector<RunPair> pairs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ReducedLine& l = lines[i];
        // Incomplete lines and lines that return to their start point take part in no pairing.
        if (!l.complete || l.from == l.to) continue;
        std::vector<std::size_t>& opposite = open[{l.to, l.from}];
        if (opposite.empty()) {
            open[{l.from, l.to}].push_back(i);
            continue;
        }
        RunPair p;
        p.forward = opposite.front();
        p.back = i;
        opposite.erase(opposite.begin());
        ReducedLine& f = lines[p.forward];
        ReducedLine& b = lines[p.back];
        // Opposite runs should cancel, so the sum is the misclosure: +1.23450 and −1.23420 give
        // 0.30 mm.
        p.difference = f.dh + b.dh;
        // In metres: with k = 0.004 and runs of 1.0 and 1.0 km, the tolerance is 0.004·√1 = 4 mm.
        p.tolerance = k * std::sqrt(0.5 * (f.length_km + b.length_km));
        p.passed = std::fabs(p.difference) <= p.tolerance + 1e-12;
        char buf[160];
        std::snprintf(buf, sizeof buf, "Hin- und Rueckmessung %s - %s: Differenz %.2f mm, Toleranz %.2f mm",
                      f.from.c_str(), f.to.c_str(), p.difference * 1000.0, p.tolerance * 1000.0);
        const std::string text = std::string(buf) + " (Hin " + where(f) + ", Rueck " + where(b) + ")";
        if (p.passed) {
            // The finding belongs to the back run, the later of the two in the file.
            protocol.note(b.file, b.start_line, text);
        } else {
            protocol.failed(b.file, b.start_line, text);
            f.passed = false;
            b.passed = false;
        }
        pairs.push_back(p);
    }
    return pairs;
}

}  // namespace kamir::fieldbook
