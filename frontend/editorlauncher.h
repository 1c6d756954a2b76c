// Opens a file in the external editor, without waiting for it.
#pragma once

#include <QString>

// Starts the editor with the file's name as one argument (a name with
// blanks reaches the editor whole; an empty name starts the editor alone).
// False when the editor cannot be started.
bool startEditor(const QString& editorPath, const QString& fileName);
