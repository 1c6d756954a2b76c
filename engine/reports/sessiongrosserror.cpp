/*
 * Formats a GrossErrorBlock as four fixed-width report lines. Each factor sits next to its value
 * multiplied by SP, and the lines are indented by 25 blanks, or 54 for the last one.
 */
#include "reports/sessiongrosserror.h"

#include "io/fields.h"

namespace kamir {

using namespace io;

void GFBLOK(Report& rep, const GrossErrorBlock& b)
{
    rep.put(Rec(blanks(25)) << "GF            = " << F(6, 3, b.GF) << " (m)" << X(2) << " EP           = "
                            << F(8, 4, b.EP) << " (m)");
    rep.put(Rec(blanks(25)) << "EFX-PRIO      = " << F(6, 1, b.EFX) << " (-)" << X(2) << "(EFX-PRIO)*SP = "
                            << F(8, 3, b.EFXSP) << " (m)");
    rep.put(Rec(blanks(25)) << "EXF-POST      = " << F(6, 1, b.EFXpost) << " (-)" << X(2) << "(EFX-POST)*SP = "
                            << F(8, 3, b.EFXpostSP) << " (m)");
    // SZ is printed as a whole-number percentage in three columns, so a value of 1000 or more no
    // longer fits.
    rep.put(Rec(blanks(54)) << "PARAMETER-SCHLUPF =" << X(1) << I(3, b.SZ) << " (%)");
}

}  // namespace kamir
