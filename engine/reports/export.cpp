#include "reports/export.h"

namespace kamir {

void DEFEXP(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, const NormalEquations& /*ne*/)
{
}

}  // namespace kamir
