// The shortest text of a double that reads back to the same value.
#pragma once

namespace kamir::io {

// Characters of the longest such text ("-2.2250738585072014e-308").
constexpr int kShortestChars = 24;

// Writes v at p exactly as std::to_chars(p, p + kShortestChars, v) does
// (fixed or scientific, whichever is shorter, fixed on a tie); returns the
// end. p must have room for kShortestChars characters: the text is formed
// in whole words, which may overwrite a few characters after its end.
char* put_shortest(char* p, double v);

}  // namespace kamir::io
