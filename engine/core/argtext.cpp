/*
 * Cuts the entry point's argument text into comma-separated fields and reads the blank-padded
 * limit field; the readers of raw text stop at a null pointer or a zero byte.
 */
#include "core/argtext.h"

#include <algorithm>
#include <array>

namespace kamir {

std::string trim_name(const std::string& field)
{
    std::size_t end = field.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

std::string trim_field(const std::string& field)
{
    const std::size_t begin = field.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : trim_name(field.substr(begin));
}

std::string argument_text(const char* text, int length)
{
    std::string t;
    if (!text) return t;
    const int n = std::min(length, kArgTextLength);
    for (int i = 0; i < n && text[i] != '\0'; ++i) t += text[i];
    return t;
}

std::optional<std::uint64_t> kov_limit_mb(const std::string& field)
{
    const std::string digits = trim_field(field);
    if (digits.empty()) return kDefaultKovLimitMB;
    // At most 13 digits keeps stoull within its range, and 2^40 itself has 13 digits; signs and
    // inner blanks fail the digit test.
    if (digits.size() > 13 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::uint64_t mb = std::stoull(digits);
    if (mb < 1 || mb > (std::uint64_t{1} << 40)) return std::nullopt;
    return mb;
}

Arguments ARGTXT(const char* text)
{
    // Padding to the full 805 blanks lets a short or null text read as blank fields, and makes
    // IKONS 1 for it.
    std::string t(kArgTextLength, ' ');
    if (text) {
        for (int i = 0; i < kArgTextLength && text[i] != '\0'; ++i) t[static_cast<std::size_t>(i)] = text[i];
    }
    Arguments a;
    a.IKONS = t[0] == ' ' ? 1 : 0;
    std::array<int, 4> comma{0, 0, 0, 0};  // 1-based positions, 0 = not found
    int found = 0, last = 0;
    for (int i = 1; i <= kArgTextLength; ++i) {
        if (t[static_cast<std::size_t>(i - 1)] != ',') continue;
        // Only the first four commas bound fields; last keeps the final comma, which closes the
        // crs field.
        if (found < 4) comma[static_cast<std::size_t>(found++)] = i;
        last = i;
    }

    // Field k runs from after comma k-1 up to comma k; a missing comma
    // empties that field and every later one.
    auto field = [&](int k) -> std::string {
        for (int j = 0; j <= k; ++j)
            if (comma[static_cast<std::size_t>(j)] == 0) return {};
        const int from = k == 0 ? 1 : comma[static_cast<std::size_t>(k - 1)] + 1;
        const int to = comma[static_cast<std::size_t>(k)] - 1;
        if (to < from) return {};
        std::string f = t.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
        if (f.size() > static_cast<std::size_t>(kNameLength)) f.resize(static_cast<std::size_t>(kNameLength));
        return f;
    };
    // Console mode asks for the names; the .KOV limit and the coordinate
    // system count in both modes.
    a.kov_limit = field(3);
    // For "A,B,C,1024,GK3," the commas sit at 2, 4, 6, 11 and 15, so crs takes positions 12 to 14,
    // "GK3"; with no comma after the fourth, crs stays empty.
    if (found == 4 && last > comma[3])
        a.crs = t.substr(static_cast<std::size_t>(comma[3]), static_cast<std::size_t>(last - comma[3] - 1));
    // Console mode leaves the three name fields empty.
    if (a.IKONS == 1) return a;
    a.control = field(0);
    a.report = field(1);
    a.coords = field(2);
    return a;
}

}  // namespace kamir
