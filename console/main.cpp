// The console program: runs the engine with prompts, or on named files.
#include <cstdio>
#include <cstring>
#include <string>

#include "kamir/kamir.h"
#include "loops.h"

namespace {

void help()
{
    std::puts(
        "kamir - Hoehennetzausgleichung mit GPS-Integration\n"
        "\n"
        "Aufruf:\n"
        "  kamir                              fragt nach den Dateinamen (Konsolenmodus)\n"
        "  kamir STEUERDATEI PROTOKOLL [KOORDINATENDATEI]\n"
        "                                     rechnet ohne jede Rueckfrage\n"
        "  kamir --loops STEUERDATEI [--k MM] Schleifenwidersprueche der Nivellements\n"
        "  kamir --help                       diese Hilfe\n"
        "\n"
        "Gelesen werden die Steuerdatei (Punkte, Nivellements, GPS-Sessionen),\n"
        "bei GPS-Integration die Datei der Lagekoordinaten und die in den\n"
        "Sessionen genannten Kovarianzmatrix-Dateien.\n"
        "Geschrieben werden das Protokoll PROTOKOLL (Codepage 437, Seiten mit\n"
        "Seitenvorschub), die Ergebnisdatei PROTOKOLL.HTB und bei Datumspunkten\n"
        "die Exportdateien PROTOKOLL.K1D und PROTOKOLL.KOV.\n"
        "\n"
        "Rueckgabewert: 0 nach vollstaendiger Berechnung, sonst der Grund des\n"
        "Abbruchs (1 Vorlauf gescheitert, 2 zu wenig Speicher, 3 Programmabbruch,\n"
        "4 Eingabefehler, 5 Punkte nicht bestimmt, 6 Dateifehler, 7 interner Fehler).");
}

int finish()
{
    const int status = KAMIR_STATUS();
    if (status != KAMIR_FINISHED) {
        const char* msg = KAMIR_MESSAGE();
        std::fprintf(stderr, "kamir: Berechnung abgebrochen%s%s\n", *msg ? ": " : "", msg);
        return status > 0 ? status : 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        help();
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--loops") == 0) return loop_check_main(argc, argv);
    if (argc == 1) {
        std::string text(806, ' ');
        KAMIR(text.c_str(), 806);
        return finish();
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "kamir: zwei oder drei Dateinamen erwartet (kamir --help)\n");
        return 64;
    }
    std::string text;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name.empty() || name.find(',') != std::string::npos || name[0] == ' ' || name.size() > 256) {
            std::fprintf(stderr,
                         "kamir: Dateiname \"%s\" ist nicht verwendbar (leer, mit Komma, mit Blank "
                         "am Anfang oder laenger als 256 Zeichen)\n",
                         argv[i]);
            return 64;
        }
        text += name + ",";
    }
    if (argc == 3) text += ",";
    if (text.size() > 805) {
        std::fprintf(stderr, "kamir: die Dateinamen sind zusammen zu lang (hoechstens 805 Zeichen)\n");
        return 64;
    }
    text.resize(806, ' ');
    KAMIR(text.c_str(), 806);
    return finish();
}
