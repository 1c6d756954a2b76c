/*
 * Runs the loop check of a control file without adjusting anything: it takes an optional tolerance
 * factor from the command line, reads the levelling lines, checks their loop misclosures against
 * k*sqrt(L), prints the listing and turns the outcome into an exit code.
 */
#include "loops.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fieldbook/controllines.h"
#include "fieldbook/loops.h"

namespace {

constexpr double kDefaultK = 0.004;  // metres per sqrt(km)

int usage()
{
    std::fprintf(stderr,
                 "kamir: Aufruf kamir --loops STEUERDATEI [--k MM]\n"
                 "  listet die unabhaengigen Schleifen der Nivellementlinien mit Widerspruch,\n"
                 "  Laenge und Toleranz k*sqrt(L) (k in mm/sqrt(km), Vorgabe 4), die groessten\n"
                 "  Ueberschreitungen zuerst, und die Linien in keiner Schleife.\n"
                 "  Rueckgabewert: 0 alle Schleifen in der Toleranz, 1 Steuerdatei nicht lesbar,\n"
                 "  4 Datensatz nicht lesbar, 8 eine Schleife ueber der Toleranz.\n");
    return 64;
}

}  // namespace

int loop_check_main(int argc, char** argv)
{
    double k = kDefaultK;
    // The factor is taken only as the third and fourth arguments, as in "kamir --loops FILE --k
    // 3", which gives k = 0.003 m per sqrt(km).
    if (argc == 5 && std::string(argv[3]) == "--k") {
        char* end = nullptr;
        k = std::strtod(argv[4], &end) / 1000.0;
        // Rejects an empty number, trailing text, zero, negatives and NaN (through the !(k > 0.0)
        // form), and any value above 1000 mm.
        if (end == argv[4] || *end != '\0' || !(k > 0.0) || k > 1.0) return usage();
    } else if (argc != 3) {
        return usage();
    }
    const kamir::fieldbook::ControlLines control = kamir::fieldbook::read_control_lines(argv[2]);
    if (!control.error.empty()) {
        std::fprintf(stderr, "kamir: %s\n", control.error.c_str());
        // Exit 1 only when no line was read and the error starts with "Steuerdatei"; every other
        // read error gives 4.
        return control.lines.empty() && control.error.rfind("Steuerdatei", 0) == 0 ? 1 : 4;
    }
    const kamir::fieldbook::LoopCheck check = kamir::fieldbook::check_loops(control.lines, k);
    const std::string text = kamir::fieldbook::control_loop_listing(control, check, k);
    std::fputs(text.c_str(), stdout);
    // The listing is already printed, so a single failed loop only changes the exit code to 8.
    for (const kamir::fieldbook::Loop& l : check.loops)
        if (!l.passed) return 8;
    return 0;
}
