// A sequential text file read line by line, with line numbers for messages.
//
// Lines end at LF; a CR before the LF (files written on Windows) is dropped.
// A zero-length file has no lines; a last line without LF still counts.
// Lines are capped in length so that a file without line ends cannot make
// the engine allocate without bound: a longer line is an input error that
// names its length (no record of any input file is anywhere near that
// long).
#pragma once

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace kamir::io {

// A record that cannot be read as its layout demands; the driver turns it
// into the German stop message.
struct InputError : std::runtime_error {
    enum class Kind { NotANumber, NotAnInteger, EndOfFile, TooLong, OutOfRange };
    InputError(Kind k, std::string file, long line, std::string field, std::string found);
    Kind kind;
    std::string file;
    long line;          // 0 when the file ended before any line
    std::string field;  // e.g. "H0 (Spalten 13-27)"
    std::string found;  // the field's text as read (TooLong: its length)
};

class TextFile {
public:
    static constexpr std::size_t kMaxLine = 64 * 1024;

    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens for reading; false when the file cannot be opened or is no
    // regular file (a folder, a pipe, a device).
    bool open(const std::string& path);
    void close();
    bool is_open() const { return fp_ != nullptr; }

    // Back to line 1; false when the file is not open.
    bool rewind();

    // Next line into `line`; false at the end of the file. Throws
    // InputError (TooLong) for a line longer than kMaxLine.
    bool next(std::string& line);

    // Passes over the next line as next() would, without keeping it.
    bool skip();

    // Number of the line last returned by next() (1-based; 0 before any).
    long line_number() const { return line_no_; }
    const std::string& path() const { return path_; }

private:
    static constexpr std::size_t kBlock = 256 * 1024;

    // Reads the next block; false at the end of the file.
    bool refill();
    // Reads up to the next LF, appending to `line` unless it is null.
    bool advance(std::string* line);

    std::FILE* fp_ = nullptr;
    std::string path_;
    long line_no_ = 0;
    // The file is read in blocks; the lines are cut from the block.
    std::unique_ptr<char[]> block_;
    std::size_t pos_ = 0, end_ = 0;
};

}  // namespace kamir::io
