// The dialog "Optionen": the editor with which the three files are opened.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The editor chosen with OK (upper case, as the dialog returns it), or
// nothing after "Abbrechen".
std::optional<std::string> chooseEditor(HWND owner, const std::string& editor);
