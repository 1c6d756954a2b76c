// The relative-accuracy section of the report and
// "/RELATIVE FEHLER-, KONFIDENZ- UND SENSITIVITAETSANGABEN" in the
// results file, formatted from the computed record.
#pragma once

#include "adjust/relative.h"
#include "core/channels.h"
#include "core/runstate.h"

namespace kamir {

// Writes the section head and one entry per pair of acc (numbered from
// 1); when fewer pairs were read than the card announces, says where the
// control file ended (the file's current line).
void RELGEN(Channels& ch, const RunState& rs, const RelativeAccuracy& acc);

}  // namespace kamir
