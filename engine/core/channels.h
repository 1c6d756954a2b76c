// The files and console streams of one run, addressed by the steps.
#pragma once

#include <string>
#include <vector>

#include "core/console.h"
#include "core/report.h"
#include "core/results.h"
#include "io/textfile.h"

namespace kamir {

struct Channels {
    explicit Channels(Console& c) : con(c) {}

    Console& con;          // keyboard and screen (5, 6)
    Report report;         // report file (16)
    io::TextFile control;  // control file (17)
    io::TextFile coords;   // coordinate file (18)
    Results results;       // results file (26)
    bool console_mode = false;  // argument text IKONS 1: prompts, progress and messages on the screen
    std::vector<std::string> written;  // output files of this run, in the order they were made
    std::vector<std::string> notes;    // warnings for the caller's summary (UTF-8), in order

    // A warning that the caller must see even when the screen is silent
    // (files named by the caller): on the screen and in the summary.
    void warn(const std::string& screen_line, const std::string& summary_line)
    {
        con.say(screen_line);
        notes.push_back(summary_line);
    }

    // A progress line on the screen in console mode (one leading blank).
    void progress(std::string_view text)
    {
        if (console_mode) con.say(std::string(" ") + std::string(text));
    }
};

}  // namespace kamir
