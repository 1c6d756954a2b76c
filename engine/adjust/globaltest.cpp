#include "adjust/globaltest.h"

namespace kamir {

void GLOTST(Channels& /*ch*/, RunState& /*rs*/, PointTable& /*pts*/, NormalEquations& /*ne*/)
{
}

}  // namespace kamir
