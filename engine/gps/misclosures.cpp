/*
 * Prints the table of preliminary misclosures of one GPS session: misclosure_heading writes the
 * title, column labels and rules once, then misclosure_row writes the fixed-width fields of each
 * MisclosureRow.
 */
#include "gps/misclosures.h"

#include "io/fields.h"

namespace kamir {

using namespace io;

void misclosure_heading(Report& rep)
{
    const std::string rule = " " + repeat('-', 74);
    ZEILEN(rep, 7);
    rep.empty();
    rep.empty();
    rep.put("                  V O R L A E U F I G E    A B R I S S E");
    rep.put(rule);
    rep.put(Rec(" ") << "REF.- PUNKT" << X(2) << "GPS - PUNKT" << "  DH-GPS (m)  Sigma-DH"
                     << "   DH-TERR.(m)   WIDERSPRUCH");
    rep.put(rule);
}

void misclosure_row(Report& rep, const MisclosureRow& r)
{
    rep.put(Rec(" ") << A(11, r.ref) << X(2) << A(11, r.point) << X(1) << F(10, 4, r.dh_gps) << X(2)
                     << F(9, 6, r.sigma) << X(3) << F(10, 4, r.dh_0) << X(4) << F(9, 4, r.w));
    ZEILEN(rep, 1);
}

}  // namespace kamir
