// The three files of one engine run, as the file system spells them (the
// system's narrow encoding: UTF-8 on Linux, the ANSI code page on Windows).
#pragma once

#include <string>

struct RunFiles {
    std::string control;
    std::string coordinates;
    std::string report;
};
