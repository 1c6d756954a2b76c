// The external editor: the check of the options dialog and the start of
// the editor with one of the three files.
#pragma once

#include <optional>
#include <string>

// The editor used while none is stored.
inline constexpr const char* defaultEditor = "notepad.exe";

// The command line: the editor (in quotes when it holds a blank and has
// none), a blank and the file's name in quotes, so that a name with blanks
// reaches the editor whole; the editor alone for an empty name.
std::string editorCommandLine(const std::string& editor, const std::string& file);

// Starts the editor without waiting for it; false when it cannot start.
bool startEditor(const std::string& editor, const std::string& file);

// The refusal (UTF-8) of the editor chosen in the options dialog, nothing
// when it may be used: it must be given, and it must be a file that can be
// read or a program the system finds through its search path.
std::optional<std::string> editorRefusal(const std::string& editor);
