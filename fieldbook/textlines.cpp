/*
 * Splits a recording into numbered lines, picks its format from the first non-blank line, and
 * reads the decimal numbers the instruments write. split_lines feeds detect_format, which looks at
 * only one line, while parse_decimal works on single fields on its own.
 */
#include "textlines.h"

#include <cctype>
#include <cmath>

namespace kamir::fieldbook {

std::vector<TextLine> split_lines(std::string_view content)
{
    std::vector<TextLine> lines;
    std::string current;
    long number = 1;
    bool pending = false;  // `current` holds a line not yet stored
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        // Each break stores the current line even when it is empty, so blank lines keep their
        // numbers; for "a\r\n\r\nb" the lines are 1 "a", 2 "" and 3 "b".
        if (c == '\r' || c == '\n') {
            lines.push_back({number++, current});
            current.clear();
            pending = false;
            // CR LF counts as one break: the LF is skipped here and does not store a second, empty
            // line.
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else {
            current.push_back(c);
            pending = true;
        }
    }
    // Text after the last break still needs storing; content that ends in a break adds no empty
    // last line.
    if (pending) lines.push_back({number, current});
    return lines;
}

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool looks_like_gsi(const std::string& line)
{
    // s skips one leading '*'; at least 15 characters must follow it. For
    // "110001+0000000000001234" positions 0 and 1 are digits and position 6 holds '+'.
    const std::size_t s = !line.empty() && line[0] == '*' ? 1 : 0;
    if (line.size() < s + 15) return false;
    return digit(line[s]) && digit(line[s + 1]) && (line[s + 6] == '+' || line[s + 6] == '-');
}

}  // namespace

Format detect_format(const std::vector<TextLine>& lines)
{
    for (const TextLine& l : lines) {
        // Lines of only spaces and tabs are skipped; the first other line alone decides, so a
        // later line never changes the result.
        if (l.text.find_first_not_of(" \t") == std::string::npos) continue;
        if (l.text.rfind("For M5", 0) == 0) return Format::M5;
        return looks_like_gsi(l.text) ? Format::Gsi : Format::Unknown;
    }
    return Format::Unknown;
}

const char* format_name(Format f)
{
    switch (f) {
    case Format::Gsi: return "Leica GSI";
    case Format::M5: return "Trimble DiNi M5";
    case Format::Unknown: break;
    }
    return "unbekannt";
}

bool parse_decimal(std::string_view text, double& value, int& decimals)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double v = 0.0;
    int digits = 0, after = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // A second point is rejected like any other character that is not a digit.
        if (c == '.' && after < 0) {
            after = 0;
        } else if (digit(c)) {
            v = v * 10.0 + (c - '0');
            ++digits;
            if (after >= 0) ++after;
        } else {
            return false;
        }
    }
    // A lone sign or point has no digits. At most 15 digits keeps the integer built in v exact in
    // a double.
    if (digits == 0 || digits > 15) return false;
    decimals = after < 0 ? 0 : after;
    // value and decimals are written only on success. Example: "-12.345" builds v = 12345 with
    // after = 3, so value = -12345 / 1000 = -12.345.
    value = (negative ? -v : v) / std::pow(10.0, decimals);
    return true;
}

}  // namespace kamir::fieldbook
