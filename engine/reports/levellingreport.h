// Levelling results: one line per levelled height difference with its
// residual, redundancy number and tests (adjustment) or boundary value
// (planning), the gross-error block of every rejected observation, the
// accuracy of the levelling group, and "/TERR_DH-POST" in the results file.
#pragma once

#include "adjust/levellingresults.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Runs once after the global test; returns the group's share for the
// network characteristics (the driver keeps it in rs.st.NIVGRP).
// results: the records of the lines; pts: the names an unknown one is
// looked up in.
GroupShare NIVAUS(Channels& ch, const RunState& rs, const PointTable& pts, const LevellingResults& results);

}  // namespace kamir
