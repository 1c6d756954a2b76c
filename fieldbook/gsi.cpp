/*
 * Parses GSI-8 and GSI-16 levelling text into recorded lines. Each text line is split into words,
 * and the first word's index picks a code block (41) or a measurement block (11). The blocks drive
 * one LineBuilder, which keeps its state from one text line to the next, so line order matters.
 * Errors and skipped words go to the Protocol with file and line. A faulty text line or block is
 * dropped and reading goes on.
 */
#include "gsi.h"

#include <optional>
#include <sstream>

#include "linebuilder.h"

namespace kamir::fieldbook {

namespace {



// One whitespace-separated GSI word, split into its fields.
struct Word {
    int index = 0;       // word index
    std::string info;    // positions 3 or 4 to 6
    char units = '.';    // position 6
    bool negative = false;
    std::string data;    // 8 or 16 characters
    int number = 0;      // position in the line, 1-based
    std::string text;    // as it stands
};

// An empty string counts as not digits, so an empty data field is reported as unreadable.
bool digits_only(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Words 11 and 41 start a block and carry the block number in positions
// 3-6; the other word indices of levelling have two or three digits.
std::optional<Word> split_word(const std::string& text, std::size_t width, int number)
{
    // A word must be exactly seven header characters plus the data width: 15 characters for GSI-8,
    // 23 for GSI-16.
    if (text.size() != 7 + width) return std::nullopt;
    Word w;
    w.number = number;
    w.text = text;
    const std::string head = text.substr(0, 2);
    if (!digits_only(head)) return std::nullopt;
    // In "331.08+00012345" the third character is a digit, so the index is 331, info is ".08", the
    // unit is '8' and the data is "00012345". Words 11 and 41 always take two digits.
    const bool three = head != "11" && head != "41" && text[2] >= '0' && text[2] <= '9';
    w.index = std::stoi(three ? text.substr(0, 3) : head);
    w.info = text.substr(three ? 3 : 2, three ? 3 : 4);
    w.units = text[5];
    // The seventh character must be a sign. Otherwise the word is rejected.
    if (text[6] != '+' && text[6] != '-') return std::nullopt;
    w.negative = text[6] == '-';
    w.data = text.substr(7);
    return w;
}

// Text data without the padding zeros in front ("00001001" reads "1001").
std::string text_value(const Word& w)
{
    std::string s = w.data;
    const std::size_t first = s.find_first_not_of("0?. ");
    return first == std::string::npos ? (s.find('0') != std::string::npos ? "0" : "") : s.substr(first);
}

class GsiReader {
public:
    GsiReader(const std::string& file, Protocol& p) : file_(file), protocol_(p), builder_(file, p) {}

    void read_line(const TextLine& l);
    std::vector<RecordedLine> finish() { return builder_.finish(); }

private:
    void bad_word(long line, const Word& w, const std::string& why)
    {
        protocol_.read_error(file_, line, "Wort " + std::to_string(w.number) + " \"" + w.text + "\": " + why);
    }
    std::optional<double> length(long line, const Word& w, double& unit);
    void code_block(long line, const std::vector<Word>& words);
    void measurement_block(long line, const std::vector<Word>& words);

    const std::string& file_;
    Protocol& protocol_;
    LineBuilder builder_;
};

std::optional<double> GsiReader::length(long line, const Word& w, double& unit)
{
    // The unit digit gives metres per data unit, which is handed back through `unit`. Digits 0 and
    // 1 give 1e-3, digits 6 and 7 give 1e-4, and 8 gives 1e-5; the odd digits are scaled by kFoot.
    // Any other digit is reported and yields nothing.
    switch (w.units) {
    case '0': unit = 1e-3; break;
    case '1': unit = 1e-3 * kFoot; break;
    case '6': unit = 1e-4; break;
    case '7': unit = 1e-4 * kFoot; break;
    case '8': unit = 1e-5; break;
    default:
        bad_word(line, w, std::string("Einheitenziffer '") + w.units + "' ist keine Laengeneinheit");
        return std::nullopt;
    }
    if (!digits_only(w.data)) {
        bad_word(line, w, "Zahlenwert nicht lesbar");
        return std::nullopt;
    }
    // With unit 8, data "00012345" gives 12345 × 1e-5 = 0.12345. At most 16 digits always fit in a
    // long long.
    const double v = static_cast<double>(std::stoll(w.data)) * unit;
    return w.negative ? -v : v;
}

void GsiReader::read_line(const TextLine& l)
{
    std::string text = l.text;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.empty()) return;
    std::size_t width = 8;
    // A leading '*' marks a line of 16-character data words.
    if (text[0] == '*') {
        width = 16;
        text.erase(0, 1);
    }
    std::istringstream in(text);
    std::vector<Word> words;
    std::string token;
    // Words are numbered from 1 for messages. The first malformed word drops the whole text line.
    for (int n = 1; in >> token; ++n) {
        const std::optional<Word> w = split_word(token, width, n);
        if (!w) {
            protocol_.read_error(file_, l.number,
                                 "Wort " + std::to_string(n) + " \"" + token + "\" ist kein GSI-" +
                                     std::to_string(width) + "-Wort");
            return;
        }
        words.push_back(*w);
    }
    if (words.empty()) return;
    if (words.front().index == 41) {
        code_block(l.number, words);
    } else if (words.front().index == 11) {
        measurement_block(l.number, words);
    } else {
        bad_word(l.number, words.front(), "ein Block beginnt mit Wortindex 11 oder 41");
    }
}

void GsiReader::code_block(long line, const std::vector<Word>& words)
{
    std::string name, third;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Words 42 and 43 give the name and the third value. A later repeat overrides an earlier
        // one.
        if (words[i].index == 42) name = text_value(words[i]);
        else if (words[i].index == 43) third = text_value(words[i]);
    }
    const std::string code = text_value(words.front());
    // Code 1 starts a line with the method from word 43, 2 resumes a line, 3 ends one, and 4
    // strikes the last reading. Any other code is noted and skipped.
    if (code == "1") {
        Method m;
        if (!method_from_text(third, m)) {
            protocol_.read_error(file_, line,
                                 "Linienanfang ohne bekannte Messmethode in Wort 43 (\"" + third +
                                     "\"; BF, BFFB, BBFF, aBF oder aBFFB)");
            return;
        }
        builder_.start(line, name, m);
    } else if (code == "2") {
        builder_.resume(line, name);
    } else if (code == "3") {
        if (!third.empty()) {
            // A setup count must be all digits and at most six long. An unreadable count drops the
            // block without ending the line.
            if (!digits_only(third) || third.size() > 6) {
                protocol_.read_error(file_, line, "Anzahl der Aufstellungen in Wort 43 nicht lesbar: " + third);
                return;
            }
            // The setup count is added before end, so it belongs to the line being closed.
            builder_.add(line, GivenValue{Given::SetupCount, "", std::stod(third), 1.0, line});
        }
        builder_.end(line, name);
    } else if (code == "4") {
        if (!builder_.strike_last_reading())
            protocol_.read_error(file_, line, "Streichung ohne vorangehende Ablesung");
    } else {
        protocol_.note(file_, line, "Codeblock " + code + " uebersprungen");
    }
}

void GsiReader::measurement_block(long line, const std::vector<Word>& words)
{
    // The point name is the data of word 11 itself.
    const std::string point = text_value(words.front());
    std::optional<Reading> reading;
    double distance = 0.0, distance_unit = 0.0;
    bool has_distance = false;
    std::vector<GivenValue> given;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const Word& w = words[i];
        double unit = 0.0;
        Sight sight = Sight::Back;
        Given kind = Given::Height;
        // This first switch filters indices and sets the sight of a reading. An unknown index is
        // noted and skipped, and the rest of the block is still read.
        switch (w.index) {
        case 331: case 335: sight = Sight::Back; break;
        case 332: case 336: sight = Sight::Fore; break;
        case 333: sight = Sight::Intermediate; break;
        case 32: case 83: case 571: case 572: case 573: case 574: break;
        default:
            protocol_.note(file_, line,
                           "Wort " + std::to_string(w.number) + ": Wortindex " + std::to_string(w.index) +
                               " unbekannt, uebersprungen");
            continue;
        }
        const std::optional<double> v = length(line, w, unit);
        // An unreadable length drops the whole block, including any reading or given value already
        // gathered. length has already reported why.
        if (!v) return;
        switch (w.index) {
        case 32:
            distance = *v;
            distance_unit = unit;
            has_distance = true;
            break;
        case 331: case 332: case 333: case 335: case 336:
            // A block may carry only one staff reading. A second one drops the block.
            if (reading) {
                bad_word(line, w, "zweite Ablesung im selben Block");
                return;
            }
            reading = Reading{};
            reading->sight = sight;
            reading->point = point;
            reading->staff = *v;
            reading->unit = unit;
            reading->line = line;
            break;
        // Indices 83 and 571-574 become given values for the block's point. 574 falls through to
        // LineLength.
        default:
            kind = w.index == 83    ? Given::Height
                   : w.index == 571 ? Given::StationDifference
                   : w.index == 572 ? Given::StationDifferenceSum
                   : w.index == 573 ? Given::DistanceBalance
                                    : Given::LineLength;
            given.push_back({kind, point, *v, unit, line});
        }
    }
    // The distance is attached after the loop, so word 32 may stand before or after the reading.
    // Without word 32 the distance stays 0 and has_distance stays false.
    if (reading) {
        reading->distance = distance;
        reading->has_distance = has_distance;
        reading->distance_unit = distance_unit;
        builder_.add(line, *reading);
    }
    // Given values go to the builder after the reading, in the order of the block.
    for (GivenValue& g : given) builder_.add(line, g);
}

}  // namespace

// One reader per file. finish runs only after every text line has been fed, so an open line at the
// end is closed by the builder.
std::vector<RecordedLine> read_gsi(const std::string& file, const std::vector<TextLine>& lines,
                                   Protocol& protocol)
{
    GsiReader reader(file, protocol);
    for (const TextLine& l : lines) reader.read_line(l);
    return reader.finish();
}

}  // namespace kamir::fieldbook
