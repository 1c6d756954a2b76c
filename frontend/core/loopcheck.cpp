/*
 * Runs the library's loop check on a control file and packs either the listing or the reason for a
 * refusal into one outcome for display.
 */
#include "loopcheck.h"

#include "fieldbook/controllines.h"
#include "fieldbook/loops.h"

#include <algorithm>

LoopCheckOutcome checkControlLoops(const std::string& control, double kMillimetres)
{
    namespace fb = kamir::fieldbook;
    if (control.empty())
        return {false, false, "Bitte geben Sie eine Eingabedatei vor!"};
    const fb::ControlLines lines = fb::read_control_lines(control);
    if (!lines.error.empty())
        return {false, false, "Die Eingabedatei ist nicht lesbar: " + lines.error};
    // The user gives k in millimetres and the library takes metres, so 5 becomes 0.005.
    const double k = kMillimetres / 1000.0;
    const fb::LoopCheck check = fb::check_loops(lines.lines, k);
    const bool within = std::all_of(check.loops.begin(), check.loops.end(), [](const fb::Loop& l) { return l.passed; });
    return {true, within, fb::control_loop_listing(lines, check, k)};
}
