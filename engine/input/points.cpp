/*
 * Reads one fixed-column control record per point into positions 1 .. IHOEH of the point table and
 * counts the classes that the reordering and the lists rely on. Rejected input writes a stop
 * message to the report, and to the screen as its kind says, then ends the run through stop_run.
 * write_network_block must follow read_points, because it decides the network kind from these
 * counts.
 */
#include "input/points.h"

#include <string>

#include "core/stop.h"
#include "core/thresholds.h"
#include "input/networkkind.h"
#include "input/stopmessage.h"
#include "io/fields.h"
#include "io/records.h"

namespace kamir {

using namespace io;

namespace {

[[noreturn]] void stop_no_variance(Channels& ch, const std::string& name, const FixedRecord& rec)
{
    write_stop_message(ch,
                       {" BEWGEGLICHER ANSCHLUSSPUNKT MIT VARIANZ=0, UNZULAESSIG !",
                        " PUNKTNAME " + name},
                       StopScreen::ConsoleMode);
    stop_run("Beweglicher Anschlusspunkt \"" + name + "\" ohne Varianz (" +
             record_place(ch.control.path(), rec.line_number()) + ")");
}

// A code outside 0, 1, 2, 4 would fall into no group and upset the order
// of the unknowns.
[[noreturn]] void stop_bad_code(Channels& ch, const std::string& name, int code, const FixedRecord& rec)
{
    write_stop_message(ch,
                       {" PUNKTTYP " + std::to_string(code) +
                            " UNZULAESSIG (ZULAESSIG SIND 0, 1, 2 UND 4)",
                        " PUNKTNAME " + name,
                        record_origin(ch.control.path(), rec.line_number()),
                        " >> PROGRAMM-ABBRUCH <<"},
                       StopScreen::Always);
    stop_run("Punkt \"" + name + "\" mit unzulässigem Punkttyp " + std::to_string(code) + " (" +
             record_place(ch.control.path(), rec.line_number()) + ")");
}

void line10(Report& rep, std::string_view text) { rep.put(Rec(blanks(10)) << text); }

}  // namespace

void read_points(Channels& ch, const ParameterCard& card, PointClasses& cls, PointTable& pts)
{
    // NPSEUD is not cleared here, so each stochastic point adds to the value it already holds.
    cls.NNEU = cls.NDAT = cls.NBEW = cls.NHIER = 0;
    for (int k = 1; k <= card.IHOEH; ++k) {
        const auto p = static_cast<std::size_t>(k);
        const FixedRecord rec = FixedRecord::read(ch.control, "Punktliste");
        pts.NAMEH[p] = rec.text(1, 11);
        pts.H0[p] = rec.real(13, 15, 4, "H0");
        pts.IPTYP[p] = rec.integer(29, 1, "IPTYP");
        pts.SIGMA[p] = rec.real(31, 10, 6, "SIGMA");
        switch (pts.IPTYP[p]) {
        // Datum points fall through into NNEU, so NNEU counts codes 0 and 1: codes 0, 1, 1, 2 give
        // NNEU = 3, NDAT = 2 and NBEW = 1.
        case 1: cls.NDAT += 1; [[fallthrough]];
        case 0: cls.NNEU += 1; break;
        case 2:
            cls.NBEW += 1;
            cls.NPSEUD += 1;
            if (pts.SIGMA[p] < kPointSigmaInput) stop_no_variance(ch, pts.NAMEH[p], rec);
            break;
        case 4: cls.NHIER += 1; break;
        default: stop_bad_code(ch, pts.NAMEH[p], pts.IPTYP[p], rec);
        }
    }
}

void write_network_block(Report& rep, int IHOEH, PointClasses& cls, PointTable& pts)
{
    // A network made only of codes 0 and 1 is free. If it has no code 1, every point becomes a
    // datum point, and reorder_free then leaves the table as it is, since NDAT equals IHOEH.
    if (cls.NNEU == IHOEH && cls.NDAT == 0) {
        for (int k = 1; k <= IHOEH; ++k) pts.IPTYP[static_cast<std::size_t>(k)] = 1;
        cls.NDAT = IHOEH;
    }
    cls.INETZ = cls.NNEU == IHOEH ? 1 : 2;
    write_network_kind(rep, network_kind(cls, IHOEH));
    // The network-kind block counts as 9 report lines for a free network and 11 for a connected
    // one.
    count_lines(rep, cls.INETZ == 1 ? 9 : 11);
    line10(rep, repeat('-', 42));
    line10(rep, "PUNKTNUMMER          HOEHE     GENAUIGKEIT");
    line10(rep, "                      (m)          (m)  ");
    line10(rep, repeat('-', 42));
    count_lines(rep, 4);
}

}  // namespace kamir
