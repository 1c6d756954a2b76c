// The editor used while none is stored: "notepad.exe" on Windows; on other
// desktops the program that the desktop opens plain text with (the xdg
// default for text/plain), else the first common text editor on the search
// path, else "xdg-open".
#pragma once

#include <QString>

QString defaultEditorPath();

// The program named by the Exec line of a desktop entry, when that line
// holds only the program and field codes such as %U; empty otherwise.
QString desktopEntryProgram(const QString& desktopEntryText);
