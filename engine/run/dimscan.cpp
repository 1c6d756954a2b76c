/*
 * Pre-scans the control file so the work arrays can be sized, and shows the resulting capacities
 * on the console. scan reads four header lines and three parameter lines, then walks every record,
 * so each count is backed by lines the file really holds. DIMSCN rewinds first and turns the
 * scan's exceptions into a status and a German reason. The GPS sessions' file-name lines are kept
 * so that note_covariance_files can turn them into paths, against which the output names are
 * checked later. The file is left after the last line read.
 */
#include "run/dimscan.h"

#include "io/fields.h"
#include "io/records.h"
#include "gps/stochastic.h"

namespace kamir {

using namespace io;

namespace {

// A point, levelling or GPS-point record found empty by the scan.
struct BlankRecord {
    std::string file;
    long line;
    std::string what;
};

// Reads one record line; an empty one is refused, so that the counts, and
// with them the work arrays, cannot exceed what the file holds.
void read_record(TextFile& f, const char* what)
{
    const std::string line = read_line(f, what);
    // A line holding only blanks, tabs or other whitespace counts as empty.
    if (line.find_first_not_of(" \t\r\f\v") == std::string::npos) throw BlankRecord{f.path(), f.line_number(), what};
}

// Runs the scan's reads; throws InputError on the first failed read.
ScanCounts scan(TextFile& f, std::vector<std::string>& covariance_fields)
{
    ScanCounts c;
    // The header lines are only skipped, not interpreted.
    for (int i = 0; i < 4; ++i) read_line(f, "Kopfzeilen und Berechnungsfall");
    int points = 0, levelling = 0, sessions = 0;
    ListRead(f, "Zeile der Punktparameter").integer(points, "IHOEH");
    ListRead(f, "Zeile der Nivellementparameter").integer(levelling, "INIV");
    ListRead(f, "Zeile der GPS-Parameter").integer(sessions, "ISESS");
    c.points = points;
    c.levelling = levelling;
    c.sessions = sessions;
    // The check follows the third parameter line, so the reported line number is that of the GPS
    // line, even when the point count was the negative one.
    if (points < 0 || levelling < 0 || sessions < 0)
        throw InputError(InputError::Kind::NotANumber, f.path(), f.line_number(), "Anzahl (negativ)", "");
    for (std::int64_t k = 0; k < c.points; ++k) read_record(f, "Punktliste");
    for (std::int64_t k = 0; k < c.levelling; ++k) read_record(f, "Nivellementliste");
    for (std::int64_t s = 0; s < c.sessions; ++s) {
        int size = 0;
        ListRead(f, "Kopfzeile einer GPS-Session").integer(size, "IANZ");
        // Each session is a header with its size, a file-name line and that many GPS point
        // records; a size of 3 reads five lines in all.
        if (size > c.largest_session) c.largest_session = size;
        c.session_sizes.push_back(size);
        // Stored before the session's records are read, so it stays in the result when a later
        // read fails.
        covariance_fields.push_back(read_line(f, "Dateinamen-Zeile einer GPS-Session"));
        for (int k = 0; k < size; ++k) read_record(f, "GPS-Punkte einer Session");
    }
    return c;
}

std::string scan_failure(const std::string& file, long line, const std::string& field, const std::string& why)
{
    return "Vorlauf der Steuerdatei " + file + " gescheitert in Zeile " + std::to_string(line) + " (" + field +
           "): " + why;
}

}  // namespace

ScanResult DIMSCN(TextFile& control)
{
    ScanResult r;
    // A file that cannot be rewound gives status 1 without reading anything.
    if (!control.rewind()) {
        r.status = 1;
        r.reason = "Die Steuerdatei " + control.path() + " kann nicht gelesen werden";
        return r;
    }
    try {
        r.counts = scan(control, r.covariance_fields);
    } catch (const InputError& e) {
        // Only a premature end of file gives -1; a too-long field, an unreadable field and an
        // empty record all give 1.
        r.status = e.kind == InputError::Kind::EndOfFile ? -1 : 1;
        r.reason = scan_failure(e.file, e.line, e.field,
                                e.kind == InputError::Kind::EndOfFile ? "die Datei endet vorzeitig"
                                : e.kind == InputError::Kind::TooLong ? e.found + " Zeichen, zu lang"
                                                                      : "\"" + e.found + "\" ist nicht lesbar");
    } catch (const BlankRecord& b) {
        r.status = 1;
        r.reason = scan_failure(b.file, b.line, b.what, "leere Zeile, jeder Eintrag braucht eine eigene Zeile");
    }
    return r;
}

void note_covariance_files(RunState& rs, const ScanResult& scan)
{
    rs.covariance_paths.clear();
    for (const std::string& field : scan.covariance_fields) {
        // A line for which covariance_path yields an empty path is not recorded.
        const std::string path = covariance_path(rs.control_name, field);
        if (!path.empty()) rs.covariance_paths.push_back(path);
    }
}

void MAXDIM(Console& con, const Capacities& cap)
{
    // Each capacity is right-aligned in three columns after a 14-blank indent, framed by lines of
    // 43 equals signs.
    const std::string b14(14, ' ');
    con.say(Rec(blanks(22)) << " AKTUELLE MAXIMAL-DIMENSIONEN");
    con.say(Rec(b14) << " " << repeat('=', 43));
    con.say(Rec(b14) << " MAX. NEU- UND STOCH. ANSCHLUSSPUNKTE  = " << I(3, cap.N));
    con.say(Rec(b14) << " MAX. LAGEKOORDINATEN FUER INTEGRATION   ");
    con.say(Rec(b14) << " DIE VON BETREFF. DATEI GELESEN WERDEN = " << I(3, cap.NKMAX));
    con.say(Rec(b14) << " MAX. NIVELLIERTE HOEHENUNTERSCHIEDE   = " << I(3, cap.MDH));
    con.say(Rec(b14) << " MAX. GPS-SESSIONS                     = " << I(3, cap.NS));
    con.say(Rec(b14) << " MAX. GPS-HOEHENPUNKTE PRO SESSION     = " << I(3, cap.NB));
    con.say(Rec(b14) << " " << repeat('=', 43));
    con.say(Rec(blanks(24)) << "WEITER MIT  \" ENTER \"");
    std::string ignored;
    con.ask(ignored);  // at the end of the input the run simply goes on
}

}  // namespace kamir
