// The report as the program shows it: the engine writes code page 437 and
// starts every page with a form feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bytes decoded from code page 437 to UTF-8 (iconv on POSIX systems,
// the system's code page conversion on Windows). Line ends stay as they are.
std::string decodeCodePage437(std::string_view bytes);

// The text split at form feeds, without them; an empty page before the
// first form feed is dropped.
std::vector<std::string> reportPages(const std::string& text);

// The whole report file read, decoded and split; empty when unreadable.
std::vector<std::string> readReportPages(const std::string& path);
