/*
 * Takes the entry point's argument text apart into a console-mode flag and three name fields.
 * ARGTXT copies the text into a fixed buffer of blanks. A leading blank means console mode;
 * otherwise the fields are the stretches before the first three commas. trim_name drops trailing
 * blanks when a field is used as a file name.
 */
#include "run/argtext.h"

#include <array>

namespace kamir {

std::string trim_name(const std::string& field)
{
    std::size_t end = field.find_last_not_of(' ');
    // For "AB  " the last non-blank is at 1, so the result is "AB"; an all-blank or empty field
    // gives npos and thus an empty text.
    return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

Arguments ARGTXT(const char* text)
{
    std::string t(kArgTextLength, ' ');
    if (text) {
        for (int i = 0; i < kArgTextLength && text[i] != '\0'; ++i) t[static_cast<std::size_t>(i)] = text[i];
    }
    Arguments a;
    // A null, empty or blank-led text leaves position 0 blank, so console mode is chosen and all
    // name fields stay empty.
    if (t[0] == ' ') {
        a.IKONS = 1;
        return a;
    }
    std::array<int, 4> comma{0, 0, 0, 0};  // 1-based positions, 0 = not found
    int found = 0;
    for (int i = 1; i <= kArgTextLength && found < 4; ++i)
        if (t[static_cast<std::size_t>(i - 1)] == ',') comma[static_cast<std::size_t>(found++)] = i;

    // Field k runs from after comma k-1 up to comma k; a missing comma
    // empties that field and every later one.
    auto field = [&](int k) -> std::string {
        // For "A,B,C" only two commas exist, so control is "A", report is "B" and coords is empty,
        // because comma 2 is 0.
        for (int j = 0; j <= k; ++j)
            if (comma[static_cast<std::size_t>(j)] == 0) return {};
        const int from = k == 0 ? 1 : comma[static_cast<std::size_t>(k - 1)] + 1;
        const int to = comma[static_cast<std::size_t>(k)] - 1;
        // Two adjacent commas give to < from, which is an empty field.
        if (to < from) return {};
        std::string f = t.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
        if (f.size() > static_cast<std::size_t>(kNameLength)) f.resize(static_cast<std::size_t>(kNameLength));
        return f;
    };
    a.control = field(0);
    a.report = field(1);
    a.coords = field(2);
    return a;
}

}  // namespace kamir
