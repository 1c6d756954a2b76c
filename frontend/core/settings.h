// The program's settings in "KamirWin.ini" beside the program: the editor
// and the coordinate system of the coordinate files (section "SETTINGS",
// keys "Editor" and "Crs", the latter only when one is named) and the
// recent runs, newest first (section "RECENT", keys "Control1", "Report1",
// "Coordinates1", ...).
#pragma once

#include "runfiles.h"

#include <string>
#include <vector>

inline constexpr std::size_t maxRecentRuns = 8;

struct Settings {
    std::string editor;  // empty when none is stored
    std::vector<RunFiles> recent;
    std::string crs;  // coordinate system as PROJ reads it ("EPSG:31467"), empty for none
};

std::string settingsFilePath(const std::string& programFolder);

// What the file holds; a missing or unreadable file holds nothing.
Settings loadSettings(const std::string& path);

// Empties the file and writes the settings into it, so that it holds
// nothing else (no recent section while the list is empty). False when the
// file cannot be created; then nothing is stored.
bool storeSettings(const std::string& path, const Settings& settings);

// The list with the run in front, an older entry of the same control file
// dropped, at most maxRecentRuns long.
std::vector<RunFiles> withRecentRun(std::vector<RunFiles> recent, const RunFiles& run);

// The fields at the start: from the command line "CONTROL [REPORT [COORDS]]"
// when it names a control file, else the newest recent run. A control file
// given alone takes its report and coordinate file from its recent entry,
// else the report is the control file's name with the extension ".aus".
RunFiles startFields(const std::vector<std::string>& arguments, const std::vector<RunFiles>& recent);
