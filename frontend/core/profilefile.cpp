/*
 * Reads and edits one section of a profile file. Every call loads all lines, finds the section and
 * the key with findKey, and on writing rewrites the whole file. The object keeps only the path and
 * the section name, so each call sees edits made between calls.
 */
#include "profilefile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines readLines(const std::string& path)
{
    std::ifstream file(path);
    Lines lines;
    std::string line;
    while (std::getline(file, line)) {
        // Drops a carriage return that is left over from CRLF files, so keys and values never end
        // in '\r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string trimmed(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    // Needs equal lengths and folds case byte by byte; bytes beyond ASCII are matched only as
    // tolower treats them in the current C locale.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string> sectionName(const std::string& line)
{
    const std::string text = trimmed(line);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        return trimmed(text.substr(1, text.size() - 2));
    return std::nullopt;
}

bool isKeyLine(const std::string& line, const std::string& key)
{
    const std::size_t equals = line.find('=');
    return equals != std::string::npos && sameName(trimmed(line.substr(0, equals)), key);
}

// Where the key stands in the section and where the section ends; -1 when
// the key or the section is missing.
struct KeyPlace {
    std::ptrdiff_t keyLine = -1;
    std::ptrdiff_t sectionEnd = -1;
};

KeyPlace findKey(const Lines& lines, const std::string& section, const std::string& key)
{
    KeyPlace place;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        if (const auto name = sectionName(lines[i])) {
            if (inSection)
                return place;
            inSection = sameName(*name, section);
            if (inSection)
                place.sectionEnd = at + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed(lines[i]).empty())
            place.sectionEnd = at + 1;
        // Only the first matching key counts; later duplicates stay as they are.
        if (place.keyLine < 0 && isKeyLine(lines[i], key))
            place.keyLine = at;
    }
    return place;
}

} // namespace

ProfileFile::ProfileFile(std::string path, std::string section)
    : path_(std::move(path)), section_(std::move(section))
{
}

std::string ProfileFile::read(const std::string& key, const std::string& defaultValue) const
{
    const Lines lines = readLines(path_);
    const KeyPlace place = findKey(lines, section_, key);
    if (place.keyLine < 0)
        return defaultValue;
    const std::string& line = lines[static_cast<std::size_t>(place.keyLine)];
    // The value is what follows the first '=', trimmed: "Editor = notepad " reads "notepad".
    return trimmed(line.substr(line.find('=') + 1));
}

bool ProfileFile::write(const std::string& key, const std::string& value) const
{
    Lines lines = readLines(path_);
    const KeyPlace place = findKey(lines, section_, key);
    const std::string entry = key + '=' + value;
    if (place.keyLine >= 0)
        lines[static_cast<std::size_t>(place.keyLine)] = entry;
    else if (place.sectionEnd >= 0)
        lines.insert(lines.begin() + place.sectionEnd, entry);
    else {
        // Neither the section nor the key exists, which is also the case for a missing or empty
        // file, so the section is added at the end.
        lines.push_back('[' + section_ + ']');
        lines.push_back(entry);
    }

    std::ofstream file(path_, std::ios::trunc);
    for (const std::string& line : lines)
        file << line << '\n';
    file.flush();
    return static_cast<bool>(file);
}
