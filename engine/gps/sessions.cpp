#include "gps/sessions.h"

namespace kamir {

void GPSSES(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, const CoordinateList& /*koo*/, Sessions& /*gps*/, SessionWork& /*ses*/, NormalEquations& /*ne*/)
{
}

}  // namespace kamir
