#include "editorsetting.h"

#include "defaulteditor.h"
#include "profilefile.h"

#include <QDir>
#include <QFile>

namespace {

const QString section = QStringLiteral("SETTINGS");
const QString editorKey = QStringLiteral("Editor");

} // namespace

QString settingsFilePath(const QString& programFolder)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("KamirWin.ini")));
}

QString loadEditorSetting(const QString& settingsPath)
{
    const QString stored = ProfileFile(settingsPath, section).read(editorKey, QString());
    return stored.isEmpty() ? defaultEditorPath() : stored;
}

bool storeEditorSetting(const QString& settingsPath, const QString& editorPath)
{
    QFile file(settingsPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.close();
    return ProfileFile(settingsPath, section).write(editorKey, editorPath);
}

QString settingsWriteErrorMessage(const QString& settingsPath)
{
    return QStringLiteral("Fehler beim schreibenden Zugriff auf die Datei %1. "
                          "Bitte überprüfen Sie Ihre Schreibrechte.")
        .arg(settingsPath);
}
