/*
 * Drives the import of level recordings from the front end. previewImport reads the files and
 * hands them to the fieldbook library, which gives the protocol, the records and an exit code that
 * is turned into a verdict. saveRecords and appendRecords then write those records after the
 * checks and the questions put to an ImportDialogue. Appending first builds the whole new
 * control-file text in memory with planAppend, so a refusal leaves the file untouched. Each write
 * is read back to confirm it.
 */
#include "recordingimport.h"

#include "inputprotection.h"

#include "fieldbook/controllines.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fb = kamir::fieldbook;

namespace {

// Records as the console program writes them on this system.
#if defined(_WIN32)
constexpr const char* nativeLineEnd = "\r\n";
#else
constexpr const char* nativeLineEnd = "\n";
#endif

constexpr int highestRecordNumber = 9999;  // the number's field is I4

std::optional<std::string> readWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Binary mode keeps CR bytes, so comparisons with the original and the detection of line ends
    // see the file exactly as stored.
    std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return content;
}

// Writes the whole file and reads it back; false when it does not hold
// the content afterwards.
bool writeWhole(const std::string& path, const std::string& content)
{
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        // Closing the stream at the end of this block comes before the read-back.
        if (!file || !file.write(content.data(), static_cast<std::streamsize>(content.size())).flush())
            return false;
    }
    // The optionals are compared, so an unreadable file gives nothing and never equals the
    // content.
    return readWhole(path) == content;
}

std::string count(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " Datensatz" : " Datensätze");
}

// The question before writing records of a failed check; true to go on.
bool confirmedDespiteChecks(const ImportPreview& preview, ImportDialogue& dialogue)
{
    if (preview.verdict == ImportVerdict::Unreadable || preview.records.empty()) {
        dialogue.tell(preview.verdict == ImportVerdict::Unreadable
                          ? "Die Aufzeichnungen sind nicht lesbar: es wird nichts geschrieben. "
                            "Die Gründe stehen im Protokoll."
                          : "Es gibt keine Datensätze zu schreiben.",
                      true);
        return false;
    }
    return preview.verdict == ImportVerdict::Passed ||
           dialogue.ask("Nicht alle Prüfungen bestanden (siehe Protokoll)! Datensätze von Linien, die eine "
                        "Prüfung nicht bestanden haben, sind gestrichen (PRUEF), Linien mit fehlenden "
                        "Datensätzen fehlen ganz. Trotzdem schreiben?");
}

// The lines of a text, each with its line end.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // A last line without '\n' is kept as it stands: "a\nb" gives "a\n" and "b". Joining the
        // pieces gives back the text byte for byte, which planAppend relies on.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// The line with its first value, which must read `value`, replaced by
// `replacement`; nothing when the value is written in another form.
std::optional<std::string> withFirstValue(const std::string& line, int value, int replacement)
{
    const std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::nullopt;
    const std::size_t end = line.find_first_of(" \t,/\r\n", begin);
    const std::string token = line.substr(begin, end - begin);
    const std::size_t digits = token.starts_with('+') ? 1 : 0;
    int read = 0;
    const auto [rest, error] = std::from_chars(token.data() + digits, token.data() + token.size(), read);
    // Only a whole token that is a plain integer equal to value passes. With value 12, "12" and
    // "+12" pass, while "12." fails because its '.' is left unparsed, and a lone "+" fails on its
    // size.
    if (error != std::errc() || rest != token.data() + token.size() || token.size() == digits || read != value)
        return std::nullopt;
    // Only the token is replaced; the indentation before it and the rest of the line, line end
    // included, stay. "   12  5" with 15 becomes "   15  5".
    return line.substr(0, begin) + std::to_string(replacement) + line.substr(begin + token.size());
}

struct AppendPlan {
    std::string refusal;  // empty: the plan may be carried out
    std::string original, appended;
    int firstNumber = 1, recordsBefore = 0;
};

AppendPlan planAppend(const ImportPreview& preview, const std::string& control)
{
    AppendPlan plan;
    const fb::ControlLines lines = fb::read_control_lines(control);
    const auto original = readWhole(control);
    const std::string stop = " Es wird nichts angehängt.";
    if (!lines.error.empty() || !original) {
        plan.refusal = "Die Eingabedatei ist nicht lesbar: " + lines.error + "." + stop;
        return plan;
    }
    if (!lines.with_lengths) {
        plan.refusal = "Die Eingabedatei " + control +
                       " rechnet ohne Genauigkeitsmodell (IMODNIV 0): die Längen der Datensätze würden als "
                       "Standardabweichungen gelesen." + stop;
        return plan;
    }
    plan.original = *original;
    plan.recordsBefore = lines.records;
    // Numbering continues after the highest number in the file, not after the record count:
    // records numbered up to 40 give new ones from 41.
    plan.firstNumber = lines.highest_nr + 1;
    const int added = static_cast<int>(preview.records.size());
    // A highest number of 9990 and 10 new records would end at 10000, beyond the four-digit field,
    // so the plan is refused.
    if (plan.firstNumber + added - 1 > highestRecordNumber) {
        plan.refusal = "Die Nummern der Datensätze gingen über " + std::to_string(highestRecordNumber) + "." + stop;
        return plan;
    }
    std::vector<std::string> fileLines = splitLines(plan.original);
    // records_line counts from 1. A value of 0 wraps to a huge index, fails the bound check and
    // leads to the refusal below.
    const auto countLine = static_cast<std::size_t>(lines.records_line - 1);
    const auto raised = countLine < fileLines.size()
                            ? withFirstValue(fileLines[countLine], lines.records, lines.records + added)
                            : std::nullopt;
    if (!raised) {
        plan.refusal = "Die Zahl der Nivellement-Datensätze (INIV) steht in Zeile " +
                       std::to_string(lines.records_line) + " nicht als einfache Zahl." + stop;
        return plan;
    }
    fileLines[countLine] = *raised;
    // New lines end as the file's own lines do.
    const char* lineEnd = plan.original.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const auto after = static_cast<std::size_t>(lines.last_line);
    // When the records follow a last line that has no line end, that line gets one first, so the
    // first record does not run into it.
    if (after == fileLines.size() && !fileLines.empty() && !fileLines.back().ends_with('\n'))
        fileLines.back() += lineEnd;
    // Inserting at index last_line puts the records below the line of that 1-based number; min
    // turns an index past the end into an append.
    fileLines.insert(fileLines.begin() + static_cast<std::ptrdiff_t>(std::min(after, fileLines.size())),
                     preview.recordLines(plan.firstNumber, lineEnd));
    for (const std::string& line : fileLines)
        plan.appended += line;
    return plan;
}

} // namespace

ImportTolerances defaultTolerances()
{
    const fb::ImportOptions options;
    // The library keeps tolerances in metres and the front end shows millimetres, so 0.0003
    // appears as 0.3.
    return {options.reduction.station_tolerance * 1000.0, options.runs_k * 1000.0, options.mean_of_runs};
}

std::string ImportPreview::recordLines(int firstNumber, const char* lineEnd) const
{
    std::string text;
    int nr = firstNumber;
    // Each record is taken by value, so renumbering leaves the preview unchanged; the numbers run
    // firstNumber, firstNumber+1, and so on.
    for (fb::LevellingOutput record : records) {
        record.nr = nr++;
        text += fb::levelling_record_text(record) + lineEnd;
    }
    return text;
}

ImportPreview previewImport(const std::vector<std::string>& recordings, const ImportTolerances& tolerances)
{
    fb::ImportOptions options;
    options.reduction.station_tolerance = tolerances.stationMillimetres / 1000.0;
    options.runs_k = tolerances.kMillimetres / 1000.0;
    options.mean_of_runs = tolerances.meanOfRuns;

    ImportPreview preview;
    preview.recordings = recordings;
    std::vector<fb::SourceText> sources;
    for (const std::string& name : recordings) {
        auto content = readWhole(name);
        if (!content) {
            // One unreadable file stops the preview. The records stay empty and the verdict keeps
            // its default Unreadable, so neither saveRecords nor appendRecords will write.
            preview.protocol = "FEHLER: Datei " + name + " nicht lesbar\n";
            return preview;
        }
        sources.push_back({name, std::move(*content)});
    }
    const fb::ImportResult result = fb::import_recordings(sources, options);
    preview.protocol = fb::protocol_with_verdict(result);
    preview.records = result.records;
    const int code = result.exit_code();
    preview.verdict = code == 0 ? ImportVerdict::Passed : code == 1 ? ImportVerdict::CheckFailed : ImportVerdict::Unreadable;
    return preview;
}

bool saveRecords(const ImportPreview& preview, const RunFiles& run, ImportDialogue& dialogue)
{
    if (!confirmedDespiteChecks(preview, dialogue))
        return false;
    const auto target = dialogue.chooseTarget();
    if (!target)
        return false;
    // The target is checked against each recording and both run inputs before the overwrite
    // question, so an input never reaches that question.
    for (const std::string& recording : preview.recordings)
        if (sameFile(*target, recording)) {
            dialogue.tell("Die Datei " + *target + " ist eine der Aufzeichnungen! Bitte wählen Sie einen anderen Namen.",
                          true);
            return false;
        }
    for (const auto& [input, role] : {std::pair{run.control, "Eingabedatei"}, std::pair{run.coordinates, "Koordinatendatei"}})
        if (sameFile(*target, input)) {
            dialogue.tell("Die Datei " + *target + " ist die " + role + "! Bitte wählen Sie einen anderen Namen.", true);
            return false;
        }
    std::error_code error;
    // exists returns false when it fails and sets error, so in that case the write goes ahead
    // without a question.
    if (std::filesystem::exists(std::filesystem::path(*target), error) &&
        !dialogue.ask("Die Datei " + *target + " existiert bereits. Soll sie überschrieben werden?"))
        return false;
    // Saved files are numbered from 1 and use the system's line end; appended records follow the
    // control file's own line ends.
    if (!writeWhole(*target, preview.recordLines(1, nativeLineEnd))) {
        dialogue.tell("Die Datei " + *target + " ist nicht schreibbar.", true);
        return false;
    }
    dialogue.tell(count(preview.records.size()) + " in " + *target + " geschrieben.", false);
    return true;
}

bool appendRecords(const ImportPreview& preview, const std::string& control, ImportDialogue& dialogue)
{
    if (control.empty()) {
        dialogue.tell("Bitte geben Sie eine Eingabedatei vor!", true);
        return false;
    }
    if (!confirmedDespiteChecks(preview, dialogue))
        return false;
    const AppendPlan plan = planAppend(preview, control);
    if (!plan.refusal.empty()) {
        dialogue.tell(plan.refusal, true);
        return false;
    }
    const std::size_t added = preview.records.size();
    const std::string numbers = added == 1 ? "Nr. " + std::to_string(plan.firstNumber)
                                           : "Nr. " + std::to_string(plan.firstNumber) + " bis " +
                                                 std::to_string(plan.firstNumber + static_cast<int>(added) - 1);
    const std::string counts = std::to_string(plan.recordsBefore) + " auf " +
                               std::to_string(plan.recordsBefore + static_cast<int>(added));
    if (!dialogue.ask(count(added) + " (" + numbers + ") an die Eingabedatei " + control +
                      " anhängen? Die Zahl der Nivellement-Datensätze (INIV) steigt von " + counts + "."))
        return false;
    // The file may have been edited while the question was open.
    if (readWhole(control) != plan.original) {
        dialogue.tell("Die Eingabedatei " + control + " hat sich inzwischen geändert: es wird nichts angehängt.", true);
        return false;
    }
    if (!writeWhole(control, plan.appended)) {
        // After a failed write, the original bytes kept in the plan are written back and checked,
        // and the message says whether that worked.
        const bool restored = writeWhole(control, plan.original);
        dialogue.tell("Die Eingabedatei " + control + " ist nicht schreibbar" +
                          (restored ? "; sie ist unverändert." : "; ihr alter Inhalt ließ sich nicht wiederherstellen!"),
                      true);
        return false;
    }
    dialogue.tell(count(added) + " an " + control + " angehängt (INIV von " + counts + ").", false);
    return true;
}
