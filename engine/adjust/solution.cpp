#include "adjust/solution.h"

namespace kamir {

void NGLOES(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, NormalEquations& /*ne*/)
{
}

void HGENAU(RunState& /*rs*/, const NormalEquations& /*ne*/)
{
}

}  // namespace kamir
