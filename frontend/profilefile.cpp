/*
 * Reads and writes one key of one section in a profile-format text file by loading all lines and
 * locating the key with findKey; a write then rewrites the whole file. findKey scans only the
 * first section whose name matches. It reports both the key's line and the line after the
 * section's last non-blank line, so a new key lands there, ahead of any trailing blank lines.
 * Nothing is cached: each read or write opens the file anew.
 */
#include "profilefile.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <utility>

namespace {

QStringList readLines(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives no lines, which read turns into the default and write
    // into a new file holding just the section and the entry.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

bool isKeyLine(const QString& line, const QString& key)
{
    // Only the text before the first '=' is the key, compared trimmed and case-insensitive; lines
    // without '=' never match.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals >= 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// Where the key stands in the section, where the section ends, and whether
// the section was found at all.
struct KeyPlace {
    qsizetype keyLine = -1;
    qsizetype sectionEnd = -1;
};

KeyPlace findKey(const QStringList& lines, const QString& section, const QString& key)
{
    KeyPlace place;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            // The next header after the wanted section ends the search, so a later section of the
            // same name is never looked at.
            if (inSection)
                return place;
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                place.sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            place.sectionEnd = i + 1;
        // The first matching key line wins; later duplicates are left as they are.
        if (place.keyLine < 0 && isKeyLine(lines[i], key))
            place.keyLine = i;
    }
    return place;
}

} // namespace

ProfileFile::ProfileFile(QString path, QString section)
    : path_(std::move(path)), section_(std::move(section))
{
}

QString ProfileFile::read(const QString& key, const QString& defaultValue) const
{
    const QStringList lines = readLines(path_);
    const KeyPlace place = findKey(lines, section_, key);
    if (place.keyLine < 0)
        return defaultValue;
    const QString& line = lines[place.keyLine];
    // Everything after the first '=' is the value, so a value may itself contain '='.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool ProfileFile::write(const QString& key, const QString& value) const
{
    QStringList lines = readLines(path_);
    const KeyPlace place = findKey(lines, section_, key);
    // The key is written as passed, letter case included, and replaces the old line whole.
    const QString entry = key + QLatin1Char('=') + value;
    if (place.keyLine >= 0)
        lines[place.keyLine] = entry;
    else if (place.sectionEnd >= 0)
        lines.insert(place.sectionEnd, entry);
    else
        lines << QLatin1Char('[') + section_ + QLatin1Char(']') << entry;

    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString& line : std::as_const(lines))
        out << line << '\n';
    out.flush();
    // Success needs both the stream and the file to report no error after the flush.
    return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}
