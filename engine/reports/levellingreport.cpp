#include "reports/levellingreport.h"

namespace kamir {

void NIVAUS(Channels& /*ch*/, RunState& /*rs*/, const PointTable& /*pts*/, const Levelling& /*niv*/, const NormalEquations& /*ne*/)
{
}

}  // namespace kamir
