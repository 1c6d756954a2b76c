// The results file (".HTB"): plain lines of at most 160 characters.
//
// Lines are written only while the file is open and the results-file
// switch is on; a longer line is cut at 160 characters (the record length
// of the file).
#pragma once

#include <string>
#include <string_view>

#include "io/fields.h"
#include "io/outfile.h"

namespace kamir {

class Results {
public:
    static constexpr std::size_t kRecordLength = 160;

    bool open(const std::string& path) { return file_.open(path); }
    // False when bytes were lost (a write or the close failed).
    bool close() { return file_.close(); }
    bool is_open() const { return file_.is_open(); }

    void put(std::string_view line)
    {
        line_.assign(line.substr(0, kRecordLength));
        line_ += '\n';
        file_.write(line_);
    }
    void put(const io::Rec& r) { put(std::string_view(r.str())); }
    void empty() { put(std::string_view()); }

private:
    io::OutFile file_;
    std::string line_;  // the record being written, its room kept for the next
};

}  // namespace kamir
