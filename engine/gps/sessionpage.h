// The report page and console lines with which a GPS session begins, in
// the input listing and again in the session results.
#pragma once

#include "core/channels.h"

namespace kamir {

// The banner " RELATIVE   G P S  - S E S S I O N S " between its rules,
// then two empty lines (five records, not counted).
void gps_banner(Report& rep);

// New page, the banner for session 1, the session number between two
// rules; LINECT += 8 (session 1) or 3.
void session_page(Report& rep, int s);

// The three console lines of session s (console mode only).
void session_progress(Channels& ch, int s);

}  // namespace kamir
