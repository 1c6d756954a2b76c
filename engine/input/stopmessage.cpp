/*
 * Writes the lines of a fatal message to the report, and to the screen when the caller asks for it
 * or in console mode. Also formats the file and line of a rejected record, once for the report and
 * once for the stop reason.
 */
#include "input/stopmessage.h"

namespace kamir {

void write_stop_message(Channels& ch, const std::vector<std::string>& lines, StopScreen screen)
{
    const bool to_screen = screen == StopScreen::Always || ch.console_mode;
    for (const std::string& line : lines) {
        ch.report.put(line);
        if (to_screen) ch.con.say(line);
    }
}

std::string record_origin(const std::string& file, long line)
{
    return " DATEI " + file + ", ZEILE " + std::to_string(line);
}

std::string record_place(const std::string& file, long line)
{
    return "Datei " + file + ", Zeile " + std::to_string(line);
}

}  // namespace kamir
