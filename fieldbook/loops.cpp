/*
 * Checks the loop misclosures of a levelling network. build_graph numbers the points and stores
 * the adjacency in prefix-indexed arrays, breadth_first_forest fills the LoopCheck's parent and
 * depth arrays, and check_loops walks one loop per line outside the forest, summing height
 * differences, lengths and variances. Loops are sorted worst first, and lines that no walk touches
 * are listed as uncontrolled. loop_steps repeats the same walk over the stored forest arrays to
 * list a loop's lines in order, so those arrays must stay as check_loops left them; loop_listing
 * formats it all as German text.
 */
#include "loops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace kamir::fieldbook {

namespace {

// Marks a point that has no forest line above it or has not been reached yet.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Points numbered in order of first appearance; adjacency in one array.
struct Graph {
    std::vector<std::size_t> from, to;      // per line
    std::vector<std::size_t> first, edges;  // edges of point p: edges[first[p] .. first[p+1])
    std::size_t points = 0;
};

Graph build_graph(const std::vector<NetworkLine>& lines)
{
    Graph g;
    std::unordered_map<std::string, std::size_t> ids;
    ids.reserve(2 * lines.size());
    // try_emplace assigns the current map size only to a new name, so ids run 0, 1, 2 in order of
    // first appearance. A line from a point to itself gets the same id at both ends.
    auto id = [&](const std::string& name) { return ids.try_emplace(name, ids.size()).first->second; };
    for (const NetworkLine& l : lines) {
        g.from.push_back(id(l.from));
        g.to.push_back(id(l.to));
    }
    g.points = ids.size();
    std::vector<std::size_t> degree(g.points + 1, 0);
    for (std::size_t e = 0; e < lines.size(); ++e) {
        ++degree[g.from[e]];
        ++degree[g.to[e]];
    }
    g.first.assign(g.points + 1, 0);
    // Prefix sums of the degrees: degrees 2, 1, 1 give first = 0, 2, 3, 4.
    for (std::size_t p = 0; p < g.points; ++p) g.first[p + 1] = g.first[p] + degree[p];
    // Each line is entered once under each end, so edges holds twice the number of lines, and a
    // line from a point to itself appears twice under that point.
    std::vector<std::size_t> fill(g.first.begin(), g.first.end() - 1);
    g.edges.resize(2 * lines.size());
    for (std::size_t e = 0; e < lines.size(); ++e) {
        g.edges[fill[g.from[e]]++] = e;
        g.edges[fill[g.to[e]]++] = e;
    }
    return g;
}

// Breadth-first spanning forest into the check's forest arrays; returns
// per line whether it belongs to the forest.
std::vector<bool> breadth_first_forest(const Graph& g, LoopCheck& check)
{
    check.parent_line.assign(g.points, kNone);
    check.depth.assign(g.points, kNone);
    std::vector<bool> in_tree(g.from.size(), false);
    std::vector<std::size_t> queue;
    queue.reserve(g.points);
    for (std::size_t root = 0; root < g.points; ++root) {
        // Each point not yet reached roots a new tree, which is counted as a component.
        if (check.depth[root] != kNone) continue;
        ++check.components;
        check.depth[root] = 0;
        queue.assign(1, root);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::size_t p = queue[head];
            for (std::size_t i = g.first[p]; i < g.first[p + 1]; ++i) {
                const std::size_t e = g.edges[i];
                const std::size_t q = g.from[e] == p ? g.to[e] : g.from[e];
                // A line to a point already reached stays outside the forest and closes a loop.
                // This includes a second line between the same two points and a line from a point
                // to itself, whose loop is that line alone.
                if (check.depth[q] != kNone) continue;
                check.depth[q] = check.depth[p] + 1;
                check.parent_line[q] = e;
                in_tree[e] = true;
                queue.push_back(q);
            }
        }
    }
    return in_tree;
}

// Walks the loop closed by line e: e from its from-point a to its to-point
// b, then up the forest from b to the common ancestor and down to a.
// `step` sees each line with its direction; the steps down from the
// ancestor come in reverse order.
template <class Step>
void walk_loop(const LoopCheck& c, std::size_t e, Step&& step)
{
    step(e, true, false);
    std::size_t b = c.to[e], a = c.from[e];
    while (a != b) {
        // The deeper end climbs first, and b climbs on equal depth, so both ends arrive at the
        // common ancestor together and the loop ends there.
        if (c.depth[b] >= c.depth[a]) {
            const std::size_t t = c.parent_line[b];
            // On b's side the walk climbs, so the line is taken along when b is its from-point.
            const bool along = c.from[t] == b;
            step(t, along, false);
            b = along ? c.to[t] : c.from[t];
        } else {
            const std::size_t t = c.parent_line[a];
            // On a's side the loop actually runs down from the parent to a, so the line is taken
            // along when a is its to-point.
            const bool along = c.to[t] == a;
            step(t, along, true);
            a = along ? c.from[t] : c.to[t];
        }
    }
}

// Misclosure over tolerance; a loop with tolerance 0 and a misclosure is the worst.
double severity(const Loop& l)
{
    // For example, a misclosure of 6 mm against a tolerance of 4 mm gives 1.5. A zero tolerance
    // with any misclosure sorts ahead of every finite ratio.
    const double w = std::fabs(l.misclosure);
    if (l.tolerance > 0.0) return w / l.tolerance;
    return w > 0.0 ? HUGE_VAL : 0.0;
}

}  // namespace

LoopCheck check_loops(const std::vector<NetworkLine>& lines, double k)
{
    const Graph g = build_graph(lines);
    LoopCheck check;
    check.points = g.points;
    check.from = g.from;
    check.to = g.to;
    const std::vector<bool> in_tree = breadth_first_forest(g, check);
    // The figures of each line side by side: the walks read only these.
    std::vector<double> dh(lines.size()), km(lines.size()), variance(lines.size());
    for (std::size_t e = 0; e < lines.size(); ++e) {
        dh[e] = lines[e].dh;
        // An unknown length adds 0 km to the loop length and contributes (3σ)² to the variance.
        // With k = 0.004 and 4 km, the variance is 6.4e-5 m², which gives 8 mm.
        km[e] = std::max(lines[e].length_km, 0.0);
        variance[e] = lines[e].length_km >= 0.0 ? k * k * lines[e].length_km : 9.0 * lines[e].sigma * lines[e].sigma;
    }
    std::vector<bool> controlled(lines.size(), false);
    for (std::size_t e = 0; e < lines.size(); ++e) {
        if (in_tree[e]) continue;
        Loop loop;
        loop.closing = e;
        double var = 0.0;
        walk_loop(check, e, [&](std::size_t t, bool along, bool) {
            ++loop.lines;
            loop.misclosure += along ? dh[t] : -dh[t];
            loop.length_km += km[t];
            var += variance[t];
            controlled[t] = true;
        });
        loop.tolerance = std::sqrt(var);
        // The 1e-12 m margin stops rounding from failing a misclosure equal to the tolerance.
        loop.passed = std::fabs(loop.misclosure) <= loop.tolerance + 1e-12;
        check.loops.push_back(loop);
    }
    // stable_sort keeps loops of equal severity in the order of their closing lines.
    std::stable_sort(check.loops.begin(), check.loops.end(),
                     [](const Loop& x, const Loop& y) { return severity(x) > severity(y); });
    // Lines that no loop passes through are bridges of the network.
    for (std::size_t e = 0; e < lines.size(); ++e)
        if (!controlled[e]) check.uncontrolled.push_back(e);
    return check;
}

std::vector<LoopStep> loop_steps(const LoopCheck& check, const Loop& loop)
{
    // walk_loop yields a's side climbing up from a, so those steps are collected apart and
    // appended reversed, running from the ancestor down to the start.
    std::vector<LoopStep> steps, down;
    walk_loop(check, loop.closing, [&](std::size_t t, bool along, bool downwards) {
        (downwards ? down : steps).push_back({t, along});
    });
    steps.insert(steps.end(), down.rbegin(), down.rend());
    return steps;
}

namespace {

// All three arguments are passed as double, so fmt may use at most three floating conversions.
std::string format(const char* fmt, double a, double b = 0.0, double c = 0.0)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

std::string line_text(const NetworkLine& l)
{
    char buf[120];
    std::snprintf(buf, sizeof buf, "Nr. %4d  %-11s -> %-11s %12.5f m", l.nr, l.from.c_str(), l.to.c_str(), l.dh);
    return buf;
}

}  // namespace

std::string loop_listing(const LoopCheck& check, const std::vector<NetworkLine>& lines, double k)
{
    std::size_t failed = 0;
    for (const Loop& l : check.loops) failed += l.passed ? 0 : 1;
    std::string out;
    out += "Schleifen der Nivellementlinien\n";
    out += std::to_string(check.points) + " Punkte, " + std::to_string(lines.size()) + " Linien, " +
           std::to_string(check.components) + " zusammenhaengende Teile, " + std::to_string(check.loops.size()) +
           " unabhaengige Schleifen, davon " + std::to_string(failed) + " ueber der Toleranz\n";
    // k is shown in mm/sqrt(km): 0.004 prints as 4.00.
    out += format("Toleranz k*sqrt(L) mit k = %.2f mm/sqrt(km); Linien ohne Laenge mit 3 Sigma\n", k * 1000.0);
    for (std::size_t i = 0; i < check.loops.size(); ++i) {
        const Loop& l = check.loops[i];
        out += "\nSchleife " + std::to_string(i + 1) + ": " +
               format("Widerspruch %.2f mm, Laenge %.3f km, Toleranz %.2f mm", l.misclosure * 1000.0, l.length_km,
                      l.tolerance * 1000.0) +
               (l.passed ? "" : "   UEBERSCHRITTEN") + "\n";
        for (const LoopStep& s : loop_steps(check, l))
            out += std::string(s.along ? "  + " : "  - ") + line_text(lines[s.line]) + "\n";
    }
    out += "\nLinien in keiner Schleife (nicht kontrolliert): " + std::to_string(check.uncontrolled.size()) + "\n";
    for (std::size_t e : check.uncontrolled) out += "    " + line_text(lines[e]) + "\n";
    return out;
}

}  // namespace kamir::fieldbook
