// One section of a settings file in the profile format:
//   [SECTION]
//   Key=Value
// Section and key names are matched regardless of letter case, values are
// taken without surrounding blanks. The file is read and written as UTF-8.
#pragma once

#include <QString>

class ProfileFile {
public:
    ProfileFile(QString path, QString section);

    // The value of the key, or the default when the file, the section or
    // the key is missing.
    QString read(const QString& key, const QString& defaultValue) const;
    // Sets the key, keeping the rest of the file; false when the file
    // cannot be written.
    bool write(const QString& key, const QString& value) const;

private:
    QString path_;
    QString section_;
};
