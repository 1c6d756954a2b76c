// Coordinate systems of the coordinate file, through PROJ: whether a named
// system is one PROJ knows and a planimetric (projected) one, and the
// WGS 84 longitude and latitude of its coordinates. Every transformation
// is PROJ's, in a module of its own (libkamir_crs.so, next to the engine)
// that is loaded the first time a system is named; a build without PROJ
// (the Windows build) knows no system.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kamir::io {

// Whether this build can transform coordinates.
bool crs_supported();

struct LonLat {
    double lon = 0.0, lat = 0.0;  // WGS 84, degrees
};

// The transformation of one planimetric system to WGS 84 longitude and
// latitude. It owns its own PROJ context, so that two runs never share one.
class WgsTransform {
public:
    struct Impl;
    explicit WgsTransform(std::unique_ptr<Impl> impl);
    ~WgsTransform();
    WgsTransform(const WgsTransform&) = delete;
    WgsTransform& operator=(const WgsTransform&) = delete;

    // Easting and northing (metres, in this order whatever the system's
    // own axis order) to WGS 84; nullopt when PROJ cannot transform them.
    std::optional<LonLat> to_wgs84(double east, double north) const;

    // Whether a position lies in the area PROJ gives for the system, with
    // a margin of one degree; true when PROJ gives none.
    bool in_area(const LonLat& p) const;

private:
    std::unique_ptr<Impl> impl_;
};

// The transformation of the system `definition` names (anything PROJ
// reads: "EPSG:31467", a WKT or PROJ text); without it, the German
// message why not (unknown to PROJ, not planimetric).
struct CrsOpening {
    std::shared_ptr<const WgsTransform> transform;
    std::string problem;
};
CrsOpening open_crs(const std::string& definition);

// Whether the PROJ module at `path` can be loaded: empty when it can,
// otherwise the German reason. The engine itself loads only the one next
// to it.
std::string crs_module_problem(const std::string& path);

}  // namespace kamir::io
