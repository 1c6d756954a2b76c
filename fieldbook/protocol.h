// The import's protocol: every finding with the file and line it belongs
// to, in the order found. A read error means the recording cannot be
// trusted as read (nothing is written); a failed check means a line did
// not pass a test (its record is written struck).
#pragma once

#include <string>
#include <vector>

namespace kamir::fieldbook {

enum class Severity { Note, CheckFailed, ReadError };

struct Finding {
    Severity severity = Severity::Note;
    std::string file;
    long line = 0;  // 0: the finding belongs to the whole file or run
    std::string text;
};

class Protocol {
public:
    void note(const std::string& file, long line, std::string text);
    void failed(const std::string& file, long line, std::string text);
    void read_error(const std::string& file, long line, std::string text);

    bool has_read_errors() const;
    bool all_checks_passed() const;  // no read error and no failed check
    const std::vector<Finding>& findings() const { return findings_; }

    // One line per finding: "FILE, Zeile N: text" with a "FEHLER: " or
    // "PRUEFUNG NICHT BESTANDEN: " in front where it applies.
    std::string text() const;

private:
    std::vector<Finding> findings_;
};

// Metres as text with the given number of decimals ("-0.00042").
std::string metres(double value, int decimals = 5);

}  // namespace kamir::fieldbook
