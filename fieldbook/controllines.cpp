/*
 * Reads a control file only as far as its levelling records and reads each record with the
 * engine's record reader. It collects the used lines, the struck count, the highest number and
 * line positions. The first read error ends reading and is kept as a German message in `error`,
 * along with whatever was read up to then. control_loop_listing adds the struck count to the loop
 * listing.
 */
#include "controllines.h"

#include <algorithm>
#include <cmath>

#include "input/levellingrecord.h"
#include "io/records.h"
#include "io/textfile.h"

namespace kamir::fieldbook {

namespace {

// Values between -kTiny and +kTiny count as zero, as in the engine.
constexpr double kTiny = 1e-16;

std::string describe(const io::InputError& e)
{
    // The line part is left out when the error carries no positive line number.
    std::string where = "Datei " + e.file + (e.line > 0 ? ", Zeile " + std::to_string(e.line) : "");
    switch (e.kind) {
    case io::InputError::Kind::EndOfFile: return where + ": Datei endet vor " + e.field;
    case io::InputError::Kind::TooLong: return where + ": Zeile zu lang (" + e.found + " Zeichen)";
    case io::InputError::Kind::NotANumber:
    case io::InputError::Kind::OutOfRange:
    case io::InputError::Kind::NotAnInteger: break;
    }
    // The number kinds share one message that names the field and the text read.
    return where + ": " + e.field + " nicht lesbar: \"" + e.found + "\"";
}

}  // namespace

ControlLines read_control_lines(const std::string& path)
{
    ControlLines out;
    io::TextFile f;
    if (!f.open(path)) {
        out.error = "Steuerdatei " + path + " nicht lesbar";
        return out;
    }
    try {
        // Four lines are skipped here: the header lines and the computation case.
        for (int i = 0; i < 4; ++i) io::read_line(f, "Kopfzeilen und Berechnungsfall");
        int points = 0, model = 0;
        // IHOEH is used only to skip that many point-list lines.
        io::ListRead(f, "Punktparameter").integer(points, "IHOEH");
        io::ListRead levelling(f, "Nivellementparameter");
        levelling.integer(out.records, "INIV");
        // The line number is taken right after INIV has been read, so it points at the record
        // holding INIV.
        out.records_line = f.line_number();
        levelling.integer(model, "IMODNIV");
        io::read_line(f, "GPS-Parameter");
        // IMODNIV 1 makes the fifth value a line length.
        out.with_lengths = model == 1;
        for (int i = 0; i < points; ++i) io::read_line(f, "Punktliste");
        out.last_line = f.line_number();
        // INIV counts struck records too, and highest_nr includes them.
        for (int i = 0; i < out.records; ++i) {
            const LevellingRecord r = read_levelling_record(f);
            out.last_line = r.line;
            out.highest_nr = std::max(out.highest_nr, r.nr);
            if (r.struck) {
                ++out.struck;
                continue;
            }
            // A length of -1.0 stands until the accuracy model supplies one. The fifth value goes
            // in as its absolute value.
            NetworkLine l{r.nr, r.from, r.to, r.dh, -1.0, std::fabs(r.fifth), r.line};
            // Any fifth value above -1e-16 becomes the length, and tiny negatives are clamped to
            // 0. So -1e-17 gives length 0, while -0.5 keeps -1.0.
            if (out.with_lengths && r.fifth > -kTiny) l.length_km = std::max(r.fifth, 0.0);
            out.lines.push_back(std::move(l));
        }
    } catch (const io::InputError& e) {
        out.error = describe(e);
    }
    return out;
}

std::string control_loop_listing(const ControlLines& control, const LoopCheck& check, double k)
{
    std::string text = loop_listing(check, control.lines, k);
    if (control.struck > 0)
        text += "Gestrichene Linien, nicht beruecksichtigt: " + std::to_string(control.struck) + "\n";
    return text;
}

}  // namespace kamir::fieldbook
