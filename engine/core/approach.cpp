/*
 * Looks approaches up by linear search in one static table, whose pointers stay valid for the
 * whole run; NPARAM and integration_terms read their counts and term ranges from the entry found.
 */
#include "core/approach.h"

#include <array>

namespace kamir {

namespace {

// Columns are code, family, letters, first_term, terms, with_scale; the largest entry, 41, has 9
// terms plus the scale, which fills the ten slots of integration_terms.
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

// Polynomial terms of degree 1, 2 and 3 at (re, ho).
std::array<double, 9> terms(double re, double ho)
{
    return {re, ho, re * re, re * ho, ho * ho, re * re * re, re * re * ho, re * ho * ho, ho * ho * ho};
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

const Approach* approach(int code)
{
    for (const Approach& a : kApproaches)
        if (a.code == code) return &a;
    return nullptr;
}

int NPARAM(int IANSATZ)
{
    const Approach* a = approach(IANSATZ);
    return a ? a->params() : 0;
}

std::array<double, 10> integration_terms(int IANSATZ, double re, double ho, double re0, double ho0,
                                         double dh_gps)
{
    std::array<double, 10> a{};
    const Approach* r = approach(IANSATZ);
    if (!r) return a;
    const std::array<double, 9> t = terms(re, ho), t0 = terms(re0, ho0);
    // Differences to the reference over the approach's slice of terms: code 2 starts at index 2
    // and gives RE²−RE0², RE·HO−RE0·HO0 and HO²−HO0².
    for (int c = 0; c < r->terms; ++c) a[at(c)] = t[at(r->first_term + c)] - t0[at(r->first_term + c)];
    if (r->with_scale) a[at(r->terms)] = dh_gps;
    return a;
}

std::string approach_codes(std::string_view and_word)
{
    std::string s;
    for (std::size_t k = 0; k < kApproaches.size(); ++k) {
        // A comma goes between codes and and_word between the last two; the table starts at code
        // 0.
        if (k > 0) s += k + 1 == kApproaches.size() ? " " + std::string(and_word) + " " : std::string(", ");
        s += std::to_string(kApproaches[k].code);
    }
    return s;
}

}  // namespace kamir
