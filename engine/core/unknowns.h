// Numbering of the unknowns: heights 1..heights, then the integration
// parameters, then (free network) the datum multiplier.
//
// A free network adjusts every point and has one datum condition; a
// connected one holds its hierarchical points (which stand last) fixed.
// Integration parameters exist only with GPS sessions.
#pragma once

namespace kamir {

struct ParameterCard;
struct PointClasses;

struct Unknowns {
    int heights = 0;  // NHUNB
    int params = 0;   // integration parameters, NPARAM(IANSATZ) with sessions
    int datum = 0;    // datum defect NDEF: 1 free, 0 connected
    int total() const { return heights + params + datum; }
};

// The count of every group, from the parameter card and the point classes.
Unknowns unknowns_of(int IHOEH, int INETZ, int NHIER, int ISESS, int IANSATZ);
Unknowns unknowns_of(const ParameterCard& card, const PointClasses& cls);

}  // namespace kamir
