// The loop check of the control file for the front end: the same code as
// "kamir --loops". It reads the control file and writes nothing.
#pragma once

#include <string>

struct LoopCheckOutcome {
    bool readable = false;
    bool withinTolerance = false;  // every loop within k·sqrt(L)
    std::string text;              // the listing, or why the file cannot be read (UTF-8)
};

// `kMillimetres`: k in mm per sqrt(km).
LoopCheckOutcome checkControlLoops(const std::string& control, double kMillimetres);
