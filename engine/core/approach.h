// The table of integration approaches (the parameter card's IANSATZ).
//
// An approach takes `terms` consecutive polynomial terms of the point's
// reduced position, starting at `first_term` of the sequence
// RE, HO, RE², RE·HO, HO², RE³, RE²·HO, RE·HO², HO³; with_scale adds the
// scale term M·DHgps as the last parameter. Code 0 is the session
// combination without a polynomial. Every decoder of the code reads this
// table; an unknown code gives nullptr.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kamir {

struct Approach {
    int code = 0;
    int family = 0;              // code without the scale digit: 0 to 4
    std::string_view letters;    // parameter names in the order of the unknowns, M last
    int first_term = 0;          // index (0-based) of the first polynomial term
    int terms = 0;               // polynomial terms used
    bool with_scale = false;     // scale term M
    int params() const { return terms + (with_scale ? 1 : 0); }
};

// The approach of `code`, nullptr for a code outside the table.
const Approach* approach(int code);

// Number of integration parameters of integration approach IANSATZ
// (0 for an unknown code).
int NPARAM(int IANSATZ);

// Entries of the integration columns 1..NPARAM(IANSATZ) for a point at
// (re, ho) against a reference at (re0, ho0); the rest stays 0.
std::array<double, 10> integration_terms(int IANSATZ, double re, double ho, double re0, double ho0,
                                         double dh_gps);

// The valid codes for messages, `and_word` before the last:
// "0, 1, 11, 2, 21, 3, 31, 4 UND 41".
std::string approach_codes(std::string_view and_word);

}  // namespace kamir
