#include "gps/sessionresults.h"

namespace kamir {

void GPSAUS(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, Sessions& /*gps*/, SessionWork& /*ses*/, NormalEquations& /*ne*/)
{
}

}  // namespace kamir
