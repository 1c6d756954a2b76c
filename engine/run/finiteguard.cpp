/*
 * Checks a solution for values that are not finite, stopping the run at the first bad one. Heights
 * come first, then the integration parameters of the chosen approach, then the weighted sum of
 * squares. stop_non_finite writes the stop message with StopScreen::Always and then ends the run
 * with a German reason naming the culprit.
 */
#include "run/finiteguard.h"

#include <cmath>
#include <string>

#include "adjust/solution.h"
#include "core/approach.h"
#include "core/stop.h"
#include "input/stopmessage.h"

namespace kamir {

namespace {

[[noreturn]] void stop_non_finite(Channels& ch, const std::string& what, const std::string& reason)
{
    write_stop_message(ch,
                       {" " + what + ": LOESUNG NICHT ENDLICH ODER KOFAKTOR NICHT POSITIV (EXTREME GEWICHTE ?)",
                        " >> PROGRAMM-ABBRUCH <<"},
                       StopScreen::Always);
    stop_run(reason + ": Loesung nicht endlich oder Kofaktor nicht positiv, die Gewichte sind numerisch unbrauchbar");
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

void check_finite_solution(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol)
{
    // Unknowns 1 to heights are the point heights, so unknown i is named after point i.
    for (int i = 1; i <= rs.net.unk.heights; ++i) {
        if (finite(sol.x(i)) && finite(sol.Q(i, i))) continue;
        const std::string& name = pts.NAMEH[static_cast<std::size_t>(i)];
        stop_non_finite(ch, "PUNKT " + name, "Punkt \"" + name + "\"");
    }
    const Approach* a = approach(rs.net.card.IANSATZ);
    // Without an approach nothing here is checked; otherwise the loop stops at the smaller of the
    // parameter count and the approach's letter count.
    for (int k = 1; a && k <= rs.net.unk.params && k <= static_cast<int>(a->letters.size()); ++k) {
        const int j = rs.net.unk.heights + k;
        const double q = sol.Q(j, j);
        // The parameter's test quantity |x| / (s0 * sqrt(q)) must exist.
        if (q > 0.0 && finite(std::fabs(sol.x(j)) / (Statistics::SIGMA0 * std::sqrt(q)))) continue;
        const std::string letter(1, a->letters[static_cast<std::size_t>(k - 1)]);
        stop_non_finite(ch, "INTEGRATIONSPARAMETER " + letter, "Integrationsparameter " + letter);
    }
    if (!finite(rs.st.LTPL))
        stop_non_finite(ch, "QUADRATSUMME DER BEOBACHTUNGEN", "Gewichtete Quadratsumme der Beobachtungen");
}

}  // namespace kamir
