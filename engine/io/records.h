// Reading input records: fixed columns and free (list-directed) format.
//
// Fixed columns follow the Fortran rules: a number may stand anywhere in
// its columns, blanks are ignored, a number without a decimal point takes
// its last d digits as decimals (F15.4: 123456 reads 12.3456), an empty
// field reads 0, letters are an error, and so is a value whose magnitude
// exceeds 1e15 (its squares would overflow the adjustment). Text fields
// take their columns as they are, blank-padded where the line is shorter.
//
// Free format: values separated by blanks or commas; "r*v" repeats v r
// times; two commas in a row give a null value (the variable keeps its
// value); a slash ends the read (the remaining variables keep theirs).
// A read that finds too few values on its line runs on to the next line.
//
// Every failure throws InputError, which names file, line, field and what
// was found; the driver turns it into the German stop message.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/textfile.h"

namespace kamir::io {

// Pure field parsers (no file context); nullopt when the text is invalid.
std::optional<double> parse_fixed_real(std::string_view field, int decimals);
std::optional<long long> parse_fixed_int(std::string_view field);
std::optional<double> parse_list_real(std::string_view token);
std::optional<long long> parse_list_int(std::string_view token);

// Reads the next line of `file` or throws EndOfFile naming `what`.
std::string read_line(TextFile& file, std::string_view what);

// One fixed-column record with its origin for messages.
class FixedRecord {
public:
    FixedRecord(const TextFile& file, std::string line);
    // Next record of `file`; throws EndOfFile naming `what`.
    static FixedRecord read(TextFile& file, std::string_view what);

    // Columns col .. col + width - 1 (1-based), blank-padded.
    std::string text(int col, int width) const;
    // The part of those columns that the line holds (no padding).
    std::string_view columns(int col, int width) const;
    double real(int col, int width, int decimals, std::string_view field) const;
    int integer(int col, int width, std::string_view field) const;
    // Refuses the value of columns col .. col + width - 1: it is a number
    // but lies outside what the field allows.
    [[noreturn]] void out_of_range(int col, int width, std::string_view field) const;

    const std::string& line() const { return line_; }
    long line_number() const { return line_no_; }

private:
    std::string file_;
    long line_no_;
    std::string line_;
};

// One free-format read: starts on the next line of the file and pulls
// further lines while values are missing.
class ListRead {
public:
    ListRead(TextFile& file, std::string_view what);

    // Each call reads the next value into v; a null value or a value after
    // a slash leaves v unchanged.
    ListRead& integer(int& v, std::string_view field);
    ListRead& real(double& v, std::string_view field);

private:
    // Next token: the value text, or nullopt for a null value.
    std::optional<std::string> next_token(std::string_view field);
    bool fill_line(std::string_view field);
    [[noreturn]] void fail(InputError::Kind k, std::string_view field, const std::string& found) const;

    TextFile& file_;
    std::string what_;
    std::string line_;
    std::size_t pos_ = 0;
    bool have_line_ = false;
    bool ended_ = false;         // a slash was read
    bool after_value_ = false;   // a value or null was just taken (comma logic)
    long repeat_left_ = 0;
    std::optional<std::string> repeat_value_;
};

}  // namespace kamir::io
