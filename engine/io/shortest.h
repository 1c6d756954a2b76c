// The shortest text of a double that reads back to the same value.
#pragma once

#include <cstdint>

namespace kamir::io {

// Characters of the longest such text ("-2.2250738585072014e-308").
constexpr int kShortestChars = 24;

// Writes v at p exactly as std::to_chars(p, p + kShortestChars, v) does
// (fixed or scientific, whichever is shorter, fixed on a tie); returns the
// end. p must have room for kShortestChars characters: the text is formed
// in whole words, which may overwrite a few characters after its end.
char* put_shortest(char* p, double v);

// The shortest decimal of v packed into 64 bits, for put_packed to write
// later as put_shortest writes v: true for finite nonzero values with no
// zeros after their digits and at most 63 digits after the point (all but
// whole numbers, the tiniest values and zero). Builds that form the text
// with the standard library pack nothing.
bool pack_shortest(double v, std::uint64_t& code);
char* put_packed(char* p, std::uint64_t code);

}  // namespace kamir::io
