// The coordinate system the user names for the coordinate file, checked
// before the computation so that a wrong one stops the run early: first
// the text itself, then whether the file's coordinates fit it.
#pragma once

#include <string>

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Keeps the named system (the argument field, blanks around it dropped)
// and its transformation to WGS 84. Stops the run when PROJ does not know
// the text or the system is not planimetric. A build without PROJ keeps
// only the name; the picture step notes that it goes unused.
void open_coordinate_system(Console& con, RunState& rs, const std::string& field);

// After the coordinate file was read: stops the run when the file holds
// geographic coordinates (they need no system) or when a point of the
// network has coordinates that the system cannot transform or that lie
// outside its area of use.
void check_coordinate_system(Console& con, const RunState& rs, const WorkArrays& w);

}  // namespace kamir
