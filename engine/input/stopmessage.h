// The message lines of a fatal condition, before the run stops.
#pragma once

#include <string>
#include <vector>

#include "core/channels.h"

namespace kamir {

enum class StopScreen {
    Always,       // limits and rejected input: the screen in both modes
    ConsoleMode,  // the screen only when a user sits at the console
};

// Writes each line as a report record and, as `screen` says, to the screen.
void write_stop_message(Channels& ch, const std::vector<std::string>& lines, StopScreen screen);

// " DATEI <file>, ZEILE <n>": where a rejected record stands (report line).
std::string record_origin(const std::string& file, long line);

// "Datei <file>, Zeile <n>": the same for the one-line stop reason.
std::string record_place(const std::string& file, long line);

}  // namespace kamir
