/*
 * Bridges Qt strings and the core's settings functions. Paths go to the core as locally encoded
 * bytes, and its text comes back through nativeText. An empty stored editor is replaced by the
 * default editor.
 */
#include "editorsetting.h"

#include "computationrunner.h"
#include "defaulteditor.h"
#include "settings.h"

#include <QFile>

QString settingsFilePath(const QString& programFolder)
{
    return nativeText(settingsFilePath(QFile::encodeName(programFolder).toStdString()));
}

QString loadEditorSetting(const QString& settingsPath)
{
    const QString stored = nativeText(loadSettings(QFile::encodeName(settingsPath).toStdString()).editor);
    return stored.isEmpty() ? defaultEditorPath() : stored;
}

QString settingsWriteErrorMessage(const QString& settingsPath)
{
    return QStringLiteral("Fehler beim schreibenden Zugriff auf die Datei %1. "
                          "Bitte überprüfen Sie Ihre Schreibrechte.")
        .arg(settingsPath);
}
