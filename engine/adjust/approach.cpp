/*
 * Holds the fixed table of integration approaches, finds an entry by its code and joins all codes
 * into one text.
 */
#include "adjust/approach.h"

#include <array>

namespace kamir {

namespace {

constexpr std::array<Approach, 9> kApproaches = {{
    {0, 0, "", 0, 0, false},
    {1, 1, "AB", 0, 2, false},
    {11, 1, "ABM", 0, 2, true},
    {2, 2, "CDE", 2, 3, false},
    {21, 2, "CDEM", 2, 3, true},
    {3, 3, "ABCDE", 0, 5, false},
    {31, 3, "ABCDEM", 0, 5, true},
    {4, 4, "ABCDEFGHI", 0, 9, false},
    {41, 4, "ABCDEFGHIM", 0, 9, true},
}};

}  // namespace

const Approach* approach(int code)
{
    for (const Approach& a : kApproaches)
        if (a.code == code) return &a;
    // Unknown codes give nullptr.
    return nullptr;
}

std::string approach_codes(std::string_view and_word)
{
    std::string s;
    for (std::size_t k = 0; k < kApproaches.size(); ++k) {
        // A comma goes before every code but the last, which gets and_word: with "and" the text is
        // "0, 1, 11, 2, 21, 3, 31, 4 and 41".
        if (k > 0) s += k + 1 == kApproaches.size() ? " " + std::string(and_word) + " " : std::string(", ");
        s += std::to_string(kApproaches[k].code);
    }
    return s;
}

}  // namespace kamir
