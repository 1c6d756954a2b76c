// The dialog "Optionen": the editor with which the three files are opened,
// and the coordinate system of the coordinate files (as PROJ reads it,
// e.g. "EPSG:31467"; empty for none), which the engine uses for the GIS file.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct ProgramOptions {
    std::string editor;
    std::string crs;
};

// The options chosen with OK (the editor in upper case, as the dialog
// returns it; the system without blanks around it), or nothing after
// "Abbrechen".
std::optional<ProgramOptions> chooseOptions(HWND owner, const ProgramOptions& current);
