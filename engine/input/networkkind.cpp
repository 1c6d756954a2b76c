#include "input/networkkind.h"

namespace kamir {

NetworkKind network_kind(const PointClasses& cls, int IHOEH)
{
    NetworkKind k;
    k.free = cls.INETZ == 1;
    k.datum = cls.NDAT;
    k.nondatum = IHOEH - cls.NDAT;
    k.stochastic = cls.NBEW;
    k.hierarchical = cls.NHIER;
    k.new_points = cls.NNEU;
    return k;
}

}  // namespace kamir
