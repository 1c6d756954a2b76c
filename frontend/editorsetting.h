// The editor setting and the settings file's path, as text for the dialogs;
// the file itself is read and written by the core (settings.h).
#pragma once

#include <QString>

QString settingsFilePath(const QString& programFolder);

// The stored editor, or the default editor when none is stored.
QString loadEditorSetting(const QString& settingsPath);

// "Fehler beim schreibenden Zugriff auf die Datei ..." with the path.
QString settingsWriteErrorMessage(const QString& settingsPath);
