// The program's only setting, the editor path, kept in "KamirWin.ini"
// beside the program: section "SETTINGS", key "Editor".
#pragma once

#include <QString>

QString settingsFilePath(const QString& programFolder);

// The stored editor, or the default editor when none is stored.
QString loadEditorSetting(const QString& settingsPath);

// Empties the settings file and writes the editor into it, so that the
// file holds nothing else. False when the file cannot be created; then
// nothing is stored.
bool storeEditorSetting(const QString& settingsPath, const QString& editorPath);

// "Fehler beim schreibenden Zugriff auf die Datei ..." with the path.
QString settingsWriteErrorMessage(const QString& settingsPath);
