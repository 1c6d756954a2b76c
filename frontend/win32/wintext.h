// Texts between the program's own strings (UTF-8), the file names (the
// system's ANSI code page, 1252 on a German Windows) and the windows.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The text as the wide characters of the windows. The program's messages
// are UTF-8 and may carry file names in the ANSI code page: every run of
// bytes that forms UTF-8 is read as UTF-8, every other byte as ANSI.
std::wstring wideText(std::string_view text);

// The text in the ANSI code page, for the system's narrow functions.
std::string ansiText(std::string_view text);

// A message box with an OK button, the icon given (MB_ICONEXCLAMATION,
// MB_ICONERROR, MB_ICONINFORMATION) and the program's name as caption.
void showMessage(HWND owner, std::string_view text, UINT icon = MB_ICONEXCLAMATION);

// The text of a dialog's control, in the ANSI code page.
std::string controlText(HWND dialog, int id);
