// The main dialog: the three file names with their browse and edit
// buttons, the recent control files in the control file's list,
// "Optionen...", "Berechnen" (the default button) and "Ende"; the About
// box in the system menu.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Where the dialog finds the engine library and keeps its settings, and
// the file names it was started with ("CONTROL [REPORT [COORDS]]").
struct MainDialogPlaces {
    std::string engineFolder;
    std::string settingsPath;
    std::vector<std::string> arguments;
};

// Runs the dialog until it is closed.
void runMainDialog(const MainDialogPlaces& places);
