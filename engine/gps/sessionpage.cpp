/*
 * Writes the start of a GPS session's report page. KOPFZ begins the page, the banner follows only
 * for session 1, and then comes the session number between two rules. session_progress echoes the
 * same number to the console.
 */
#include "gps/sessionpage.h"

#include <string>

#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

void put10(Report& rep, std::string_view text) { rep.put(Rec(blanks(10)) << text); }

}  // namespace

void gps_banner(Report& rep)
{
    const std::string rule = " " + repeat('=', 35) + " ";
    put10(rep, rule);
    put10(rep, " RELATIVE   G P S  - S E S S I O N S ");
    put10(rep, rule);
    rep.empty();
    rep.empty();
}

void session_page(Report& rep, int s)
{
    KOPFZ(rep);
    if (s == 1) gps_banner(rep);
    put10(rep, repeat('-', 17));
    rep.put(Rec(blanks(10)) << "SESSION - NR.:" << I(3, s));
    put10(rep, repeat('-', 17));
    // For session 1 the five banner records are counted here: 5 + 3 = 8.
    count_lines(rep, s == 1 ? 8 : 3);
}

void session_progress(Channels& ch, int s)
{
    ch.progress("        -----------------");
    ch.progress("    ... SESSION - NR.:" + fmt_i(3, s));
    ch.progress("        -----------------");
}

}  // namespace kamir
