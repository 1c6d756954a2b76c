#include "input/coordinates.h"

namespace kamir {

int KOOLES(Channels& /*ch*/, RunState& /*rs*/, CoordinateList& /*koo*/)
{
    return 0;
}

void SORTLA(Channels& /*ch*/, RunState& /*rs*/, PointTable& /*pts*/, const CoordinateList& /*koo*/)
{
}

}  // namespace kamir
