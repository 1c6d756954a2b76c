/*
 * Reads the next fixed-column record and copies its fields into a LevellingRecord. Its points are
 * not looked up and its fifth value is not interpreted.
 */
#include "input/levellingrecord.h"

#include "io/records.h"

namespace kamir {

LevellingRecord read_levelling_record(io::TextFile& control)
{
    const io::FixedRecord rec = io::FixedRecord::read(control, "Nivellement-Beobachtungen");
    LevellingRecord r;
    r.nr = rec.integer(1, 4, "NR.B");
    r.from = rec.text(6, 11);
    r.to = rec.text(18, 11);
    r.dh = rec.real(29, 15, 5, "DELTA-H");
    r.fifth = rec.real(44, 10, 5, "SIGMA/STRECKE");
    // Any non-blank character in the five mark columns starting at 54 marks the record as struck.
    r.struck = rec.text(54, 5) != std::string(5, ' ');
    r.line = rec.line_number();
    return r;
}

}  // namespace kamir
