#include "adjust/relative.h"

namespace kamir {

void RELGEN(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, const NormalEquations& /*ne*/)
{
}

}  // namespace kamir
