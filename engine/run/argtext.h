// ARGTXT: the argument text of the entry point taken apart.
#pragma once

#include <string>

namespace kamir {

struct Arguments {
    int IKONS = 0;          // 1: console mode
    std::string control;    // name fields, cut at 256 characters,
    std::string report;     // trailing blanks kept as given
    std::string coords;
};

constexpr int kArgTextLength = 805;
constexpr int kNameLength = 256;

// Reads at most 805 characters of `text`; a zero byte ends it early and a
// null pointer counts as an empty text.
Arguments ARGTXT(const char* text);

// A name field without its trailing blanks (how a file is opened).
std::string trim_name(const std::string& field);

}  // namespace kamir
