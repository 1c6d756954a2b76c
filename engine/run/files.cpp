#include "run/files.h"

#include "run/argtext.h"
#include "run/platform.h"
#include "run/stop.h"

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

}  // namespace

bool overwrites_input(const std::string& output, const RunState& rs)
{
    return platform::same_file(output, trim_name(rs.control_name)) ||
           platform::same_file(output, trim_name(rs.coord_name));
}

std::string results_file_name(const std::string& report_field)
{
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

    const std::string report = trim_name(rs.report_name);
    // The engine never writes to its input files: opening the report would
    // empty a control or coordinate file of the same name.
    if (overwrites_input(report, rs)) {
        std::string reason = "Die Ausgabe-Datei " + report + " ist zugleich eine Eingabe-Datei";
        ch.con.say(" " + reason);
        throw RunStop(KAMIR_FILE_ERROR, reason);
    }
    if (report.empty() || !ch.report.open(report)) {
        std::string reason = report.empty() ? "Kein Name fuer die Ausgabe-Datei angegeben"
                                             : "Die Ausgabe-Datei " + report + " kann nicht angelegt werden";
        ch.con.say(" " + reason);
        throw RunStop(KAMIR_FILE_ERROR, reason);
    }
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
    if (!ch.coords.open(trim_name(rs.coord_name))) return 0;
    long count = 0;
    std::string line;
    while (ch.coords.next(line)) ++count;
    ch.coords.rewind();
    return count;
}

}  // namespace kamir
