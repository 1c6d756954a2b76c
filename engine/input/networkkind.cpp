/*
 * Copies the point-class counts of the run into a NetworkKind and writes the block naming the
 * network kind. The non-datum count is derived as IHOEH minus NDAT. For example, 40 points with 6
 * datum points give 34.
 */
#include "input/networkkind.h"

#include <string>

#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

void line10(Report& rep, const std::string& text) { rep.put(blanks(10) + text); }

void count10(Report& rep, const char* label, int n) { rep.put(Rec(blanks(10)) << label << I(3, n)); }

}  // namespace

NetworkKind network_kind(const PointClasses& cls, int IHOEH)
{
    NetworkKind k;
    // Any INETZ other than 1 is treated as a connected network.
    k.free = cls.INETZ == 1;
    k.datum = cls.NDAT;
    k.nondatum = IHOEH - cls.NDAT;
    k.stochastic = cls.NBEW;
    k.hierarchical = cls.NHIER;
    k.new_points = cls.NNEU;
    return k;
}

void write_network_kind(Report& rep, const NetworkKind& kind)
{
    const std::string dashes = repeat('-', 39);
    line10(rep, dashes);
    if (kind.free) {
        line10(rep, " F R E I E S   N E T Z ");
        line10(rep, dashes);
        count10(rep, " ANFELDERUNGS-/DATUMSPUNKTE : ", kind.datum);
        count10(rep, " NICHT - DATUMSPUNKTE       : ", kind.nondatum);
        line10(rep, repeat('*', 39));
        return;
    }
    line10(rep, "A N G E S C H L O S S E N E S   N E T Z");
    line10(rep, dashes);
    count10(rep, " BEWEGLICHE  ANSCHLUSSPUNKTE : ", kind.stochastic);
    count10(rep, " HIERARISCHE ANSCHLUSSPUNKTE : ", kind.hierarchical);
    count10(rep, "                  NEU-PUNKTE : ", kind.new_points);
    line10(rep, repeat('*', 39));
    // Only the connected block ends with an empty record. The free block returns after its star
    // line.
    rep.empty();
}

}  // namespace kamir
