// The lines of a recording (ended by CR, LF or CR LF) and the format the
// content shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kamir::fieldbook {

struct TextLine {
    long number = 0;  // 1-based
    std::string text;
};

std::vector<TextLine> split_lines(std::string_view content);

enum class Format { Unknown, Gsi, M5 };

// From the first line that is not blank: "For M5" opens a DiNi M5 line; a
// GSI line starts with a word index of two or three digits (a GSI-16 line
// with '*') followed by info, sign and data.
Format detect_format(const std::vector<TextLine>& lines);
const char* format_name(Format f);

// A decimal number as the instruments write it: optional sign, digits, at
// most one point. `decimals` gets the number of digits after the point.
bool parse_decimal(std::string_view text, double& value, int& decimals);

}  // namespace kamir::fieldbook
