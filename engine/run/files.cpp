/*
 * Opens the run's control, report, results and coordinate files, asking for names in console mode
 * and keeping outputs off the inputs. DATEIN opens the control file and settles the report name.
 * open_outputs follows the scan, so the covariance paths are known; it checks every output name of
 * the run, creates the report and, if asked for, the results file, and records both in written.
 * KOODAT opens the coordinate file, counts its lines and rewinds it. Failures stop the run through
 * RunStop with a status.
 */
#include "run/files.h"

#include "run/argtext.h"
#include "run/platform.h"
#include "run/stop.h"

namespace kamir {

namespace {

std::string ask_name(Channels& ch)
{
    std::string line;
    // Running out of keyboard input stops the run instead of asking forever.
    if (!ch.con.ask(line))
        throw RunStop(KAMIR_STOPPED, "Keine Eingabe mehr von der Tastatur");
    // Cut to the 256-character name length, like the argument fields.
    if (line.size() > static_cast<std::size_t>(kNameLength)) line.resize(static_cast<std::size_t>(kNameLength));
    return line;
}

const std::string kIndent(10, ' ');

// A missing, unreadable or empty coordinate file ends the run with its own
// message, in the report and on the screen.
[[noreturn]] void coordinates_unusable(Channels& ch, const std::string& name, const std::string& why)
{
    // An empty name is written as "(ohne Namen)".
    const std::string reason = "Die Koordinatendatei " + (name.empty() ? std::string("(ohne Namen)") : name) + " " + why;
    // The reason goes into the report first; file_error then prints it and stops.
    ch.report.put(" " + reason);
    file_error(ch.con, reason);
}

}  // namespace

bool overwrites_input(const std::string& output, const RunState& rs)
{
    // The stored fields are compared without trailing blanks; same_file decides whether two names
    // denote one file.
    if (platform::same_file(output, trim_name(rs.control_name)) ||
        platform::same_file(output, trim_name(rs.coord_name)))
        return true;
    for (const std::string& path : rs.covariance_paths)
        if (platform::same_file(output, path)) return true;
    return false;
}

void file_error(Console& con, const std::string& reason)
{
    con.say(" " + reason);
    throw RunStop(KAMIR_FILE_ERROR, reason);
}

// The length test comes first, so a 300-character name is refused without any file comparison.
void protect_inputs(Console& con, const RunState& rs, const std::string& output)
{
    // A longer name would be cut and could land on another file.
    if (output.size() > static_cast<std::size_t>(kNameLength))
        file_error(con, "Der Name der Ausgabe-Datei " + output + " ist " + std::to_string(output.size()) +
                            " Zeichen lang (hoechstens " + std::to_string(kNameLength) + ")");
    // The engine never writes to its input files.
    if (overwrites_input(output, rs))
        file_error(con, "Die Ausgabe-Datei " + output + " ist zugleich eine Eingabe-Datei");
}

std::string results_file_name(const std::string& report_field)
{
    // A report field "NETZ  " gives "NETZ.HTB".
    std::string name = trim_name(report_field) + ".HTB";
    if (name.size() > static_cast<std::size_t>(kNameLength)) name.resize(static_cast<std::size_t>(kNameLength));
    return name;
}

void DATEIN(Channels& ch, RunState& rs)
{
    if (rs.IKONS == 1) {
        bool ask = trim_name(rs.control_name).empty();
        for (;;) {
            if (ask) {
                ch.con.say(kIndent + "WIE LAUTET IHRE EINGABE-DATEI ? ");
                ch.con.say("");
                rs.control_name = ask_name(ch);
                ch.con.say(" " + rs.control_name);
            }
            // The loop ends only when the file exists; otherwise it asks again until ask_name
            // stops the run at the end of input.
            if (platform::file_exists(trim_name(rs.control_name))) break;
            ch.con.say(kIndent + "EINGABE-DATEI EXISTIERT NICHT ! ");
            ask = true;
        }
        ch.control.open(trim_name(rs.control_name));

        ask = trim_name(rs.report_name).empty();
        for (;;) {
            if (ask) {
                ch.con.say(kIndent + "WIE LAUTET IHRE AUSGABE-DATEI ? ");
                ch.con.say("");
                rs.report_name = ask_name(ch);
            }
            // After the first pass a name is always asked for; the loop repeats only when an
            // existing file is not to be overwritten.
            ask = true;
            if (!platform::file_exists(trim_name(rs.report_name))) break;
            ch.con.say(kIndent + "AUSGABE-DATEI EXISTIERT BEREITS ");
            ch.con.say(kIndent + "   Ueberschreiben ?  (J,N)     ");
            ch.con.say("");
            std::string answer = ask_name(ch);
            // An empty answer counts as a blank, so only 'n' or 'N' asks for a new name, and any
            // other answer overwrites.
            const char c = answer.empty() ? ' ' : answer[0];
            if (c != 'n' && c != 'N') break;
        }
    } else {
        // Library mode opens the given name without asking.
        ch.control.open(trim_name(rs.control_name));
    }
}

void open_outputs(Channels& ch, RunState& rs)
{
    const std::string report = trim_name(rs.report_name);
    if (report.empty()) file_error(ch.con, "Kein Name fuer die Ausgabe-Datei angegeben");
    // All six output names are checked before any file is created, so a clash leaves no new file
    // behind.
    for (const std::string& output :
         {report, report + ".HTB", report + ".K1D", report + ".KOV", report + ".svg", report + ".geojson"})
        protect_inputs(ch.con, rs, output);
    if (!ch.report.open(report)) file_error(ch.con, "Die Ausgabe-Datei " + report + " kann nicht angelegt werden");
    ch.written.push_back(report);
    // The results file is made only when IHTB is 1.
    if (rs.IHTB != 1) return;
    rs.results_name = results_file_name(rs.report_name);
    if (!ch.results.open(rs.results_name))
        file_error(ch.con, "Die Ergebnis-Datei " + rs.results_name + " kann nicht angelegt werden");
    ch.written.push_back(rs.results_name);
}

long KOODAT(Channels& ch, RunState& rs)
{
    if (rs.IKONS == 1) {
        bool ask = trim_name(rs.coord_name).empty();
        for (;;) {
            if (ask) {
                ch.con.say("");
                ch.con.say(kIndent + "WIE LAUTET DIE DATEI MIT DEN LAGEKOORDINATEN ?");
                ch.con.say("");
                rs.coord_name = ask_name(ch);
            }
            if (platform::file_exists(trim_name(rs.coord_name))) break;
            ch.con.say(kIndent + "DIE DATEI MIT DEN LAGEKOORDINATEN EXISTIERT NICHT ");
            ask = true;
        }
    }
    const std::string name = trim_name(rs.coord_name);
    if (!ch.coords.open(name)) coordinates_unusable(ch, name, "kann nicht gelesen werden");
    long count = 0;
    std::string line;
    while (ch.coords.next(line)) ++count;
    if (count == 0) coordinates_unusable(ch, name, "ist leer");
    // Rewound so the later reader starts at the first line.
    ch.coords.rewind();
    return count;
}

}  // namespace kamir
