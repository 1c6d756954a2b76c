#include "adjust/relative.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "adjust/distributions.h"

namespace kamir {

namespace {

// Denominator degrees of freedom that stand for infinity in this step.
constexpr int kInfinity = 700;

// What NZPAR leaves for this step: the non-centrality and the critical
// value of its second phase. A call that does not succeed leaves both as
// they were, so failed a-posteriori parameters fall back to the a-priori
// ones and failed a-priori parameters stay 0.
struct NzparStores {
    double lambda = 0.0;
    double F = 0.0;
};

void one_dimensional_test(double alpha, double beta, int f, NzparStores& st)
{
    // No finite shift is detected with certainty; the power series would
    // only reach 1 by rounding far out.
    if (!(beta < 1.0)) return;
    double lambda = st.lambda;
    NzparOut out;
    if (NZPAR(alpha, beta, 1, f, 1, f, 1.0, lambda, out) != NZPAR_OK) return;
    st.lambda = lambda;
    st.F = out.F2;
}

// Q(i, i), 0 for a fixed height.
double diagonal(const Solution& sol, int i, int NHUNB) { return i <= NHUNB ? sol.Q(i, i) : 0.0; }

}  // namespace

RelativeParameters relative_parameters(double ALPHA, double BETA, int NRED)
{
    NzparStores st;
    RelativeParameters p;
    one_dimensional_test(ALPHA, BETA, kInfinity, st);
    p.KKONPRI = std::sqrt(st.F);
    p.DSENPRI = std::sqrt(st.lambda);
    one_dimensional_test(ALPHA, BETA, std::min(NRED, 500), st);
    p.KKONPOS = std::sqrt(st.F);
    p.DSENPOS = std::sqrt(st.lambda);
    return p;
}

PairFigures pair_figures(double q, const RelativeParameters& p, double SIGPOST)
{
    constexpr double SIGMA0 = Statistics::SIGMA0;
    // Perfectly correlated heights give q = 0 up to rounding, which may
    // leave it a hair below zero.
    const double root = std::sqrt(std::max(q, 0.0));
    PairFigures f;
    f.sig_prio = SIGMA0 * root;
    f.konf_prio = root * p.KKONPRI * SIGMA0;
    f.sens_prio = root * p.DSENPRI * SIGMA0;
    f.sig_post = SIGPOST * root;
    f.konf_post = root * p.KKONPOS * SIGPOST;
    f.sens_post = root * p.DSENPOS * SIGPOST;
    return f;
}

RelativeAccuracy relative_accuracy(const RunState& rs, const PointTable& pts, const Solution& sol,
                                   std::vector<PointPair> pairs)
{
    RelativeAccuracy acc;
    acc.params = relative_parameters(rs.net.card.ALPHA, rs.net.card.BETA, rs.st.NRED);
    acc.pairs.reserve(pairs.size());
    const int NHUNB = rs.net.unk.heights;
    // The mixed cofactors Q(a, b) of all pairs at once (the solver shares
    // their work); the diagonal ones are single elements.
    std::vector<std::pair<int, int>> ab;
    std::vector<std::size_t> of;
    for (PointPair& pair : pairs) {
        PairAccuracy& p = acc.pairs.emplace_back();
        const int a = pts.index.find_last(pair.from);
        const int b = pts.index.find_last(pair.to);
        p.pair = std::move(pair);
        p.from_known = a != 0;
        p.to_known = b != 0;
        if (!p.known()) continue;
        p.q = diagonal(sol, b, NHUNB) + diagonal(sol, a, NHUNB);
        if (a <= NHUNB && b <= NHUNB) {
            ab.emplace_back(a, b);
            of.push_back(acc.pairs.size() - 1);
        }
    }
    std::vector<double> mixed;
    sol.elements(ab, mixed);
    for (std::size_t k = 0; k < ab.size(); ++k) acc.pairs[of[k]].q -= 2.0 * mixed[k];
    for (PairAccuracy& p : acc.pairs)
        if (p.known()) p.figures = pair_figures(p.q, acc.params, rs.st.SIGPOST);
    return acc;
}

}  // namespace kamir
