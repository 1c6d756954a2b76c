/*
 * Forms a session's variance component from its shares of vTPv and redundancy, and writes its
 * report block.
 */
#include "gps/variance.h"

#include <cmath>
#include <string>

#include "core/thresholds.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

}  // namespace

VarianceComponent variance_component(double OMSES, double REDSES, double s0, bool planning)
{
    VarianceComponent v;
    v.OMSES = OMSES;
    v.REDSES = REDSES;
    // OMSES 0.0008 and REDSES 2 give s = sqrt(0.0004) = 0.02. fabs keeps the root defined if
    // rounding leaves a share negative, and a redundancy at or below the threshold gives s0.
    v.s = std::fabs(REDSES) > kNoSessionRedundancy ? std::sqrt(std::fabs(OMSES / REDSES)) : s0;
    v.F = v.s / s0;
    // Planning overrides s and F, but the shares stay stored for the report.
    if (planning) {
        v.s = s0;
        v.F = 1.0;
    }
    return v;
}

void write_variance_component(Report& rep, int s, const VarianceComponent& v)
{
    const std::string rule = " " + repeat('=', 50);
    ZEILEN(rep, 11);
    rep.empty();
    rep.put(rule);
    rep.put(Rec(" VARIANZKOMPONENTEN - SCHAETZUNG ZUR SESSION : ") << I(3, s));
    rep.put(" " + repeat('-', 50));
    rep.put(Rec(" OMEGA-ANTEIL                        = ") << F(12, 10, v.OMSES));
    rep.put(Rec(" REDUNDANZANTEIL                     = ") << F(12, 8, v.REDSES));
    rep.put(Rec(" SIGMA - SESSION                     = ") << F(12, 6, v.s));
    rep.put(Rec(" MITTL. GEN. URSPRGL. BEOB. (A-POST.)= ") << F(12, 6, v.SIGSES_post));
    rep.put(Rec(" MITTL. GEN. AUSGEGL. BEOB. (A-POST) = ") << F(12, 6, v.mean_adjusted));
    rep.put(Rec(" GENAUIGKEITS-FAKTOR                 = ") << F(12, 3, v.F));
    rep.put(rule);
}

}  // namespace kamir
