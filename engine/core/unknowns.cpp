/*
 * Counts a network's unknowns: its heights, integration parameters only when GPS sessions exist,
 * and one datum unknown for a free network (INETZ 1).
 */
#include "core/unknowns.h"

#include "core/approach.h"
#include "core/runstate.h"

namespace kamir {

Unknowns unknowns_of(int IHOEH, int INETZ, int NHIER, int ISESS, int IANSATZ)
{
    Unknowns u;
    const bool free_network = INETZ == 1;
    // In a connected network the hierarchical points get no height unknown, so IHOEH 10 with NHIER
    // 3 gives 7.
    u.heights = free_network ? IHOEH : IHOEH - NHIER;
    u.params = ISESS > 0 ? NPARAM(IANSATZ) : 0;
    u.datum = free_network ? 1 : 0;
    return u;
}

Unknowns unknowns_of(const ParameterCard& card, const PointClasses& cls)
{
    return unknowns_of(card.IHOEH, cls.INETZ, cls.NHIER, card.ISESS, card.IANSATZ);
}

}  // namespace kamir
