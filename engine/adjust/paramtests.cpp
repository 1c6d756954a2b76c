#include "adjust/paramtests.h"

namespace kamir {

void PARTST(Channels& /*ch*/, const RunState& /*rs*/, const NormalEquations& /*ne*/)
{
}

}  // namespace kamir
