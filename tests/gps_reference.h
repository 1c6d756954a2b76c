// An independent least-squares adjustment of levelling and GPS sessions,
// for checking the GPS session results and the integration parameters.
//
// Written for the tests alone and in textbook form, with nothing of the
// engine: observation blocks (design rows A, observations l, a full weight
// matrix P per block), the normal equations N = sum A'PA solved by a
// Cholesky factorisation (the engine inverts by Gauss-Jordan), and the
// test figures of an observation from the extended model, which adds one
// unknown for the gross error:
//   l = A x + c nabla,  nabla^ = the estimated error, q = its cofactor.
// For a single observation c is the unit vector; for a session's
// reference point (its GPS height too large by nabla) c = -1 on all rows.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kamir::test::gpsref {

using Vec = std::vector<double>;
using Mat = std::vector<Vec>;

inline Mat zeros(std::size_t r, std::size_t c) { return Mat(r, Vec(c, 0.0)); }

// N = L L' for a symmetric positive definite N.
inline Mat cholesky(const Mat& n)
{
    const std::size_t u = n.size();
    Mat L = zeros(u, u);
    for (std::size_t j = 0; j < u; ++j) {
        double d = n[j][j];
        for (std::size_t k = 0; k < j; ++k) d -= L[j][k] * L[j][k];
        if (d <= 0.0) throw std::runtime_error("reference normal matrix not positive definite");
        L[j][j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < u; ++i) {
            double s = n[i][j];
            for (std::size_t k = 0; k < j; ++k) s -= L[i][k] * L[j][k];
            L[i][j] = s / L[j][j];
        }
    }
    return L;
}

// Solves L L' x = b.
inline Vec cholesky_solve(const Mat& L, Vec b)
{
    const std::size_t u = L.size();
    for (std::size_t i = 0; i < u; ++i) {
        for (std::size_t k = 0; k < i; ++k) b[i] -= L[i][k] * b[k];
        b[i] /= L[i][i];
    }
    for (std::size_t i = u; i-- > 0;) {
        for (std::size_t k = i + 1; k < u; ++k) b[i] -= L[k][i] * b[k];
        b[i] /= L[i][i];
    }
    return b;
}

inline Mat spd_inverse(const Mat& n)
{
    const Mat L = cholesky(n);
    const std::size_t u = n.size();
    Mat q = zeros(u, u);
    for (std::size_t j = 0; j < u; ++j) {
        Vec e(u, 0.0);
        e[j] = 1.0;
        const Vec c = cholesky_solve(L, e);
        for (std::size_t i = 0; i < u; ++i) q[i][j] = c[i];
    }
    return q;
}

inline Vec mul(const Mat& a, const Vec& x)
{
    Vec y(a.size(), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < x.size(); ++j) y[i] += a[i][j] * x[j];
    return y;
}

inline double dot(const Vec& a, const Vec& b)
{
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

// One group of observations with its weight matrix (levelling lines are
// blocks of one row).
struct Block {
    Mat A;  // rows: observations, columns: unknowns
    Vec l;  // observed minus computed from the approximate values
    Mat P;
};

struct Solution {
    std::size_t u = 0;
    Mat N, Q;
    Vec x;
    std::vector<Vec> v;  // residuals A x - l per block
    double omega = 0.0;
    int f = 0;

    double s0post() const { return std::sqrt(omega / f); }
};

inline Solution solve(const std::vector<Block>& blocks, std::size_t u)
{
    Solution s;
    s.u = u;
    s.N = zeros(u, u);
    Vec rhs(u, 0.0);
    int m = 0;
    for (const Block& b : blocks) {
        const std::size_t rows = b.l.size();
        m += static_cast<int>(rows);
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < rows; ++j) {
                const double p = b.P[i][j];
                if (p == 0.0) continue;
                for (std::size_t c = 0; c < u; ++c) {
                    rhs[c] += b.A[i][c] * p * b.l[j];
                    for (std::size_t d = 0; d < u; ++d) s.N[c][d] += b.A[i][c] * p * b.A[j][d];
                }
            }
    }
    s.x = cholesky_solve(cholesky(s.N), rhs);
    s.Q = spd_inverse(s.N);
    for (const Block& b : blocks) {
        Vec v = mul(b.A, s.x);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] -= b.l[i];
        s.omega += dot(v, mul(b.P, v));
        s.v.push_back(v);
    }
    s.f = m - static_cast<int>(u);
    return s;
}

// The extended model with column c in the rows of block `at`.
struct Extended {
    double nabla = 0.0;  // estimated error
    double q = 0.0;      // its cofactor
    double omega = 0.0;  // vTPv of the extended model
};

inline Extended extended(std::vector<Block> blocks, std::size_t u, std::size_t at, const Vec& c)
{
    for (std::size_t b = 0; b < blocks.size(); ++b)
        for (std::size_t i = 0; i < blocks[b].A.size(); ++i) blocks[b].A[i].push_back(b == at ? c[i] : 0.0);
    const Solution s = solve(blocks, u + 1);
    return {s.x[u], s.Q[u][u], s.omega};
}

// Change of the unknowns that an error e in row k of block b causes,
// dx = Q A'P e.
inline Vec error_effect(const Solution& s, const Block& b, std::size_t k, double e)
{
    Vec g(s.u, 0.0);
    for (std::size_t i = 0; i < b.l.size(); ++i)
        for (std::size_t c = 0; c < s.u; ++c) g[c] += b.A[i][c] * b.P[i][k] * e;
    return mul(s.Q, g);
}

}  // namespace kamir::test::gpsref
