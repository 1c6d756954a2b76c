#include "reports/heights.h"

namespace kamir {

void HOEAUS(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, const NormalEquations& /*ne*/)
{
}

}  // namespace kamir
