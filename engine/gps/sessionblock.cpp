/*
 * Reads the header line and the file-name line of a GPS session block from the control file, and
 * lists the session's counts. read_session_header must run first. It fixes the session number that
 * read_file_name_line uses in its messages, and it keeps the control path and header line for
 * later messages.
 */
#include "gps/sessionblock.h"

#include "core/thresholds.h"
#include "io/fields.h"
#include "io/records.h"

namespace kamir {

using namespace io;

namespace {

constexpr int kNameField = 256;

// Names the expected record in read errors, e.g. "Kopfzeile der GPS-Session 3".
std::string session_what(std::string_view what, int s)
{
    return std::string(what) + " der GPS-Session " + std::to_string(s);
}

}  // namespace

SessionBlock read_session_header(TextFile& control, int s)
{
    const FixedRecord rec = FixedRecord::read(control, session_what("Kopfzeile", s));
    SessionBlock b;
    b.s = s;
    b.IANZ = rec.integer(1, 4, "IANZ");
    b.ISTOCH = rec.integer(5, 4, "ISTOCH");
    b.SIGSES = rec.real(9, 10, 6, "SIGSES");
    b.FAKLOK = rec.real(19, 10, 6, "FAKLOK");
    // A zero or negative factor becomes 1.0, leaving the total factor equal to GLOBFAK.
    if (b.FAKLOK < kNoLocalFactor) b.FAKLOK = 1.0;
    b.control = control.path();
    b.line = rec.line_number();
    return b;
}

void read_file_name_line(TextFile& control, SessionBlock& b)
{
    const std::string line = read_line(control, session_what("Kovarianzdatei-Zeile", b.s));
    // A longer name would be cut and could name another existing file.
    const std::string name = line.substr(0, line.find_last_not_of(' ') + 1);
    // Only the trimmed length counts; blanks past column 256 are allowed.
    if (name.size() > static_cast<std::size_t>(kNameField))
        throw InputError(InputError::Kind::TooLong, control.path(), control.line_number(),
                         "Name der Kovarianzmatrix-Datei (hoechstens " + std::to_string(kNameField) + " Zeichen)",
                         std::to_string(name.size()));
    // Stores the untrimmed line fitted to the 256-character field.
    b.file = fit(line, kNameField);
}

void list_session_counts(Report& rep, const SessionBlock& b, double GLOBFAK)
{
    const std::string in(10, ' ');
    rep.put(Rec(in) << "ANZAHL DER GPS-HOEHEN - INCL. REFERENZPUNKT : " << I(3, b.IANZ));
    // The reference is one of the IANZ points: IANZ = 5 gives 4 differences.
    rep.put(Rec(in) << "ANZAHL DER BEOBACHTETEN HOEHEN-DIFFERENZEN  : " << I(3, b.IANZ - 1));
    rep.put(Rec(in) << "GLOBALER FAKTOR ZWISCHEN INNERER UND AUSSERER GENAUIGKEIT : " << F(10, 6, GLOBFAK));
    rep.put(Rec(in) << "LOKALER FAKTOR ZWISCHEN INNERER UND AUSSERER GENAUIGKEIT  : " << F(10, 6, b.FAKLOK));
    // Example: GLOBFAK 1.2 and FAKLOK 1.5 give 1.800000.
    rep.put(Rec(in) << "GESAMTFAKTOR ZWISCHEN INNERER UND AUSSERER GENAUIGKEIT    : "
                    << F(10, 6, GLOBFAK * b.FAKLOK));
    count_lines(rep, 5);
}

}  // namespace kamir
