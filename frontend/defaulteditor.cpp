/*
 * Finds the editor to use while none is stored. On Windows it is simply "notepad.exe". Elsewhere
 * defaultEditorPath asks xdg-mime for the desktop entry that opens text/plain, locates that entry
 * among the application folders, reads its Exec line through desktopEntryProgram and resolves the
 * program on the search path. When any of these steps yields nothing, it falls back to
 * commonTextEditor. desktopEntryProgram works on text alone, so it can be used without a desktop.
 */
#include "defaulteditor.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Any two-character word starting with '%' counts, such as "%U", "%f" or "%%".
bool isFieldCode(const QString& word)
{
    return word.size() == 2 && word[0] == QLatin1Char('%');
}

#if !defined(_WIN32)

// The desktop entry that xdg names as the default for plain text.
QString xdgTextEntry()
{
    // Without xdg-mime on the search path there is no desktop default to ask for.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // Waits at most 2000 ms; a timeout or a nonzero exit leaves the default unknown.
    if (!query.waitForFinished(2000) || query.exitCode() != 0)
        return {};
    // Trimming drops the trailing newline, leaving only the entry's file name.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

QString xdgTextEditor()
{
    const QString entry = xdgTextEntry();
    if (entry.isEmpty())
        return {};
    // locate gives an empty path when no applications folder holds the entry.
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString program = desktopEntryProgram(QString::fromUtf8(file.readAll()));
    // A bare program name becomes a full path here, or empty when it is not on the search path.
    return program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
}

QString commonTextEditor()
{
    // Tried in this order; the first one found on the search path wins.
    static const char* const editors[] = {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad",
                                          "pluma", "xed", "featherpad", "leafpad", "xdg-open"};
    for (const char* editor : editors) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!path.isEmpty())
            return path;
    }
    // Reached only when none of them is found; the bare name is returned anyway.
    return QStringLiteral("xdg-open");
}

#endif

} // namespace

QString desktopEntryProgram(const QString& desktopEntryText)
{
    // Only the [Desktop Entry] group counts, so an Exec line under any other group is skipped; a
    // later [Desktop Entry] header turns matching on again.
    bool inMainGroup = false;
    for (const QString& rawLine : desktopEntryText.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Exec="))) {
            // "Exec=gedit %U" gives ["gedit", "%U"] and so "gedit"; "Exec=env X=1 gedit %U" gives
            // empty, because "X=1" is not a field code.
            const QStringList words = QProcess::splitCommand(line.mid(5));
            // Anything beyond the program and its field codes (a wrapper
            // such as env or flatpak, options) cannot be an editor path.
            for (qsizetype i = 1; i < words.size(); ++i)
                if (!isFieldCode(words[i]))
                    return {};
            // The first Exec line in the group decides, and one with nothing after "=" gives an
            // empty program.
            return words.isEmpty() ? QString() : words.constFirst();
        }
    }
    return {};
}

QString defaultEditorPath()
{
#if defined(_WIN32)
    return QStringLiteral("notepad.exe");
#else
    const QString xdgEditor = xdgTextEditor();
    return xdgEditor.isEmpty() ? commonTextEditor() : xdgEditor;
#endif
}
