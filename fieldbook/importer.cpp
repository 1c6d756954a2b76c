/*
 * Drives the import from source texts to records. Each text is split into lines, its format is
 * detected from the content, and it goes to the GSI or M5 reader; all readers report into one
 * shared Protocol. Parts that continue an interrupted line are appended to the last ended line of
 * the same name, across files, so file order matters. A read error stops the import before
 * reduction. Otherwise each joined line is reduced, noted and checked for name width, forward and
 * back runs are paired, and form_records numbers the records.
 */
#include "importer.h"

#include <cstdio>

#include "gsi.h"
#include "m5.h"
#include "textlines.h"

namespace kamir::fieldbook {

namespace {

// Width of each point-name field (A11) in the control-file record.
constexpr std::size_t kNameWidth = 11;

std::vector<RecordedLine> read_recording(const SourceText& src, Protocol& protocol)
{
    const std::vector<TextLine> lines = split_lines(src.content);
    switch (detect_format(lines)) {
    case Format::Gsi: return read_gsi(src.name, lines, protocol);
    case Format::M5: return read_m5(src.name, lines, protocol);
    case Format::Unknown: break;
    }
    protocol.read_error(src.name, 0, "weder Leica GSI noch Trimble DiNi M5");
    return {};
}

// A continuation joins the last ended line of the same name.
void join(std::vector<RecordedLine>& joined, RecordedLine&& part, Protocol& protocol)
{
    // A part that starts its own line is always appended as a new line, even when an ended line of
    // the same name already exists.
    if (!part.continues) {
        joined.push_back(std::move(part));
        return;
    }
    // Searching from the back makes the latest ended line of that name win. An unended line cannot
    // be continued, and the joined line takes over the part's ended state, so a continuation that
    // itself lacks an end closes off further joins.
    for (auto it = joined.rbegin(); it != joined.rend(); ++it)
        if (it->ended && it->name == part.name) {
            it->items.insert(it->items.end(), part.items.begin(), part.items.end());
            it->ended = part.ended;
            it->end_line = part.end_line;
            return;
        }
    // An orphan continuation is dropped, and only the read error remains.
    protocol.read_error(part.file, part.start_line,
                        "Fortsetzung der " + line_title(part.name) + " ohne ihren beendeten Anfang");
}

std::string summary(const ReducedLine& l)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s -> %s: Hoehenunterschied %.5f m, Laenge %.5f km, %d %s", l.from.c_str(),
                  l.to.c_str(), l.dh, l.length_km, l.setups, l.setups == 1 ? "Aufstellung" : "Aufstellungen");
    return line_title(l.name) + " " + buf;
}

// A longer name would shift the fixed columns of the record. The first offender is reported as a
// read error, and import_recordings then stops.
bool names_fit(const ReducedLine& l, Protocol& protocol)
{
    for (const std::string* n : {&l.from, &l.to})
        if (n->size() > kNameWidth) {
            protocol.read_error(l.file, l.start_line,
                                "Punktname " + *n + " ist laenger als 11 Zeichen (Spalten der Steuerdatei)");
            return false;
        }
    return true;
}

std::vector<LevellingOutput> form_records(const ImportResult& r, const ImportOptions& opt)
{
    std::vector<LevellingOutput> out;
    // With the mean option, back runs of pairs are marked here and skipped, because their figures
    // enter the forward run's record.
    std::vector<bool> merged(r.lines.size(), false);
    if (opt.mean_of_runs)
        for (const RunPair& p : r.pairs) merged[p.back] = true;
    // Numbers count only written records, so incomplete lines and merged back runs leave no gaps.
    int nr = opt.first_number;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const ReducedLine& l = r.lines[i];
        if (!l.complete || merged[i]) continue;
        LevellingOutput rec{nr++, l.from, l.to, l.dh, l.length_km, !l.passed};
        if (opt.mean_of_runs)
            for (const RunPair& p : r.pairs)
                if (p.forward == i) {
                    const ReducedLine& b = r.lines[p.back];
                    // The back run was levelled the other way, so its dh is subtracted. For
                    // example, forward 1.2340 and back -1.2346 give 1.2343.
                    rec.dh = 0.5 * (l.dh - b.dh);
                    // The mean of two runs weighs as one run of half the mean length.
                    rec.length_km = 0.25 * (l.length_km + b.length_km);
                    // The mean record is struck if either run failed its check.
                    rec.struck = !l.passed || !b.passed;
                }
        out.push_back(rec);
    }
    return out;
}

}  // namespace

int ImportResult::exit_code() const
{
    // Read errors outrank failed checks.
    if (protocol.has_read_errors()) return 2;
    return protocol.all_checks_passed() ? 0 : 1;
}

ImportResult import_recordings(const std::vector<SourceText>& files, const ImportOptions& opt)
{
    ImportResult r;
    std::vector<RecordedLine> joined;
    for (const SourceText& src : files) {
        std::vector<RecordedLine> parts = read_recording(src, r.protocol);
        // The protocol is shared by all files, so once any earlier file has caused a read error,
        // an empty later file is not reported.
        if (parts.empty() && !r.protocol.has_read_errors())
            r.protocol.read_error(src.name, 0, "keine Nivellementlinie (kein Linienanfang)");
        for (RecordedLine& part : parts) join(joined, std::move(part), r.protocol);
    }
    // A read error in any file ends here, leaving lines, pairs and records empty.
    if (r.protocol.has_read_errors()) return r;
    for (const RecordedLine& line : joined) {
        ReducedLine l = reduce_line(line, opt.reduction, r.protocol);
        if (l.complete) {
            r.protocol.note(l.file, l.start_line, summary(l));
            // An overlong name ends the import partway through, so pair_runs and form_records are
            // not reached and records stays empty.
            if (!names_fit(l, r.protocol)) return r;
        } else {
            r.protocol.note(l.file, l.start_line,
                            line_title(l.name) + " unvollstaendig: kein Datensatz geschrieben");
        }
        // Incomplete lines are kept so that positions in r.lines stay aligned with what pair_runs
        // and form_records index; form_records skips them.
        r.lines.push_back(std::move(l));
    }
    r.pairs = pair_runs(r.lines, opt.runs_k, r.protocol);
    r.records = form_records(r, opt);
    return r;
}

std::string protocol_with_verdict(const ImportResult& r)
{
    const int code = r.exit_code();
    // The verdict line follows the exit code.
    return r.protocol.text() + (code == 0   ? "Alle Pruefungen bestanden.\n"
                                : code == 1 ? "Nicht alle Pruefungen bestanden.\n"
                                            : "Nicht lesbar: keine Datensaetze geschrieben.\n");
}

std::string levelling_record_text(const LevellingOutput& r)
{
    char buf[128];
    // The widths add up to 4+1+11+1+11+15+10 = 53 columns, so a struck record's mark occupies
    // columns 54-58.
    std::snprintf(buf, sizeof buf, "%4d %-11s %-11s%15.5f%10.5f%s", r.nr, r.from.c_str(), r.to.c_str(), r.dh,
                  r.length_km, r.struck ? kStruckMark : "");
    return buf;
}

}  // namespace kamir::fieldbook
