#include "reports/network.h"

namespace kamir {

void NETZCH(Channels& /*ch*/, RunState& /*rs*/, const Sessions& /*gps*/)
{
}

}  // namespace kamir
