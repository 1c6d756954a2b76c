/*
 * Collects the findings of an import in the order they are reported. The three recording methods
 * differ only in the severity they store. The queries scan the whole list, and text() renders it
 * for display.
 */
#include "protocol.h"

#include <algorithm>
#include <cstdio>

namespace kamir::fieldbook {

void Protocol::note(const std::string& file, long line, std::string text)
{
    findings_.push_back({Severity::Note, file, line, std::move(text)});
}

void Protocol::failed(const std::string& file, long line, std::string text)
{
    findings_.push_back({Severity::CheckFailed, file, line, std::move(text)});
}

void Protocol::read_error(const std::string& file, long line, std::string text)
{
    findings_.push_back({Severity::ReadError, file, line, std::move(text)});
}

bool Protocol::has_read_errors() const
{
    return std::any_of(findings_.begin(), findings_.end(),
                       [](const Finding& f) { return f.severity == Severity::ReadError; });
}

bool Protocol::all_checks_passed() const
{
    // Only Note findings may be present; an empty protocol also passes.
    return std::all_of(findings_.begin(), findings_.end(),
                       [](const Finding& f) { return f.severity == Severity::Note; });
}

std::string Protocol::text() const
{
    std::string out;
    for (const Finding& f : findings_) {
        if (!f.file.empty()) {
            out += f.file;
            if (f.line > 0) out += ", Zeile " + std::to_string(f.line);
            out += ": ";
        }
        if (f.severity == Severity::ReadError) out += "FEHLER: ";
        if (f.severity == Severity::CheckFailed) out += "PRUEFUNG NICHT BESTANDEN: ";
        out += f.text + "\n";
    }
    return out;
}

std::string metres(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Any text made only of '-', '0' and '.' with a leading minus loses the minus: -0.000001 at 5
    // decimals prints "-0.00000" and becomes "0.00000".
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0.00000"
    return s;
}

}  // namespace kamir::fieldbook
