/*
 * Turns the text lines of an M5 recording into recorded levelling lines. M5Reader takes the lines
 * one at a time: it checks the "For M5" prefix, cuts out the fixed-column information block and up
 * to three value blocks, and passes the results to a LineBuilder. Text lines start, resume or end
 * a line in the builder, and point lines add at most one Reading plus any GivenValues. An
 * unreadable number, unit or block type goes to the Protocol as a read error, and the whole line
 * is then dropped. read_m5 feeds every line in order and returns what the builder finishes.
 */
#include "m5.h"

#include <array>
#include <optional>
#include <sstream>

#include "linebuilder.h"

namespace kamir::fieldbook {

namespace {



// One value block after parsing: value is in metres (feet already converted), and unit is the size
// of its last recorded digit, also in metres.
struct ValueBlock {
    std::string type;
    double value = 0.0;
    double unit = 1e-5;  // last digit in metres
    int number = 0;      // 3, 4 or 5: block number as the format counts them
};

// Strips spaces only, not tabs; an empty or all-space string gives "", so "  KD1 " becomes "KD1".
std::string trimmed(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Takes `width` characters from the 1-based column `first`; substr stops at the end of the line,
// so a short line gives a shorter field, and a line ending before `first` gives "".
std::string columns(const std::string& line, std::size_t first, std::size_t width)
{
    if (line.size() < first) return "";
    return line.substr(first - 1, width);
}

// Splits on whitespace, so the point number is simply the first word of the information block.
std::vector<std::string> tokens(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// file_ and protocol_ are references, so the file name and protocol must outlive the reader;
// read_m5 keeps both alive for the reader's whole life.
class M5Reader {
public:
    M5Reader(const std::string& file, Protocol& p) : file_(file), protocol_(p), builder_(file, p) {}

    void read_line(const TextLine& l);
    std::vector<RecordedLine> finish() { return builder_.finish(); }

private:
    bool value_blocks(const TextLine& l, std::vector<ValueBlock>& out);
    void text_line(long line, const std::string& info);
    void point_line(long line, const std::string& point, const std::vector<ValueBlock>& blocks, bool struck);

    const std::string& file_;
    Protocol& protocol_;
    LineBuilder builder_;
};

bool M5Reader::value_blocks(const TextLine& l, std::vector<ValueBlock>& out)
{
    // Block 3 starts at column 50: type in 50-51, value in 53-66, unit in 68-71, and the message
    // range is given as 50-71.
    constexpr std::array<std::size_t, 3> kStart{50, 73, 96};
    for (std::size_t b = 0; b < kStart.size(); ++b) {
        const std::size_t c = kStart[b];
        ValueBlock v;
        v.number = static_cast<int>(b) + 3;
        v.type = trimmed(columns(l.text, c, 2));
        const std::string value = trimmed(columns(l.text, c + 3, 14));
        const std::string unit = trimmed(columns(l.text, c + 18, 4));
        // A block counts as empty when its type and value are blank; a unit left standing alone is
        // ignored.
        if (v.type.empty() && value.empty()) continue;
        const std::string where = "Wert " + std::to_string(v.number) + " (Spalten " + std::to_string(c) + "-" +
                                  std::to_string(c + 21) + ")";
        int decimals = 0;
        // On any failure the blocks already pushed stay in `out`, but read_line drops the whole
        // line anyway.
        if (!parse_decimal(value, v.value, decimals)) {
            protocol_.read_error(file_, l.number, where + ": Zahl \"" + value + "\" nicht lesbar");
            return false;
        }
        double scale = 1.0;
        // The unit must be exactly "m" or "ft" after trimming, so a blank unit beside a value is a
        // read error.
        if (unit == "ft") scale = kFoot;
        else if (unit != "m") {
            protocol_.read_error(file_, l.number, where + ": Einheit \"" + unit + "\" (erwartet m oder ft)");
            return false;
        }
        v.value *= scale;
        v.unit = scale;
        // The last digit is the scale divided by ten once per decimal that parse_decimal reports:
        // "m" with 5 decimals gives 1e-5, and "ft" with 4 decimals gives 0.3048e-4 m.
        for (int d = 0; d < decimals; ++d) v.unit /= 10.0;
        out.push_back(v);
    }
    return true;
}

void M5Reader::read_line(const TextLine& l)
{
    if (trimmed(l.text).empty()) return;
    // rfind with position 0 only matches at the very start, so it works as a starts-with test.
    if (l.text.rfind("For M5", 0) != 0) {
        protocol_.read_error(file_, l.number, "Zeile beginnt nicht mit \"For M5\"");
        return;
    }
    const std::string type = trimmed(columns(l.text, 18, 3));
    // Kept untrimmed; text_line and tokens split it on whitespace later.
    const std::string info = columns(l.text, 22, 27);
    // Any non-space character in column 119 strikes the line.
    const bool struck = !trimmed(columns(l.text, 119, 1)).empty();
    std::vector<ValueBlock> blocks;
    // Value blocks are parsed before the type is checked, so a text line with a broken value block
    // is also dropped with a read error.
    if (!value_blocks(l, blocks)) return;
    if (type == "TO" || type == "TI") {
        // A struck text line is ignored, so it can't start, resume or end a line.
        if (!struck) text_line(l.number, info);
        return;
    }
    // Matched by prefix, so "KD1" and "PI1" and any longer codes with these prefixes all count as
    // point lines.
    if (type.rfind("KD", 0) != 0 && type.rfind("PI", 0) != 0) {
        protocol_.read_error(file_, l.number, "Informationsblock \"" + type + "\" (Spalten 18-20) unbekannt");
        return;
    }
    const std::vector<std::string> t = tokens(info);
    point_line(l.number, t.empty() ? "" : t.front(), blocks, struck);
}

void M5Reader::text_line(long line, const std::string& info)
{
    const std::vector<std::string> t = tokens(info);
    if (t.empty()) return;
    // The name is the last word, but only when there are at least two words; a lone "Cont-Line"
    // gives an empty name.
    const std::string name = t.size() >= 2 ? t.back() : "";
    if (t.front() == "Start-Line") {
        Method m;
        if (t.size() < 2 || !method_from_text(t[1], m)) {
            protocol_.read_error(file_, line,
                                 "Linienanfang ohne bekannte Messmethode (Spalten 22-48: \"" + trimmed(info) +
                                     "\"; BF, BFFB, BBFF, aBF oder aBFFB)");
            return;
        }
        // A start needs three words before it keeps a name: "Start-Line BF" gets an empty name and
        // not "BF".
        builder_.start(line, t.size() >= 3 ? name : "", m);
    } else if (t.front() == "Cont-Line") {
        builder_.resume(line, name);
    } else if (t.front() == "End-Line") {
        // A text line with any other first word is ignored without a finding.
        builder_.end(line, name);
    }
}

void M5Reader::point_line(long line, const std::string& point, const std::vector<ValueBlock>& blocks,
                          bool struck)
{
    // A line holds at most one reading; the sight distance and the given values are gathered first
    // and then attached or added.
    std::optional<Reading> reading;
    const ValueBlock* distance = nullptr;
    std::vector<GivenValue> given;
    for (const ValueBlock& v : blocks) {
        const std::string& t = v.type;
        if (t == "Rb" || t == "Rf" || t == "Rz") {
            if (reading) {
                protocol_.read_error(file_, line, "Wert " + std::to_string(v.number) + ": zweite Ablesung in der Zeile");
                // A second reading rejects the whole line, so nothing from it reaches the builder,
                // not even the first reading.
                return;
            }
            reading = Reading{};
            reading->sight = t == "Rb" ? Sight::Back : t == "Rf" ? Sight::Fore : Sight::Intermediate;
            reading->point = point;
            reading->staff = v.value;
            reading->unit = v.unit;
            reading->struck = struck;
            reading->line = line;
        } else if (t == "HD") {
            // Points into `blocks`, which outlives this loop; an HD on a line without a reading is
            // dropped.
            distance = &v;
        } else if (t == "Z" || t == "Sh" || t == "Dz" || t == "Db" || t == "Df") {
            const Given kind = t == "Z"    ? Given::Height
                               : t == "Sh" ? Given::HeightDifference
                               : t == "Dz" ? Given::StationDifference
                               : t == "Db" ? Given::BackDistances
                                           : Given::ForeDistances;
            given.push_back({kind, point, v.value, v.unit, line});
        } else {
            protocol_.note(file_, line,
                           "Wert " + std::to_string(v.number) + ": Typ \"" + t + "\" unbekannt, uebersprungen");
        }
    }
    if (reading) {
        if (distance) {
            reading->distance = distance->value;
            reading->distance_unit = distance->unit;
            reading->has_distance = true;
        }
        // The reading is added before the line's given values, so the Reducer already holds an
        // intermediate sight when the height recorded on the same line arrives.
        builder_.add(line, *reading);
    }
    // A struck reading still goes to the builder, marked struck, but the given values of a struck
    // line are dropped.
    if (struck) return;
    for (const GivenValue& g : given) builder_.add(line, g);
}

}  // namespace

std::vector<RecordedLine> read_m5(const std::string& file, const std::vector<TextLine>& lines,
                                  Protocol& protocol)
{
    M5Reader reader(file, protocol);
    for (const TextLine& l : lines) reader.read_line(l);
    return reader.finish();
}

}  // namespace kamir::fieldbook
