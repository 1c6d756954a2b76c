#include "adjust/determination.h"

#include <array>
#include <cmath>
#include <numeric>

#include "adjust/approach.h"
#include "adjust/unknowns.h"
#include "adjust/toolkit.h"
#include "gps/design.h"
#include "input/stopmessage.h"
#include "io/fields.h"
#include "run/stop.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A Gram column whose part independent of the earlier columns is below
// this share of its length (squared) counts as dependent.
constexpr double kDependent = 1e-10;

class UnionFind {
public:
    explicit UnionFind(int n) : parent_(at(n)) { std::iota(parent_.begin(), parent_.end(), 0); }
    int find(int i)
    {
        while (parent_[at(i)] != i) {
            parent_[at(i)] = parent_[at(parent_[at(i)])];
            i = parent_[at(i)];
        }
        return i;
    }
    void join(int a, int b) { parent_[at(find(a))] = find(b); }

private:
    std::vector<int> parent_;
};

// Calls f(s, k, n, ik, iref) for every height difference of every session.
template <typename F>
void for_each_difference(const NetworkGraph& g, const NameIndex& idx, F f)
{
    for (int s = 1; s <= g.ISESS; ++s) {
        const int n = g.gps.IANZ[at(s)];
        const int iref = idx.find(g.gps.name(s, n));
        for (int k = 1; k < n; ++k) f(s, k, n, idx.find(g.gps.name(s, k)), iref);
    }
}

// Groups of points that levelling lines connect; node 0 is the fixed
// datum of a connected network (hierarchical and stochastic connection
// points), position 0 of the point table being unused.
UnionFind levelled_groups(const NetworkGraph& g, const NameIndex& idx)
{
    UnionFind uf(g.IHOEH + 1);
    for (int i = g.nhunb + 1; i <= g.IHOEH; ++i) uf.join(i, 0);
    if (!g.free_network)
        for (int i = 1; i <= g.nhunb; ++i)
            if (g.pts.IPTYP[at(i)] == 2) uf.join(i, 0);
    for (int q = 1; q <= g.INIV; ++q) {
        const int a = idx.find(g.niv.VON[at(q)]), b = idx.find(g.niv.NACH[at(q)]);
        if (a > 0 && b > 0) uf.join(a, b);
    }
    return uf;
}

using Terms = std::array<double, 10>;
using Gram = std::array<Terms, 10>;

void add_outer(Gram& G, const Terms& a, int npar)
{
    for (std::size_t r = 0; r < at(npar); ++r)
        for (std::size_t c = 0; c < at(npar); ++c) G[r][c] += a[r] * a[c];
}

// One GPS difference between levelled groups u (point) and v (reference):
// its parameter row a.
struct GroupEdge {
    int u = 0, v = 0;
    Terms a{};
};

// The parameter rows summed around the fundamental cycles of the graph of
// levelled groups and GPS differences. A parameter combination p leaves
// every observation unchanged, with suitable shifts of the floating
// groups, exactly when its rows a.p are differences of a potential over
// the groups, that is when every cycle sum of a.p is zero; the cycle sums'
// Gram matrix therefore has the rank of the determined parameters. A
// spanning forest gives each group a potential per column; an edge off
// the forest (or a difference within one group) closes one cycle.
Gram cycle_gram(const std::vector<GroupEdge>& edges, int nodes, int npar)
{
    std::vector<std::vector<int>> adj(at(nodes));
    for (std::size_t e = 0; e < edges.size(); ++e) {
        adj[at(edges[e].u)].push_back(static_cast<int>(e));
        if (edges[e].v != edges[e].u) adj[at(edges[e].v)].push_back(static_cast<int>(e));
    }
    std::vector<Terms> psi(at(nodes));
    std::vector<bool> seen(at(nodes), false), tree(edges.size(), false);
    std::vector<int> queue;
    for (int root = 0; root < nodes; ++root) {
        if (seen[at(root)] || adj[at(root)].empty()) continue;
        seen[at(root)] = true;
        queue.assign(1, root);
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const int x = queue[q];
            for (const int e : adj[at(x)]) {
                const GroupEdge& E = edges[at(e)];
                const int y = E.u == x ? E.v : E.u;
                if (seen[at(y)]) continue;
                seen[at(y)] = true;
                tree[at(e)] = true;
                // a = psi(u) - psi(v) along a tree edge.
                const double sign = y == E.u ? 1.0 : -1.0;
                for (std::size_t c = 0; c < at(npar); ++c) psi[at(y)][c] = psi[at(x)][c] + sign * E.a[c];
                queue.push_back(y);
            }
        }
    }
    Gram G{};
    for (std::size_t e = 0; e < edges.size(); ++e) {
        if (tree[e]) continue;
        const GroupEdge& E = edges[e];
        Terms cyc{};
        for (std::size_t c = 0; c < at(npar); ++c) cyc[c] = E.a[c] - (psi[at(E.u)][c] - psi[at(E.v)][c]);
        add_outer(G, cyc, npar);
    }
    return G;
}

}  // namespace

std::vector<bool> unreached_heights(const NetworkGraph& g)
{
    const NameIndex& idx = g.pts.index;
    UnionFind uf = levelled_groups(g, idx);
    for_each_difference(g, idx, [&uf](int, int, int, int ik, int iref) {
        if (ik > 0 && iref > 0) uf.join(ik, iref);
    });
    if (g.free_network) {
        // One condition fixes one group: the datum points must share it.
        int group = -1;
        for (int i = 1; i <= g.nhunb; ++i) {
            if (g.pts.IPTYP[at(i)] != 1) continue;
            const int r = uf.find(i);
            if (group == -1) group = r;
            else if (group != r) group = -2;
        }
        if (group > 0) uf.join(group, 0);
    }
    std::vector<bool> unreached(at(g.nhunb + 1), false);
    for (int i = 1; i <= g.nhunb; ++i) unreached[at(i)] = uf.find(i) != uf.find(0);
    return unreached;
}

std::vector<std::string> undetermined_parameters(const NetworkGraph& g, int IANSATZ)
{
    const int npar = NPARAM(IANSATZ);
    if (npar == 0 || g.ISESS == 0) return {};
    const NameIndex& idx = g.pts.index;
    UnionFind groups = levelled_groups(g, idx);
    std::vector<GroupEdge> edges;
    Gram G{};  // of the rows themselves: the scale of each column
    for_each_difference(g, idx, [&](int s, int k, int n, int ik, int iref) {
        if (ik == 0 || iref == 0) return;
        const double dh = g.gps.height(s, k) - g.gps.height(s, n);
        GroupEdge e{groups.find(ik), groups.find(iref), {}};
        e.a = integration_terms(IANSATZ, g.pts.RE[at(ik)], g.pts.HO[at(ik)], g.pts.RE[at(iref)], g.pts.HO[at(iref)], dh);
        add_outer(G, e.a, npar);
        edges.push_back(e);
    });
    const Gram C = cycle_gram(edges, g.IHOEH + 1, npar);
    // Elimination in the order of the approach; a column that the earlier
    // ones span is skipped and named.
    const Approach* ap = approach(IANSATZ);
    const std::string letters = ap ? std::string(ap->letters) : std::string();
    std::vector<std::string> dependent;
    Gram R = C;
    for (std::size_t c = 0; c < at(npar); ++c) {
        if (!(R[c][c] > kDependent * G[c][c]) || G[c][c] == 0.0) {
            dependent.emplace_back(1, letters[c]);
            continue;
        }
        for (std::size_t i = c + 1; i < at(npar); ++i) {
            const double f = R[i][c] / R[c][c];
            for (std::size_t j = c + 1; j < at(npar); ++j) R[i][j] -= f * R[c][j];
        }
    }
    return dependent;
}

int session_points_with_coordinates(const NetworkGraph& g)
{
    std::vector<bool> seen(at(g.IHOEH + 1), false);
    const NameIndex& idx = g.pts.index;
    int count = 0;
    const auto mark = [&](int i) {
        if (i <= 0 || seen[at(i)]) return;
        seen[at(i)] = true;
        if (g.pts.IKOO[at(i)] > 0) ++count;
    };
    for_each_difference(g, idx, [&mark](int, int, int, int ik, int iref) {
        mark(ik);
        mark(iref);
    });
    return count;
}

std::vector<bool> check_network_determination(Channels& ch, const RunState& rs, const PointTable& pts,
                                              const Levelling& niv, const Sessions& gps)
{
    const ParameterCard& card = rs.net.card;
    const bool free_network = rs.net.cls.INETZ == 1;
    NetworkGraph g{pts, niv, gps};
    g.IHOEH = card.IHOEH;
    g.INIV = rs.net.NNIV;
    g.ISESS = card.ISESS;
    g.nhunb = rs.net.unk.heights;
    g.free_network = free_network;

    const std::vector<std::string> params = undetermined_parameters(g, card.IANSATZ);
    if (!params.empty()) {
        std::string list;
        for (const std::string& p : params) list += (list.empty() ? "" : ", ") + p;
        const int with_coords = session_points_with_coordinates(g);
        write_stop_message(ch,
                           {" INTEGRATIONSANSATZ " + io::fmt_i(3, card.IANSATZ) + ": PARAMETER " + list +
                                " NICHT BESTIMMBAR",
                            " DIE GPS-SESSIONS LIEFERN " + io::fmt_i(4, with_coords) + " PUNKTE MIT KOORDINATEN"},
                           StopScreen::ConsoleMode);
        if (rs.IKONS != 1 && rs.IHTB == 1) {
            ch.results.put("/ERR");
            ch.results.put(";nicht bestimmte Integrationsparameter");
            ch.results.put(list);
        }
        throw RunStop(KAMIR_UNDETERMINED, "Integrationsansatz " + std::to_string(card.IANSATZ) + ": Parameter " +
                                              list + " nicht bestimmbar (" + std::to_string(with_coords) +
                                              " GPS-Punkte mit Koordinaten)");
    }
    return unreached_heights(g);
}

}  // namespace kamir
