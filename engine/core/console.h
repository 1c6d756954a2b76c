// Keyboard and screen of the console mode (channels 5 and 6).
//
// The entry point binds them to standard input and output; tests inject
// string streams. Screen lines are the sources' UTF-8; bytes taken from
// input files are shown escaped where they are no printable UTF-8.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "io/escape.h"
#include "io/fields.h"

namespace kamir {

struct Console {
    std::istream& keyboard;
    std::ostream& screen;

    void say(std::string_view line)
    {
        screen << io::escaped_utf8(line) << '\n';
        screen.flush();
    }
    void say(const io::Rec& r) { say(std::string_view(r.str())); }

    // One line from the keyboard; false at the end of input.
    bool ask(std::string& line)
    {
        if (!std::getline(keyboard, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
};

}  // namespace kamir
