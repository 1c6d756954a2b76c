// The interface of the module that holds the engine's PROJ code
// (libkamir_crs.so). The engine loads it the first time a coordinate
// system is named, so that a run without one never loads PROJ and the
// 40-odd libraries PROJ needs. Plain C, so that the two sides share no
// library types.
#pragma once

extern "C" {

// Bumped whenever the table below changes.
#define KAMIR_CRS_MODULE_ABI 1

// What opening a system found.
enum KamirCrsOpened {
    KAMIR_CRS_OK = 0,
    KAMIR_CRS_NO_CONTEXT,         // PROJ does not start
    KAMIR_CRS_UNKNOWN,            // PROJ does not know the text
    KAMIR_CRS_NOT_PLANIMETRIC,    // not a projected system
    KAMIR_CRS_NO_WAY_TO_WGS84     // no transformation to WGS 84
};

struct KamirCrsModule {
    int abi;  // KAMIR_CRS_MODULE_ABI of the module's build
    // Opens the system `definition` names; on KAMIR_CRS_OK, *transform is
    // the transformation to WGS 84 (closed with close).
    int (*open)(const char* definition, void** transform);
    void (*close)(void* transform);
    // Easting and northing (metres) to WGS 84 longitude and latitude
    // (degrees); 0 when PROJ cannot transform them.
    int (*to_wgs84)(const void* transform, double east, double north, double* lon, double* lat);
    // The system's area of use, west, south, east, north (degrees); 0 when
    // PROJ gives none.
    int (*area)(const void* transform, double bounds[4]);
};

}  // extern "C"

// The name of the module's one exported symbol, a KamirCrsModule.
#define KAMIR_CRS_MODULE_SYMBOL "kamir_crs_module"
#define KAMIR_CRS_MODULE_FILE "libkamir_crs.so"
