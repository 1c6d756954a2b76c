// The results file (".HTB"): plain lines of at most 160 characters.
//
// Lines are written only while the file is open and the results-file
// switch is on; a longer line is cut at 160 characters (the record length
// of the file).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "io/fields.h"

namespace kamir {

class Results {
public:
    static constexpr std::size_t kRecordLength = 160;

    Results() = default;
    ~Results();
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

    bool open(const std::string& path);
    void close();
    bool is_open() const { return fp_ != nullptr; }

    void put(std::string_view line);
    void put(const io::Rec& r) { put(std::string_view(r.str())); }
    void empty() { put(std::string_view()); }

private:
    std::FILE* fp_ = nullptr;
};

}  // namespace kamir
