// kamir-import: digital-level recordings in, levelling records out.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "importer.h"

namespace {

using namespace kamir::fieldbook;

// Exit code for a wrong call. main returns it when parsing fails or when the protocol file is also
// an input file.
constexpr int kUsage = 64;

// Prints the German usage text to standard output; main calls it only when --help or -h is the
// sole argument.
void help()
{
    std::puts(
        "kamir-import - Digitalnivellier-Aufzeichnungen in Nivellement-Datensaetze\n"
        "\n"
        "Aufruf:\n"
        "  kamir-import [OPTIONEN] DATEI...\n"
        "\n"
        "Liest Leica GSI-8/GSI-16 und Trimble DiNi M5 (das Format erkennt es am\n"
        "Inhalt), reduziert jede Linie vom Anfangs- zum Endpunkt (Methoden BF,\n"
        "BFFB, BBFF, aBF, aBFFB), prueft sie und schreibt je Linie einen\n"
        "Nivellement-Datensatz der Steuerdatei auf die Standardausgabe: Nummer,\n"
        "Von-Punkt, Nach-Punkt, Hoehenunterschied (m), Laenge der Linie (km) fuer\n"
        "das Genauigkeitsmodell. Eine Linie, die eine Pruefung nicht besteht, wird\n"
        "gestrichen geschrieben (Marke PRUEF); eine Linie mit fehlenden Datensaetzen\n"
        "gar nicht. Das Protokoll der Pruefungen geht auf die Standardfehlerausgabe.\n"
        "\n"
        "Optionen:\n"
        "  --protokoll DATEI      Protokoll in DATEI statt auf die Fehlerausgabe\n"
        "  --stationsdifferenz MM groesste Differenz der beiden Hoehenunterschiede\n"
        "                         einer Aufstellung bei Doppelablesung (Vorgabe 0.5 mm)\n"
        "  --k MM                 Toleranz k*sqrt(L) fuer Hin- und Rueckmessung,\n"
        "                         k in mm/sqrt(km) (Vorgabe 4)\n"
        "  --mittel               Hin- und Rueckmessung als ein Datensatz (Mittel)\n"
        "  --nummer N             Nummer des ersten Datensatzes (Vorgabe 1)\n"
        "  --help                 diese Hilfe\n"
        "\n"
        "Rueckgabewert: 0 alle Pruefungen bestanden, 1 eine Pruefung nicht\n"
        "bestanden, 2 eine Datei nicht lesbar (dann wird nichts geschrieben),\n"
        "64 falscher Aufruf (auch: Protokolldatei zugleich Eingabe-Datei).");
}

// Accepts the whole argument only: strtod must consume at least one character, nothing may follow,
// and the value must lie in [0, 1e6). For example, "0.5" gives true, "0.5mm" stops at 'm' and
// gives false, and "-3" fails the range.
bool number(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0.0 && out < 1e6;
}

// Binary mode passes line endings to split_lines unchanged. Returns false when the file cannot be
// opened or the stream ends bad; an empty file gives true with empty content.
bool read_whole(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    content = s.str();
    return !in.bad();
}

// The parsed call: options for import_recordings, a protocol path (empty means standard error),
// and the input files in the given order.
struct Arguments {
    ImportOptions options;
    std::string protocol_path;
    std::vector<std::string> files;
};

// Empty message: the arguments are fine.
std::string parse(int argc, char** argv, Arguments& a)
{
    // An option with a missing or invalid value falls through to the branch for unknown options,
    // so the whole call is rejected.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        double v = 0.0;
        if (arg == "--protokoll" && has_value) {
            a.protocol_path = argv[++i];
        } else if (arg == "--stationsdifferenz" && has_value && number(argv[i + 1], v)) {
            // The tolerance is given in millimetres and stored in metres: 0.5 becomes 0.0005.
            a.options.reduction.station_tolerance = v / 1000.0;
            ++i;
        } else if (arg == "--k" && has_value && number(argv[i + 1], v)) {
            // k is given in mm per sqrt(km) and stored in metres, like the default 0.004.
            a.options.runs_k = v / 1000.0;
            ++i;
        } else if (arg == "--nummer" && has_value && number(argv[i + 1], v) && v <= 9999) {
            a.options.first_number = static_cast<int>(v);
            ++i;
        } else if (arg == "--mittel") {
            a.options.mean_of_runs = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return "Option " + arg + " unbekannt oder ohne gueltigen Wert";
        } else {
            a.files.push_back(arg);
        }
    }
    return a.files.empty() ? "keine Datei genannt" : "";
}

}  // namespace

int main(int argc, char** argv)
{
    // Help is given only when it is the sole argument.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        help();
        return 0;
    }
    Arguments a;
    if (const std::string why = parse(argc, argv, a); !why.empty()) {
        std::fprintf(stderr, "kamir-import: %s (kamir-import --help)\n", why.c_str());
        return kUsage;
    }
    for (const std::string& f : a.files) {
        std::error_code ec;
        // equivalent compares the files themselves, so two spellings of one path are caught. With
        // the error_code overload, a protocol file that does not exist yet makes it return false
        // instead of throwing.
        if (!a.protocol_path.empty() && std::filesystem::equivalent(a.protocol_path, f, ec)) {
            std::fprintf(stderr, "kamir-import: die Protokolldatei %s ist zugleich eine Eingabe-Datei\n",
                         a.protocol_path.c_str());
            return kUsage;
        }
    }
    // All files are read before the import, so an unreadable file ends the run with 2 before any
    // protocol or record is written.
    std::vector<SourceText> sources;
    for (const std::string& f : a.files) {
        SourceText s{f, ""};
        if (!read_whole(f, s.content)) {
            std::fprintf(stderr, "kamir-import: Datei %s nicht lesbar\n", f.c_str());
            return 2;
        }
        sources.push_back(std::move(s));
    }
    const ImportResult r = import_recordings(sources, a.options);
    const std::string protocol = protocol_with_verdict(r);
    if (a.protocol_path.empty()) {
        std::fputs(protocol.c_str(), stderr);
    } else {
        std::ofstream out(a.protocol_path, std::ios::binary);
        out << protocol;
        // Stream write errors surface at the flush. A failed protocol write returns 2 before any
        // record is printed.
        if (!out.flush()) {
            std::fprintf(stderr, "kamir-import: Protokoll %s nicht schreibbar\n", a.protocol_path.c_str());
            return 2;
        }
    }
    // The records follow the protocol. records is empty when import_recordings stopped early.
    for (const LevellingOutput& rec : r.records) std::printf("%s\n", levelling_record_text(rec).c_str());
    // A failed flush of standard output turns the result into 2; otherwise the protocol decides
    // between 0, 1 and 2.
    return std::fflush(stdout) == 0 ? r.exit_code() : 2;
}
