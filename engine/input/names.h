// NAMSUC: a point's position in the point table by its name.
#pragma once

#include <string_view>

#include "core/channels.h"
#include "core/nameindex.h"

namespace kamir {

// Position (1 .. IHOEH) of the first point whose 11-character name equals
// `name` (cut or padded to 11) exactly, blanks and letter case included.
// An unknown name writes " PUNKT NICHT GEFUNDEN : " and the name to the
// report (and the screen in console mode) and stops the run; `where`
// (file and line of the record) goes into the stop reason.
int NAMSUC(std::string_view name, const NameIndex& names, Channels& ch, std::string_view where = {});

}  // namespace kamir
