/*
 * Builds the integration-parameter section. parameter_tests first checks that the run has sessions
 * and an approach from the table. It then reads each parameter's value and cofactor from the
 * solution at the positions after the NHUNB heights. parameter() forms the standard deviation and
 * both test quantities for each one.
 */
#include "adjust/paramtests.h"

#include <cmath>
#include <string_view>

#include "core/thresholds.h"

namespace kamir {

namespace {

ParameterTest parameter(const Statistics& st, const Solution& sol, char letter, int j)
{
    constexpr double SIGMA0 = Statistics::SIGMA0;
    const double s0post = st.SIGPOST;
    ParameterTest p;
    p.letter = letter;
    p.x = sol.x(j);
    const double rq = std::sqrt(sol.Q(j, j));
    p.s = SIGMA0 * rq;
    // This is |x|/s; for example x 0.002 with s 0.001 gives 2.
    p.PAPRIO = std::fabs(p.x) / (SIGMA0 * rq);
    p.PAPOST = s0post > kNoSigmaPost ? std::fabs(p.x) / (s0post * rq) : 0.0;
    return p;
}

}  // namespace

ParameterTests parameter_tests(const RunState& rs, const Statistics& st, const Solution& sol)
{
    ParameterTests t;
    t.KPAPRIO = st.tests.KPAPRIO;
    t.KPAPOST = st.tests.KPAPOST;
    t.planning = rs.net.card.IFALL != 2;
    t.present = rs.net.card.ISESS > 0 && rs.net.card.IANSATZ > 0;
    if (!t.present) return t;
    t.approach = approach(rs.net.card.IANSATZ);
    if (!t.approach) return t;
    const std::string_view letters = t.approach->letters;
    const int NHUNB = rs.net.unk.heights;
    const int npar = t.approach->params();
    // Printed order: M (the last unknown) first, then the letters.
    if (t.approach->with_scale) t.params.push_back(parameter(st, sol, 'M', NHUNB + npar));
    for (int k = 1; k <= npar; ++k) {
        const char letter = letters[static_cast<std::size_t>(k - 1)];
        if (letter != 'M') t.params.push_back(parameter(st, sol, letter, NHUNB + k));
    }
    return t;
}

}  // namespace kamir
