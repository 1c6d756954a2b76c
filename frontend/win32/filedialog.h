// The open-file dialog of the system (also for the report file, which is
// chosen among the existing ones or typed).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

struct FileRequest {
    const char* title;        // UTF-8
    const char* initialName;  // a pattern such as "*.agl"
    const char* filter;       // "description|pattern|...||", UTF-8
};

// The filter in the system's form: each description and pattern ended by a
// zero byte, the whole by a second one. A text without the closing bars is
// taken as if it had them.
std::string systemFilter(std::string_view barSeparated);

// The chosen file's full name (ANSI), or nothing when the user cancels.
// The dialog opens in the folder of the current name, when it has one.
std::optional<std::string> chooseFile(HWND owner, const FileRequest& request, const std::string& current);
