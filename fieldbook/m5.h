// Trimble DiNi recordings in the M5 format.
//
// Each line has fixed columns: "For M5" (1-6), the address (12-16), the
// type of the information block (18-20: "KD1" a point, "TO" a text), the
// information block (22-48: point number first, or the text), then three
// value blocks of type (2 characters), value (14) and unit (4) at columns
// 50, 73 and 96, and an error mark in column 119 ("e" or any other mark:
// the values of the line are struck). Value types: Rb back reading, Rf
// fore reading, Rz intermediate sight, HD sight distance, Z height, Sh
// height difference from the start, Dz station difference of the
// set-up, Db and Df the sums of the back and fore distances. Text lines
// "Start-Line <method> <name>", "Cont-Line <name>" and "End-Line <name>"
// delimit the lines.
#pragma once

#include <string>
#include <vector>

#include "protocol.h"
#include "recording.h"
#include "textlines.h"

namespace kamir::fieldbook {

std::vector<RecordedLine> read_m5(const std::string& file, const std::vector<TextLine>& lines,
                                  Protocol& protocol);

}  // namespace kamir::fieldbook
