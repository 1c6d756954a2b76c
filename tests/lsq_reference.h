// An independent least-squares adjustment for checking the report figures.
//
// Written for the tests alone, in the textbook form and without anything
// of the engine: observation rows a_i with observation l_i and weight p_i,
//   N = A'PA,  Q = N^-1,  x = Q A'Pl,  v = Ax - l,
//   Qvv = P^-1 - A Q A',  r_i = p_i Qvv_ii,  f = m - u.
// A test levelling network lists its points and lines once and gives both
// the control file for the engine and the rows of this adjustment.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kamir::test {

using Mat = std::vector<std::vector<double>>;

// Inverse by LU decomposition with partial pivoting (PA = LU), then one
// forward and one back substitution per unit vector: a different method
// from the engine's Gauss-Jordan exchange steps. Works for the indefinite
// bordered matrix of a free network as well.
inline Mat inverse(Mat a)
{
    const std::size_t n = a.size();
    std::vector<std::size_t> perm(n);
    for (std::size_t i = 0; i < n; ++i) perm[i] = i;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t piv = c;
        for (std::size_t i = c + 1; i < n; ++i)
            if (std::fabs(a[i][c]) > std::fabs(a[piv][c])) piv = i;
        if (std::fabs(a[piv][c]) < 1e-300) throw std::runtime_error("singular reference matrix");
        std::swap(a[c], a[piv]);
        std::swap(perm[c], perm[piv]);
        for (std::size_t i = c + 1; i < n; ++i) {
            a[i][c] /= a[c][c];  // L below the diagonal
            for (std::size_t j = c + 1; j < n; ++j) a[i][j] -= a[i][c] * a[c][j];
        }
    }
    Mat inv(n, std::vector<double>(n, 0.0));
    std::vector<double> y(n);
    for (std::size_t col = 0; col < n; ++col) {
        // L y = P e_col
        for (std::size_t i = 0; i < n; ++i) {
            double s = perm[i] == col ? 1.0 : 0.0;
            for (std::size_t k = 0; k < i; ++k) s -= a[i][k] * y[k];
            y[i] = s;
        }
        // U x = y
        for (std::size_t i = n; i-- > 0;) {
            double s = y[i];
            for (std::size_t k = i + 1; k < n; ++k) s -= a[i][k] * inv[k][col];
            inv[i][col] = s / a[i][i];
        }
    }
    return inv;
}

struct Row {
    std::vector<double> a;  // coefficients of the u unknowns
    double l = 0.0;
    double p = 1.0;
};

struct LsqResult {
    Mat Q;
    std::vector<double> x, v, r;
    double omega = 0.0;
    int f = 0;

    double s0post() const { return f > 0 ? std::sqrt(omega / f) : 0.0; }
    // a' Q b over the unknowns.
    double form(const std::vector<double>& a, const std::vector<double>& b) const
    {
        double s = 0.0;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < b.size(); ++j) s += a[i] * Q[i][j] * b[j];
        return s;
    }
};

inline LsqResult least_squares(const std::vector<Row>& rows, std::size_t u)
{
    Mat n(u, std::vector<double>(u, 0.0));
    std::vector<double> rhs(u, 0.0);
    for (const Row& row : rows)
        for (std::size_t i = 0; i < u; ++i) {
            rhs[i] += row.a[i] * row.p * row.l;
            for (std::size_t j = 0; j < u; ++j) n[i][j] += row.a[i] * row.p * row.a[j];
        }
    LsqResult res;
    res.Q = inverse(n);
    res.x.assign(u, 0.0);
    for (std::size_t i = 0; i < u; ++i)
        for (std::size_t j = 0; j < u; ++j) res.x[i] += res.Q[i][j] * rhs[j];
    for (const Row& row : rows) {
        double ax = 0.0;
        for (std::size_t i = 0; i < u; ++i) ax += row.a[i] * res.x[i];
        const double v = ax - row.l;
        res.v.push_back(v);
        res.omega += row.p * v * v;
        res.r.push_back(row.p * (1.0 / row.p - res.form(row.a, row.a)));
    }
    res.f = static_cast<int>(rows.size()) - static_cast<int>(u);
    return res;
}

// ---------------------------------------------------------------------
// Test levelling networks.

constexpr double kS0 = 0.005;  // a-priori standard deviation of unit weight

struct NetPoint {
    std::string name;
    double h;
    int code;  // 0 new/non-datum, 1 datum, 2 stochastic, 4 hierarchical
    double sigma = 0.0;
};

struct NetLine {
    std::string from, to;
    double dh;
    double sigma;
};

struct Net {
    int ifall = 2;
    int nivtst = 0;
    std::vector<NetPoint> points;
    std::vector<NetLine> lines;

    bool free() const
    {
        for (const NetPoint& pt : points)
            if (pt.code == 2 || pt.code == 4) return false;
        return true;
    }
    std::size_t index(const std::string& name) const
    {
        for (std::size_t k = 0; k < points.size(); ++k)
            if (points[k].name == name) return k;
        throw std::runtime_error("no point " + name);
    }
};

inline std::string fixed(double v, int d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    return buf;
}

inline std::string pad(const std::string& s, std::size_t w) { return (s + std::string(w, ' ')).substr(0, w); }
inline std::string right(const std::string& s, std::size_t w)
{
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// The control file of a network (no GPS sessions, no point pairs).
inline std::string control_text(const Net& net)
{
    std::string t = "Anna Muster\nNetz Test\n01.02.2026\n" + std::to_string(net.ifall) + "\n" +
                    std::to_string(net.points.size()) + " 0 0.05 0.9\n" + std::to_string(net.lines.size()) +
                    " 0 0 0 0 0 " + std::to_string(net.nivtst) + "\n0 0 0 1.0\n";
    for (const NetPoint& pt : net.points)
        t += pad(pt.name, 11) + " " + right(fixed(pt.h, 4), 15) + " " + std::to_string(pt.code) + " " +
             right(fixed(pt.sigma, 6), 10) + "\n";
    int nr = 0;
    for (const NetLine& ln : net.lines)
        t += right(std::to_string(++nr), 4) + " " + pad(ln.from, 11) + " " + pad(ln.to, 11) +
             right(fixed(ln.dh, 5), 15) + right(fixed(ln.sigma, 5), 10) + "\n";
    return t;
}

// The adjustment of a network: one unknown per point that is not fixed (a
// free network fixes its first point; redundancy numbers and residuals do
// not depend on the datum). Rows: the lines in order, then one pseudo
// observation per stochastic point. `skip` leaves one row out.
struct NetAdjustment {
    std::map<std::string, int> column;  // point -> unknown, -1 fixed
    std::vector<Row> rows;
    LsqResult lsq;
};

inline NetAdjustment adjust_net(const Net& net, int skip = -1)
{
    NetAdjustment adj;
    int u = 0;
    const bool free_net = net.free();
    for (std::size_t k = 0; k < net.points.size(); ++k) {
        const NetPoint& pt = net.points[k];
        const bool fixed_point = pt.code == 4 || (free_net && k == 0);
        adj.column[pt.name] = fixed_point ? -1 : u++;
    }
    const auto nu = static_cast<std::size_t>(u);
    std::vector<Row> rows;
    for (const NetLine& ln : net.lines) {
        Row row{std::vector<double>(nu, 0.0), 0.0, (kS0 / ln.sigma) * (kS0 / ln.sigma)};
        const double hf = net.points[net.index(ln.from)].h, ht = net.points[net.index(ln.to)].h;
        const double dh = net.ifall == 2 ? ln.dh : ht - hf;
        row.l = dh - (ht - hf);
        if (adj.column[ln.to] >= 0) row.a[static_cast<std::size_t>(adj.column[ln.to])] += 1.0;
        if (adj.column[ln.from] >= 0) row.a[static_cast<std::size_t>(adj.column[ln.from])] -= 1.0;
        rows.push_back(row);
    }
    for (const NetPoint& pt : net.points) {
        if (pt.code != 2) continue;
        Row row{std::vector<double>(nu, 0.0), 0.0, (kS0 / pt.sigma) * (kS0 / pt.sigma)};
        row.a[static_cast<std::size_t>(adj.column[pt.name])] = 1.0;
        rows.push_back(row);
    }
    adj.rows = rows;
    if (skip >= 0) rows.erase(rows.begin() + skip);
    adj.lsq = least_squares(rows, nu);
    return adj;
}

// Leave-one-out figures of row i: the deleted residual l_i - a_i x_(i)
// (the estimated gross error) and the variance of unit weight without the
// row, vTPv_(i) / (f - 1).
struct LeaveOneOut {
    double gross_error = 0.0;
    double variance = 0.0;
};

inline LeaveOneOut leave_one_out(const Net& net, int i)
{
    const NetAdjustment full = adjust_net(net);
    const NetAdjustment without = adjust_net(net, i);
    const Row& row = full.rows[static_cast<std::size_t>(i)];
    double ax = 0.0;
    for (std::size_t k = 0; k < row.a.size(); ++k) ax += row.a[k] * without.lsq.x[k];
    return {row.l - ax, without.lsq.omega / without.lsq.f};
}

// sqrt(dx' N dx) for the change dx of the unknowns that an error e in row
// i causes: the largest effect of e on any function of the unknowns, in
// units of that function's cofactor root.
inline double effect_on_unknowns(const NetAdjustment& adj, int i, double e)
{
    const Row& row = adj.rows[static_cast<std::size_t>(i)];
    const std::size_t u = row.a.size();
    std::vector<double> dx(u, 0.0);
    for (std::size_t k = 0; k < u; ++k)
        for (std::size_t j = 0; j < u; ++j) dx[k] += adj.lsq.Q[k][j] * row.a[j] * row.p * e;
    double q = 0.0;
    for (const Row& r : adj.rows) {
        double adx = 0.0;
        for (std::size_t k = 0; k < u; ++k) adx += r.a[k] * dx[k];
        q += r.p * adx * adx;
    }
    return std::sqrt(q);
}

}  // namespace kamir::test
