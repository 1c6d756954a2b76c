#include "input/parameters.h"

namespace kamir {

void EINPAR(Channels& /*ch*/, RunState& /*rs*/, PointTable& /*pts*/, NormalEquations& /*ne*/)
{
}

}  // namespace kamir
