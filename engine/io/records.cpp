/*
 * Turns input text into numbers for fixed-column records and free-format reads, and throws
 * InputError with file, line, field and found text when that fails. FixedRecord::real and integer
 * cut their columns from the stored line, strip the blanks and hand the rest to parse_real_text or
 * parse_int_text. ListRead keeps one line with a read position, a slash flag, comma state and a
 * pending repeat. next_token moves through that state and runs onto further lines, and integer or
 * real parse each token without stripping blanks.
 */
#include "io/records.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace kamir::io {

namespace {

// Compared with the magnitude after rounding, so 1e15 itself is accepted and anything larger is
// refused.
constexpr double kLargestValue = 1e15;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Leaves out the blanks of `s` (they are ignored wherever they stand);
// the text goes to `small` when it fits, else to `large`.
template <std::size_t N>
std::string_view strip_blanks(std::string_view s, std::array<char, N>& small, std::string& large)
{
    // The stripped text is never longer than s, so `small` is enough whenever s.size() <= N.
    char* out = small.data();
    if (s.size() > N) {
        large.resize(s.size());
        out = large.data();
    }
    std::size_t n = 0;
    for (char c : s)
        if (!is_blank(c)) out[n++] = c;
    return {out, n};
}

bool all_digits(std::string_view s)
{
    // Empty counts as not digits: "1.5E" and a list count like "*5" are refused through this.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits only (checked by the caller), at most 10 of them after leading
// zeros.
long long digits_value(std::string_view digits)
{
    long long v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

// Rounds the decimal number [-]digits x 10^exp10 to the nearest double,
// exactly once.
double decimal_value(bool neg, std::string_view digits, long exp10)
{
    std::array<char, 96> small;
    std::string large;
    // The extra 24 bytes hold the sign, the 'e', the exponent of a long with its sign, and a
    // terminator. For example digits "123456" with exp10 -4 become "123456e-4", which reads
    // 12.3456.
    const std::size_t size = digits.size() + 24;
    char* const first = size <= small.size() ? small.data() : (large.resize(size), large.data());
    char* out = first;
    if (neg) *out++ = '-';
    out = std::copy(digits.begin(), digits.end(), out);
    *out++ = 'e';
    // The last byte is kept free for the '\0' that strtod needs below.
    out = std::to_chars(out, first + size - 1, exp10).ptr;
    double v = 0.0;
    if (std::from_chars(first, out, v).ec == std::errc()) return v;
    // Beyond the range of doubles: what strtod makes of it (an infinity
    // is refused by the caller, an underflow reads as zero).
    *out = '\0';
    return std::strtod(first, nullptr);
}

// Parses [sign] digits [. digits] [exponent] where the exponent is a
// letter E/D/Q with optional sign, or a bare sign, followed by digits.
// `implied` decimals apply when no point is written.
std::optional<double> parse_real_text(std::string_view s, int implied)
{
    // A blank fixed field reads as 0.
    if (s.empty()) return 0.0;
    std::size_t i = 0;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') {
        neg = s[i] == '-';
        ++i;
    }
    // The mantissa's digits without the point.
    std::array<char, 64> small;
    std::string large;
    // Mantissa digits never outnumber the characters of s, so a buffer of s.size() is always
    // enough.
    char* const mant = s.size() <= small.size() ? small.data() : (large.resize(s.size()), large.data());
    std::size_t mant_digits = 0;
    bool point = false;
    int frac_digits = 0;
    // A second point ends the loop. The '.' then fails the exponent test, so "1.2.3" is refused.
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            mant[mant_digits++] = c;
            if (point) ++frac_digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point has no digits and is refused.
    if (mant_digits == 0) return std::nullopt;
    long exp10 = 0;
    if (i < s.size()) {
        // The accepted exponent forms are "1.5E3", "1.5D-3" and a bare sign as in "1.5-3". Any
        // other character, such as in "12A", is refused.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
        if (c == 'E' || c == 'D' || c == 'Q') ++i;
        else if (c != '+' && c != '-') return std::nullopt;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            eneg = s[i] == '-';
            ++i;
        }
        std::string_view ed = s.substr(i);
        // The six-character limit includes leading zeros. It keeps exp10 far inside long and keeps
        // the digits within what digits_value handles.
        if (!all_digits(ed) || ed.size() > 6) return std::nullopt;
        exp10 = static_cast<long>(digits_value(ed));
        if (eneg) exp10 = -exp10;
    }
    // Implied decimals also apply beside an exponent: "12345E2" with 2 implied gives 12345 x
    // 10^(2-2) = 12345.
    if (!point) frac_digits = implied;
    const double v = decimal_value(neg, {mant, mant_digits}, exp10 - frac_digits);
    // No quantity of the input comes near this; a larger one would make
    // squares and products of the adjustment overflow.
    if (!std::isfinite(v) || std::fabs(v) > kLargestValue) return std::nullopt;
    return v;
}

std::optional<long long> parse_int_text(std::string_view s)
{
    if (s.empty()) return 0;
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    std::string_view digits = s.substr(i);
    if (!all_digits(digits)) return std::nullopt;
    // Strip leading zeros so the length test below is about magnitude.
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Ten digits can still exceed int, so the sign is applied before the range test. -2147483648
    // passes and 2147483648 is refused.
    if (digits.size() > 10) return std::nullopt;
    long long v = digits_value(digits);
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return v;
}

// For example field "DH", col 5, width 10 gives "DH (Spalten 5-14)".
std::string field_label(std::string_view field, int col, int width)
{
    return std::string(field) + " (Spalten " + std::to_string(col) + "-" +
           std::to_string(col + width - 1) + ")";
}

}  // namespace

std::optional<double> parse_fixed_real(std::string_view field, int decimals)
{
    std::array<char, 32> small;
    std::string large;
    // Blanks are removed first, so "1 2 3" reads 123, as in Fortran fixed fields.
    return parse_real_text(strip_blanks(field, small, large), decimals);
}

std::optional<long long> parse_fixed_int(std::string_view field)
{
    std::array<char, 32> small;
    std::string large;
    return parse_int_text(strip_blanks(field, small, large));
}

std::optional<double> parse_list_real(std::string_view token)
{
    // Unlike fixed fields, an empty list token is an error rather than 0.
    if (token.empty()) return std::nullopt;
    return parse_real_text(token, 0);
}

std::optional<long long> parse_list_int(std::string_view token)
{
    if (token.empty()) return std::nullopt;
    return parse_int_text(token);
}

std::string read_line(TextFile& file, std::string_view what)
{
    std::string line;
    // The missing line is the one after the last line read, hence the +1.
    if (!file.next(line))
        throw InputError(InputError::Kind::EndOfFile, file.path(), file.line_number() + 1,
                         std::string(what), "");
    return line;
}

// The line number is taken from the file's current position, so the record must be built right
// after its line is read.
FixedRecord::FixedRecord(const TextFile& file, std::string line)
    : file_(file.path()), line_no_(file.line_number()), line_(std::move(line))
{
}

FixedRecord FixedRecord::read(TextFile& file, std::string_view what)
{
    std::string line = read_line(file, what);
    return FixedRecord(file, std::move(line));
}

std::string FixedRecord::text(int col, int width) const
{
    // For example, columns 5..8 of "abcdef" give "ef  ". Columns past the end are blanks, and
    // width <= 0 gives "".
    std::string out(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    for (int k = 0; k < width; ++k) {
        std::size_t p = static_cast<std::size_t>(col - 1 + k);
        if (p < line_.size()) out[static_cast<std::size_t>(k)] = line_[p];
    }
    return out;
}

std::string_view FixedRecord::columns(int col, int width) const
{
    // The clamps turn columns beyond the line into an empty view and a negative width into zero.
    // The view points into line_ and lives as long as the record.
    const long first = std::clamp(static_cast<long>(col) - 1, 0L, static_cast<long>(line_.size()));
    const long last = std::clamp(static_cast<long>(col) - 1 + std::max(width, 0), first,
                                 static_cast<long>(line_.size()));
    return std::string_view(line_).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
}

double FixedRecord::real(int col, int width, int decimals, std::string_view field) const
{
    // The blanks that pad a short line are ignored like any other.
    auto v = parse_fixed_real(columns(col, width), decimals);
    if (!v)
        throw InputError(InputError::Kind::NotANumber, file_, line_no_,
                         field_label(field, col, width), text(col, width));
    return *v;
}

void FixedRecord::out_of_range(int col, int width, std::string_view field) const
{
    throw InputError(InputError::Kind::OutOfRange, file_, line_no_, field_label(field, col, width), text(col, width));
}

int FixedRecord::integer(int col, int width, std::string_view field) const
{
    auto v = parse_fixed_int(columns(col, width));
    if (!v)
        throw InputError(InputError::Kind::NotAnInteger, file_, line_no_,
                         field_label(field, col, width), text(col, width));
    // parse_int_text has already limited the value to the int range.
    return static_cast<int>(*v);
}

ListRead::ListRead(TextFile& file, std::string_view what) : file_(file), what_(what) {}

void ListRead::fail(InputError::Kind k, std::string_view field, const std::string& found) const
{
    std::string label = std::string(field) + " (" + what_ + ")";
    // End of file names the line that was expected. Other errors name the current line.
    throw InputError(k, file_.path(), k == InputError::Kind::EndOfFile ? file_.line_number() + 1
                                                                        : file_.line_number(),
                     label, found);
}

bool ListRead::fill_line(std::string_view field)
{
    if (!file_.next(line_)) fail(InputError::Kind::EndOfFile, field, "");
    pos_ = 0;
    have_line_ = true;
    return true;
}

std::optional<std::string> ListRead::next_token(std::string_view field)
{
    // "3*2.5" returns "2.5" now and twice more from here. "3*" gives three nulls.
    if (repeat_left_ > 0) {
        --repeat_left_;
        return repeat_value_;
    }
    // The first call reads a fresh line, so every ListRead starts on the line after the previous
    // read.
    if (!have_line_) fill_line(field);
    for (;;) {
        while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
        if (pos_ >= line_.size()) {
            // Missing values are sought on further lines. At end of file fill_line throws
            // EndOfFile.
            fill_line(field);  // end of record acts as a blank
            continue;
        }
        char c = line_[pos_];
        if (c == ',') {
            ++pos_;
            // In "1,2" the comma after 1 only separates. In "1,,2" the second comma yields a null,
            // and so does a leading comma.
            if (after_value_) {
                after_value_ = false;  // separator after a value
                continue;
            }
            return std::nullopt;  // null value
        }
        // The slash is not consumed and ended_ stays set, so every later call returns at once.
        if (c == '/') {
            ended_ = true;
            return std::nullopt;
        }
        std::size_t start = pos_;
        while (pos_ < line_.size() && !is_blank(line_[pos_]) && line_[pos_] != ',' &&
               line_[pos_] != '/')
            ++pos_;
        std::string tok = line_.substr(start, pos_ - start);
        after_value_ = true;
        std::size_t star = tok.find('*');
        if (star != std::string::npos) {
            std::string count = tok.substr(0, star);
            auto r = parse_list_int(count);
            // The count must be bare digits and at least 1, so "+3*1" and "0*1" are refused.
            if (!all_digits(count) || !r || *r < 1) fail(InputError::Kind::NotANumber, field, tok);
            if (star + 1 < tok.size()) repeat_value_ = tok.substr(star + 1);
            else repeat_value_.reset();
            // The value returned now counts as the first of the r.
            repeat_left_ = static_cast<long>(*r) - 1;
            return repeat_value_;
        }
        return tok;
    }
}

ListRead& ListRead::integer(int& v, std::string_view field)
{
    if (ended_) return *this;
    auto tok = next_token(field);
    // ended_ is tested again because this token may have been the slash itself. A null leaves v
    // unchanged.
    if (ended_ || !tok) return *this;
    auto r = parse_list_int(*tok);
    if (!r) fail(InputError::Kind::NotAnInteger, field, *tok);
    v = static_cast<int>(*r);
    return *this;
}

ListRead& ListRead::real(double& v, std::string_view field)
{
    if (ended_) return *this;
    auto tok = next_token(field);
    if (ended_ || !tok) return *this;
    auto r = parse_list_real(*tok);
    if (!r) fail(InputError::Kind::NotANumber, field, *tok);
    v = *r;
    return *this;
}

}  // namespace kamir::io
