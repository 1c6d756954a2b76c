#include "core/files.h"

#include <vector>

#include "core/argtext.h"
#include "core/platform.h"
#include "core/stop.h"

namespace kamir {

namespace {

std::string ask_name(Channels& ch)
{
    std::string line;
    if (!ch.con.ask(line))
        throw RunStop(KAMIR_STOPPED, "Keine Eingabe mehr von der Tastatur");
    if (line.size() > static_cast<std::size_t>(kNameLength)) line.resize(static_cast<std::size_t>(kNameLength));
    return line;
}

const std::string kIndent(10, ' ');

// A missing, unreadable or empty coordinate file ends the run with its own
// message, in the report and on the screen.
[[noreturn]] void coordinates_unusable(Channels& ch, const std::string& name, const std::string& why)
{
    const std::string reason = "Die Koordinatendatei " + (name.empty() ? std::string("(ohne Namen)") : name) + " " + why;
    ch.report.put(" " + reason);
    file_error(ch.con, reason);
}

}  // namespace

bool overwrites_input(const std::string& output, const RunState& rs)
{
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

namespace {

void refuse_long_name(Console& con, const std::string& output)
{
    // A longer name would be cut and could land on another file.
    if (output.size() > static_cast<std::size_t>(kNameLength))
        file_error(con, "Der Name der Ausgabe-Datei " + output + " ist " + std::to_string(output.size()) +
                            " Zeichen lang (hoechstens " + std::to_string(kNameLength) + ")");
}

void refuse_input(Console& con, const RunState& rs, const std::string& output)
{
    // The engine never writes to its input files.
    if (overwrites_input(output, rs))
        file_error(con, "Die Ausgabe-Datei " + output + " ist zugleich eine Eingabe-Datei");
}

}  // namespace

std::vector<std::string> report_outputs(const std::string& report)
{
    return {report, report + ".HTB", report + ".K1D", report + ".KOV", report + ".svg", report + ".geojson"};
}

void check_later_outputs(Channels& ch, const RunState& rs)
{
    const std::string report = trim_name(rs.report_name);
    // Library mode always exports when there are datum points; console
    // mode asks first and refuses a long name then in the report.
    if (rs.net.cls.NDAT > 0 && !ch.console_mode)
        for (const char* ext : {".K1D", ".KOV"}) refuse_long_name(ch.con, report + ext);
    if (rs.cap.NKMAX > 0 || rs.picture_NKOO > 0)
        for (const char* ext : {".svg", ".geojson"}) refuse_long_name(ch.con, report + ext);
}

std::string results_file_name(const std::string& report_field)
{
    std::string name = trim_name(report_field) + ".HTB";
    if (name.size() > static_cast<std::size_t>(kNameLength)) name.resize(static_cast<std::size_t>(kNameLength));
    return name;
}

void DATEIN(Channels& ch, RunState& rs)
{
    if (ch.console_mode) {
        bool ask = trim_name(rs.control_name).empty();
        for (;;) {
            if (ask) {
                ch.con.say(kIndent + "WIE LAUTET IHRE EINGABE-DATEI ? ");
                ch.con.say("");
                rs.control_name = ask_name(ch);
                ch.con.say(" " + rs.control_name);
            }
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
            ask = true;
            if (!platform::file_exists(trim_name(rs.report_name))) break;
            ch.con.say(kIndent + "AUSGABE-DATEI EXISTIERT BEREITS ");
            ch.con.say(kIndent + "   Ueberschreiben ?  (J,N)     ");
            ch.con.say("");
            std::string answer = ask_name(ch);
            const char c = answer.empty() ? ' ' : answer[0];
            if (c != 'n' && c != 'N') break;
        }
    } else {
        ch.control.open(trim_name(rs.control_name));
    }
}

void open_outputs(Channels& ch, RunState& rs)
{
    const std::string report = trim_name(rs.report_name);
    if (report.empty()) file_error(ch.con, "Kein Name fuer die Ausgabe-Datei angegeben");
    // No output of the report's name may be an input, whether this run
    // writes it or not; the lengths count for the report and the results
    // file here, for the exports and the picture once the network is read.
    refuse_long_name(ch.con, report);
    if (rs.IHTB == 1) refuse_long_name(ch.con, report + ".HTB");
    const std::vector<std::string> outputs = report_outputs(report);
    for (const std::string& output : outputs) refuse_input(ch.con, rs, output);
    // Files of an earlier run under this name go, so that whatever stands
    // beside the report after this run belongs to it, also when it stops.
    // The report and the results file are written anew.
    for (std::size_t k = rs.IHTB == 1 ? 2 : 1; k < outputs.size(); ++k)
        if (!platform::remove_file(outputs[k]))
            file_error(ch.con,
                       "Die Ausgabe-Datei " + outputs[k] + " einer frueheren Berechnung kann nicht entfernt werden");
    if (!ch.report.open(report)) file_error(ch.con, "Die Ausgabe-Datei " + report + " kann nicht angelegt werden");
    ch.written.push_back(report);
    if (rs.IHTB != 1) return;
    rs.results_name = results_file_name(rs.report_name);
    if (!ch.results.open(rs.results_name))
        file_error(ch.con, "Die Ergebnis-Datei " + rs.results_name + " kann nicht angelegt werden");
    ch.written.push_back(rs.results_name);
}

long KOODAT(Channels& ch, RunState& rs)
{
    if (ch.console_mode) {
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
    while (ch.coords.skip()) ++count;
    if (count == 0) coordinates_unusable(ch, name, "ist leer");
    ch.coords.rewind();
    return count;
}

}  // namespace kamir
