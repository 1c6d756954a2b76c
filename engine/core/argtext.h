// ARGTXT: the argument text of the entry point taken apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kamir {

struct Arguments {
    int IKONS = 0;          // 1: console mode
    std::string control;    // name fields, cut at 256 characters,
    std::string report;     // trailing blanks kept as given
    std::string coords;
    std::string kov_limit;  // fourth field, also in console mode: largest .KOV file in MB, blank for the default
    std::string crs;        // fifth field, also in console mode: coordinate system of the coordinate file
                            // (up to the last comma, so it may hold commas), blank for none
};

constexpr int kArgTextLength = 805;
constexpr int kNameLength = 256;

// Reads at most 805 characters of `text`; a zero byte ends it early and a
// null pointer counts as an empty text.
Arguments ARGTXT(const char* text);

// The caller's text as the engine reads it: at most `length` characters
// and never more than 805, ended early by a zero byte; a null pointer or a
// length below 1 gives an empty text.
std::string argument_text(const char* text, int length);

// Largest .KOV file a run writes without asking, in MB (2^20 bytes).
constexpr std::uint64_t kDefaultKovLimitMB = 1024;

// The .KOV limit of a fourth argument field: blank gives the default, a
// whole number of MB (1 to 2^40) that limit; nullopt for anything else.
std::optional<std::uint64_t> kov_limit_mb(const std::string& field);

// A name field without its trailing blanks (how a file is opened).
std::string trim_name(const std::string& field);

// A field without its leading and trailing blanks.
std::string trim_field(const std::string& field);

}  // namespace kamir
