// The files and console streams of one run, addressed by the steps.
#pragma once

#include <string>
#include <vector>

#include "io/textfile.h"
#include "run/console.h"
#include "run/report.h"
#include "run/results.h"

namespace kamir {

struct Channels {
    explicit Channels(Console& c) : con(c) {}

    Console& con;          // keyboard and screen (5, 6)
    Report report;         // report file (16)
    io::TextFile control;  // control file (17)
    io::TextFile coords;   // coordinate file (18)
    Results results;       // results file (26)
    bool console_mode = false;
    std::vector<std::string> written;  // output files of this run, in the order they were made

    // A progress line on the screen in console mode (one leading blank).
    void progress(std::string_view text)
    {
        if (console_mode) con.say(std::string(" ") + std::string(text));
    }
};

}  // namespace kamir
