#include "input/levelling.h"

namespace kamir {

void EINNIV(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, Levelling& /*niv*/, NormalEquations& /*ne*/)
{
}

}  // namespace kamir
