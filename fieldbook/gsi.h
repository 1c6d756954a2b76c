// Leica GSI-8 and GSI-16 levelling recordings.
//
// A line of the file is a block of words separated by blanks. A word is
// the word index (positions 1-3), information (4-6, position 6 the units
// digit), the sign (7) and 8 (GSI-8) or 16 (GSI-16, line starts with '*')
// data characters. A block that starts with word 11 is a measurement
// (11 point number, 32 sight distance, 331/335 first/second back reading,
// 332/336 first/second fore reading, 333 intermediate sight, 83 height,
// 571 station difference, 572 its running sum, 573 running distance
// balance, 574 running line length); a block that starts with word 41 is
// a code block: code 1 starts a line (42 line name, 43 method), code 2
// continues an interrupted line (42 line name), code 3 ends a line (42
// line name, 43 the instrument's number of set-ups), code 4 strikes the
// reading of the measurement block before it.
// Units digit of a length: 0 mm, 1 1/1000 ft, 6 1/10 mm, 7 1/10000 ft,
// 8 1/100 mm.
#pragma once

#include <string>
#include <vector>

#include "protocol.h"
#include "recording.h"
#include "textlines.h"

namespace kamir::fieldbook {

std::vector<RecordedLine> read_gsi(const std::string& file, const std::vector<TextLine>& lines,
                                   Protocol& protocol);

}  // namespace kamir::fieldbook
