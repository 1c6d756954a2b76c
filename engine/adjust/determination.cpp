#include "adjust/determination.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "adjust/globalcounts.h"
#include "adjust/toolkit.h"
#include "core/approach.h"
#include "core/stop.h"
#include "core/unknowns.h"
#include "input/stopmessage.h"
#include "io/fields.h"

namespace kamir {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Heights and coordinates are given to 0.1 mm: rounding them alone moves a
// GPS difference by up to this much (metres), a coordinate difference by
// this much in kilometres.
constexpr double kHeightResolution = 1e-4;
constexpr double kPositionResolution = 1e-7;
// Below this share of the largest singular value a direction is rounding
// noise of the arithmetic, whatever the input resolution.
constexpr double kArithmetic = 1e-10;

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

// Calls f(session, k, ik, iref) for every height difference of every
// session, ik and iref the table positions of its point and reference.
template <typename F>
void for_each_difference(const NetworkGraph& g, F f)
{
    for (int s = 1; s <= g.ISESS; ++s) {
        const int n = g.gps.points(s);
        if (n < 1) continue;
        const GpsSession& ses = g.gps.session(s);
        for (int k = 1; k < n; ++k) f(ses, k, ses.point(k).index, ses.reference().index);
    }
}

// Groups of points that levelling lines connect; node 0 is the fixed
// datum of a connected network (hierarchical and stochastic connection
// points), position 0 of the point table being unused.
UnionFind levelled_groups(const NetworkGraph& g)
{
    UnionFind uf(g.IHOEH + 1);
    for (int i = g.nhunb + 1; i <= g.IHOEH; ++i) uf.join(i, 0);
    if (!g.free_network)
        for (int i = 1; i <= g.nhunb; ++i)
            if (g.pts.IPTYP[at(i)] == 2) uf.join(i, 0);
    for (int q = 1; q <= g.INIV; ++q) {
        const int a = g.niv.IVON[at(q)], b = g.niv.INACH[at(q)];
        if (a > 0 && b > 0) uf.join(a, b);
    }
    return uf;
}

using Terms = std::array<double, 10>;

// One GPS difference between levelled groups u (point) and v (reference):
// its parameter row a.
struct GroupEdge {
    int u = 0, v = 0;
    Terms a{};
};

// Number of cycles: the edges less those of a spanning forest of the groups.
std::size_t cycles(const std::vector<GroupEdge>& edges)
{
    std::vector<int> nodes;
    for (const GroupEdge& e : edges) nodes.insert(nodes.end(), {e.u, e.v});
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    UnionFind uf(nodes.empty() ? 1 : nodes.back() + 1);
    std::size_t tree = 0;
    for (const GroupEdge& e : edges) {
        if (uf.find(e.u) == uf.find(e.v)) continue;
        uf.join(e.u, e.v);
        ++tree;
    }
    return edges.size() - tree;
}

// How far rounding the heights and coordinates to 0.1 mm moves each
// parameter column of a difference: a term of degree d of positions up to
// `extent` km by d * extent^(d-1) times the position resolution, the scale
// term (the GPS difference itself) by the height resolution.
Terms column_resolution(int IANSATZ, double extent)
{
    Terms res{};
    res.fill(kHeightResolution);
    const Approach* ap = approach(IANSATZ);
    if (!ap) return res;
    const double r = std::max(extent, kPositionResolution);
    for (int c = 0; c < ap->terms; ++c) {
        const int t = ap->first_term + c;
        const int degree = t < 2 ? 1 : t < 5 ? 2 : 3;
        res[at(c)] = degree * std::pow(r, degree - 1) * kPositionResolution;
    }
    return res;
}

// The triangular factor R of a tall matrix whose rows arrive one by one:
// rows are gathered in a block and folded into R by Householder QR, so R'R
// equals the sum of the rows' outer products without that sum ever being
// formed (which would square the condition), and the rows are never all
// held at once.
class RowTriangle {
public:
    explicit RowTriangle(int cols) : cols_(cols), stack_(Eigen::MatrixXd::Zero(kBlock + cols, cols)) {}
    void add(const Terms& a)
    {
        if (filled_ == stack_.rows()) fold();
        for (int c = 0; c < cols_; ++c) stack_(filled_, c) = a[at(c)];
        ++filled_;
    }
    Eigen::MatrixXd R()
    {
        fold();
        return stack_.topRows(cols_);
    }

private:
    static constexpr int kBlock = 64;
    void fold()
    {
        if (filled_ == 0) return;
        const Eigen::HouseholderQR<Eigen::MatrixXd> qr(stack_.topRows(filled_));
        const Eigen::MatrixXd r = qr.matrixQR().topRows(std::min<Eigen::Index>(filled_, cols_));
        stack_.setZero();
        stack_.topRows(r.rows()) = r.triangularView<Eigen::Upper>();
        filled_ = cols_;
    }
    int cols_;
    Eigen::MatrixXd stack_;
    Eigen::Index filled_ = 0;
};

// The parameter rows summed around the fundamental cycles of the graph of
// levelled groups and GPS differences, folded into their triangular
// factor. A parameter combination p leaves every observation unchanged,
// with suitable shifts of the floating groups, exactly when its rows a.p
// are differences of a potential over the groups, that is when every
// cycle sum of a.p is zero; the factor therefore has the rank of the
// determined parameters. A spanning forest gives each group a potential
// per column; an edge off the forest (or a difference within one group)
// closes one cycle.
Eigen::MatrixXd cycle_factor(const std::vector<GroupEdge>& edges, int nodes, int npar)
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
    RowTriangle R(npar);
    for (std::size_t e = 0; e < edges.size(); ++e) {
        if (tree[e]) continue;
        const GroupEdge& E = edges[e];
        Terms cyc{};
        for (std::size_t c = 0; c < at(npar); ++c) cyc[c] = E.a[c] - (psi[at(E.u)][c] - psi[at(E.v)][c]);
        R.add(cyc);
    }
    return R.R();
}

double smallest_singular_value(const Eigen::MatrixXd& m)
{
    if (m.cols() == 0) return 0.0;
    return Eigen::JacobiSVD<Eigen::MatrixXd>(m).singularValues().minCoeff();
}

}  // namespace

std::vector<bool> unreached_heights(const NetworkGraph& g)
{
    UnionFind uf = levelled_groups(g);
    for_each_difference(g, [&uf](const GpsSession&, int, int ik, int iref) {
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
    UnionFind groups = levelled_groups(g);
    std::vector<GroupEdge> edges;
    Terms squares{};  // of each column over the rows: a column of zeros is not determined
    double extent = 0.0;  // largest reduced coordinate (km) of a session point
    for_each_difference(g, [&](const GpsSession& ses, int k, int ik, int iref) {
        if (ik == 0 || iref == 0) return;
        const double dh = ses.dh(k);
        GroupEdge e{groups.find(ik), groups.find(iref), {}};
        e.a = integration_terms(IANSATZ, g.pts.RE[at(ik)], g.pts.HO[at(ik)], g.pts.RE[at(iref)], g.pts.HO[at(iref)], dh);
        for (std::size_t c = 0; c < at(npar); ++c) squares[c] += e.a[c] * e.a[c];
        edges.push_back(e);
        for (const int i : {ik, iref})
            extent = std::max({extent, std::fabs(g.pts.RE[at(i)]), std::fabs(g.pts.HO[at(i)])});
    });
    // Each column in units of what rounding the input moves it by: a
    // direction whose cycle sums stay within the reach of that rounding (at
    // most about sqrt(cycles * npar) in these units) is not determined by
    // the observations but by the last digit of the input.
    Eigen::MatrixXd R = cycle_factor(edges, g.IHOEH + 1, npar);
    const Terms res = column_resolution(IANSATZ, extent);
    for (int c = 0; c < npar; ++c) R.col(c) /= res[at(c)];
    const double largest = R.rows() > 0 ? Eigen::JacobiSVD<Eigen::MatrixXd>(R).singularValues()(0) : 0.0;
    const double tolerance =
        std::max(std::sqrt(static_cast<double>(std::max<std::size_t>(cycles(edges), 1)) * npar), kArithmetic * largest);
    // In the order of the approach: a column that leaves a direction below
    // the tolerance together with the columns kept before it is named.
    const Approach* ap = approach(IANSATZ);
    const std::string letters = ap ? std::string(ap->letters) : std::string();
    std::vector<std::string> dependent;
    std::vector<Eigen::Index> kept;
    for (int c = 0; c < npar; ++c) {
        kept.push_back(c);
        Eigen::MatrixXd trial(R.rows(), static_cast<Eigen::Index>(kept.size()));
        for (std::size_t k = 0; k < kept.size(); ++k) trial.col(static_cast<Eigen::Index>(k)) = R.col(kept[k]);
        if (squares[at(c)] > 0.0 && smallest_singular_value(trial) > tolerance) continue;
        kept.pop_back();
        dependent.emplace_back(1, letters[at(c)]);
    }
    return dependent;
}

int session_points_with_coordinates(const NetworkGraph& g)
{
    std::vector<bool> seen(at(g.IHOEH + 1), false);
    int count = 0;
    const auto mark = [&](int i) {
        if (i <= 0 || seen[at(i)]) return;
        seen[at(i)] = true;
        if (g.pts.IKOO[at(i)] > 0) ++count;
    };
    for_each_difference(g, [&mark](const GpsSession&, int, int ik, int iref) {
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
        if (!ch.console_mode && rs.IHTB == 1) {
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

void check_redundancy(Channels& ch, const RunState& rs)
{
    const int f = global_counts(rs).NRED;
    if (f >= 0) return;
    write_stop_message(ch, {" REDUNDANZ " + io::fmt_i(5, f) + ": MEHR UNBEKANNTE ALS BEOBACHTUNGEN, NICHT BESTIMMBAR"},
                       StopScreen::ConsoleMode);
    if (!ch.console_mode && rs.IHTB == 1) {
        ch.results.put("/ERR");
        ch.results.put(";negative Redundanz");
        ch.results.put(io::fmt_i(5, f));
    }
    throw RunStop(KAMIR_UNDETERMINED, "Redundanz " + std::to_string(f) + ": mehr Unbekannte als Beobachtungen");
}

}  // namespace kamir
