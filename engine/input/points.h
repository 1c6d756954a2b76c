// The point records of the control file and the kind of network.
#pragma once

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Reads the IHOEH point records into positions 1 .. IHOEH and counts the
// point classes. Stops the run on a stochastic connection point without
// variance and on a type code other than 0, 1, 2 and 4.
void read_points(Channels& ch, const ParameterCard& card, PointClasses& cls, PointTable& pts);

// Decides free or connected network (a free network without datum points
// makes all points datum points) and writes the network block and the
// head of the height table.
void write_network_block(Report& rep, int IHOEH, PointClasses& cls, PointTable& pts);

}  // namespace kamir
