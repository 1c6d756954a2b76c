// Collects the items of a recording into lines as the start,
// continuation and end records of the file delimit them; shared by the
// file readers so that each reads only its own layout.
#pragma once

#include <string>
#include <vector>

#include "protocol.h"
#include "recording.h"

namespace kamir::fieldbook {

class LineBuilder {
public:
    LineBuilder(std::string file, Protocol& protocol) : file_(std::move(file)), protocol_(protocol) {}

    void start(long line, const std::string& name, Method method);
    void resume(long line, const std::string& name);
    void end(long line, const std::string& name);
    // Adds an item to the open line; a read error outside any line.
    void add(long line, Item item);
    // Marks the last reading as struck; false when there is none.
    bool strike_last_reading();
    bool line_open() const { return open_; }

    // The lines in file order; an open line is closed without its end.
    std::vector<RecordedLine> finish();

private:
    void close();

    std::string file_;
    Protocol& protocol_;
    std::vector<RecordedLine> lines_;
    RecordedLine current_;
    bool open_ = false;
};

}  // namespace kamir::fieldbook
