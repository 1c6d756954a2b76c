// The console program: runs the engine with prompts, or on named files,
// and says in a few lines what the run came to.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kamir/kamir.h"
#include "kamir/version.h"
#include "loops.h"

namespace {

// Exit code of a call the program cannot make sense of (sysexits' EX_USAGE).
constexpr int kWrongCall = 64;

void help()
{
    std::puts(
        "kamir " KAMIR_VERSION " - Hoehennetzausgleichung mit GPS-Integration\n"
        "\n"
        "Aufruf:\n"
        "  kamir [--quiet] [--crs SYSTEM]     fragt nach den Dateinamen (Konsolenmodus)\n"
        "  kamir [--quiet] [--crs SYSTEM] STEUERDATEI PROTOKOLL [KOORDINATENDATEI]\n"
        "                                     rechnet ohne jede Rueckfrage\n"
        "  kamir --loops STEUERDATEI [--k MM] Schleifenwidersprueche der Nivellements\n"
        "  kamir --help                       diese Hilfe\n"
        "  kamir --version                    die Versionsnummer\n"
        "\n"
        "Optionen:\n"
        "  -q, --quiet    keine Zusammenfassung nach der Berechnung (Warnungen\n"
        "                 stehen dann auf der Fehlerausgabe)\n"
        "  --crs SYSTEM   Koordinatensystem der Koordinatendatei, wie PROJ es kennt\n"
        "                 (z. B. EPSG:31467 fuer Gauss-Krueger Streifen 3): die\n"
        "                 GeoJSON-Datei enthaelt dann WGS-84-Laenge/-Breite\n"
        "  -h, --help     diese Hilfe\n"
        "  -V, --version  die Versionsnummer\n"
        "\n"
        "Gelesen werden die Steuerdatei (Punkte, Nivellements, GPS-Sessionen,\n"
        "Punktpaare), die Datei der Lagekoordinaten (bei GPS-Integration, sonst nur\n"
        "fuer das Netzbild) und die in den Sessionen genannten Kovarianzmatrix-\n"
        "Dateien (im Ordner der Steuerdatei).\n"
        "\n"
        "Geschrieben werden:\n"
        "  PROTOKOLL           das Protokoll (Codepage 437, Seiten mit Seitenvorschub)\n"
        "  PROTOKOLL.HTB       die Ergebnisdatei (Abschnitte /NAME, feste Spalten)\n"
        "  PROTOKOLL.K1D/.KOV  Hoehen und Kofaktormatrix fuer die Deformationsanalyse\n"
        "                      (nur mit Punkten des Typs 1, also in jedem freien Netz)\n"
        "  PROTOKOLL.svg       das Netzbild (nur mit Lagekoordinaten)\n"
        "  PROTOKOLL.geojson   Punkte und Nivellementlinien fuer ein GIS (ebenso)\n"
        "                      (ohne --crs in den Metern der Koordinatendatei)\n"
        "Nach einer vollstaendigen Berechnung steht auf der Standardausgabe eine\n"
        "Zusammenfassung (Sigma a posteriori, Globaltest, verworfene Beobachtungen,\n"
        "geschriebene Dateien); der Grund eines Abbruchs steht auf der Fehlerausgabe.\n"
        "\n"
        "Rueckgabewert:\n"
        "   0  Berechnung vollstaendig\n"
        "   1  Steuerdatei fehlt, ist zu kurz oder nicht lesbar\n"
        "   2  zu wenig Speicher\n"
        "   3  Programmabbruch (Grund im Protokoll, mit Datei und Zeile)\n"
        "   4  Eingabefehler: ein Satz passt nicht zu seinem Format\n"
        "   5  Punkte oder Integrationsparameter nicht bestimmt\n"
        "   6  Dateifehler: Datei nicht lesbar oder schreibbar, Ausgabe auf Eingabe\n"
        "   7  interner Fehler\n"
        "  64  falscher Aufruf (unbekannte Option, falsche Zahl von Dateinamen)\n"
        "\n"
        "Ausfuehrlich: docs/manual.md");
}

// After the run: the summary of a finished one on standard output, the
// reason of a stop on standard error. In console mode the engine has shown
// a stop on the screen itself.
int finish(bool quiet, bool console_mode)
{
    // The status and summary are read from the engine after KAMIR has returned, so finish must
    // only be called after a run.
    const int status = KAMIR_STATUS();
    if (status == KAMIR_FINISHED) {
        if (!quiet) {
            std::puts(KAMIR_SUMMARY());
            return 0;
        }
        // Quiet: only the run's warnings, on standard error.
        const std::string summary = KAMIR_SUMMARY();
        // Walks the summary line by line: on the last line find gives npos, min clamps it to the
        // size, and at then moves past the end, which stops the loop.
        for (std::size_t at = 0; at < summary.size();) {
            const std::size_t end = std::min(summary.find('\n', at), summary.size());
            // compare reads at most the rest of the summary, so a line shorter than eight
            // characters never matches; only lines starting with "Warnung:" reach standard error.
            if (summary.compare(at, 8, "Warnung:") == 0)
                std::fprintf(stderr, "kamir: %s\n", summary.substr(at, end - at).c_str());
            at = end + 1;
        }
        return 0;
    }
    if (!console_mode) {
        const char* msg = KAMIR_MESSAGE();
        // An empty engine message prints the bare stop text with no colon after it.
        std::fprintf(stderr, "kamir: Berechnung abgebrochen%s%s\n", *msg ? ": " : "", msg);
    }
    // A stop with a status of zero or below still exits with 1, so a run that did not finish never
    // exits with 0.
    return status > 0 ? status : 1;
}

int wrong_call(const std::string& why)
{
    std::fprintf(stderr, "kamir: %s (kamir --help)\n", why.c_str());
    return kWrongCall;
}

}  // namespace

int main(int argc, char** argv)
{
    // --loops is recognised only as the first argument and skips all other option handling, --help
    // included.
    if (argc >= 2 && std::strcmp(argv[1], "--loops") == 0) return loop_check_main(argc, argv);
    bool quiet = false;
    std::string crs;  // coordinate system of the coordinate file, empty for none
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help();
            return 0;
        }
        if (arg == "--version" || arg == "-V") {
            std::puts("kamir " KAMIR_VERSION);
            return 0;
        }
        if (arg == "--quiet" || arg == "-q")
            quiet = true;
        else if (arg == "--crs" || arg.starts_with("--crs=")) {
            // Accepts both "--crs X" and "--crs=X"; the separate form takes the next argument and
            // fails when there is none.
            if (arg == "--crs" && ++i == argc) return wrong_call("--crs ohne Koordinatensystem");
            crs = arg == "--crs" ? argv[i] : arg.substr(6);
            // A system made only of blanks counts as missing.
            if (crs.find_first_not_of(' ') == std::string::npos) return wrong_call("--crs ohne Koordinatensystem");
        }
        else if (arg.size() > 1 && arg[0] == '-')
            return wrong_call("unbekannte Option " + arg);
        else
            names.push_back(arg);
    }
    // The coordinate system goes after the (empty) fourth field.
    const std::string crs_fields = crs.empty() ? std::string() : "," + crs + ",";
    if (names.empty()) {
        // Console mode: the first field holds a blank and the next three stay empty, so EPSG:31467
        // gives " ,,,,EPSG:31467," with the system in the fifth field, as in the named-file form.
        std::string text = crs.empty() ? std::string() : " ,,," + crs_fields;
        // Keeping the text at 805 characters or fewer leaves at least one blank after it once it
        // is padded to 806.
        if (text.size() > 805) return wrong_call("das Koordinatensystem ist zu lang (hoechstens 800 Zeichen)");
        text.resize(806, ' ');
        // The engine gets a fixed, blank-padded record of 806 characters together with its length.
        KAMIR(text.c_str(), 806);
        return finish(quiet, true);
    }
    if (names.size() < 2 || names.size() > 3) return wrong_call("zwei oder drei Dateinamen erwartet");
    std::string text;
    for (const std::string& name : names) {
        // A comma would split the name into two fields of the record, and the 256-character limit
        // applies to each name.
        if (name.empty() || name.find(',') != std::string::npos || name[0] == ' ' || name.size() > 256)
            return wrong_call("Dateiname \"" + name +
                              "\" ist nicht verwendbar (leer, mit Komma, mit Blank am Anfang oder laenger als "
                              "256 Zeichen)");
        text += name + ",";
    }
    // With two names the coordinate-file field stays empty, so "ctl,prot," becomes "ctl,prot,,"
    // and a system still lands in the fifth field.
    if (names.size() == 2) text += ",";
    text += crs_fields;
    // Checked after the system is appended, because the names and the system share the one
    // 806-character record.
    if (text.size() > 805)
        return wrong_call(crs.empty() ? "die Dateinamen sind zusammen zu lang (hoechstens 805 Zeichen)"
                                      : "die Dateinamen und das Koordinatensystem sind zusammen zu lang "
                                        "(hoechstens 805 Zeichen)");
    text.resize(806, ' ');
    KAMIR(text.c_str(), 806);
    // Not console mode, so finish prints the reason of a stop on standard error itself.
    return finish(quiet, false);
}
