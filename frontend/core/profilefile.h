// One section of a settings file in the profile format:
//   [SECTION]
//   Key=Value
// Section and key names are matched regardless of letter case, values are
// taken without surrounding blanks. The bytes are kept as they are: names
// stay in the system's narrow encoding (the ANSI code page, 1252 on a
// German Windows; UTF-8 on Linux).
#pragma once

#include <string>

class ProfileFile {
public:
    ProfileFile(std::string path, std::string section);

    // The value of the key, or the default when the file, the section or
    // the key is missing.
    std::string read(const std::string& key, const std::string& defaultValue) const;
    // Sets the key, keeping the rest of the file; false when the file
    // cannot be written.
    bool write(const std::string& key, const std::string& value) const;

private:
    std::string path_;
    std::string section_;
};
