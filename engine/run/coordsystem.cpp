/*
 * Keeps the user's coordinate system name and its transformation in the run state, then tests the
 * network points' plan coordinates against it. open_coordinate_system must run first, because
 * check_coordinate_system does nothing without a transformation. Both stop through stop_with,
 * which prints the reason on the console before stop_run ends the run.
 */
#include "run/coordsystem.h"

#include "core/stop.h"
#include "input/coordinates.h"
#include "io/fields.h"

namespace kamir {

namespace {

[[noreturn]] void stop_with(Console& con, const std::string& reason)
{
    con.say(" " + reason);
    stop_run(reason);
}

std::string metres(double x) { return trim_field(io::fmt_f(15, 4, x)); }

}  // namespace

void open_coordinate_system(Console& con, RunState& rs, const std::string& field)
{
    rs.crs = trim_field(field);
    // An empty name, or a build without system support, keeps only the name and leaves
    // crs_transform unset, so the later check is skipped.
    if (rs.crs.empty() || !io::crs_supported()) return;
    io::CrsOpening opened = io::open_crs(rs.crs);
    if (!opened.transform) stop_with(con, opened.problem);
    rs.crs_transform = std::move(opened.transform);
}

void check_coordinate_system(Console& con, const RunState& rs, const WorkArrays& w)
{
    if (!rs.crs_transform) return;
    // With no capacity for plan coordinates (NKMAX 0), the count comes from picture_NKOO instead
    // of the network area.
    const int nkoo = rs.cap.NKMAX > 0 ? rs.net.area.NKOO : rs.picture_NKOO;
    if (nkoo <= 0) return;
    const std::string named = "Das Koordinatensystem \"" + rs.crs + "\"";
    if (w.koo.geographic)
        stop_with(con, named + " passt nicht zur Koordinatendatei: sie enthaelt geographische Koordinaten, "
                               "die kein Koordinatensystem brauchen");
    const int ihoeh = rs.net.card.IHOEH;
    const std::vector<int> entry = coordinate_entries(w.pts.NAMEH, ihoeh, w.koo, nkoo);
    for (int i = 1; i <= ihoeh; ++i) {
        const auto j = static_cast<std::size_t>(entry[static_cast<std::size_t>(i)]);
        // Entries are 1-based; a zero entry has no coordinates to test and is skipped.
        if (j == 0) continue;
        const double east = w.koo.east[j], north = w.koo.north[j];
        const std::optional<io::LonLat> p = rs.crs_transform->to_wgs84(east, north);
        // The first point that cannot be transformed or lies outside the area of use stops the
        // run, named with its coordinates to four decimals.
        if (!p || !rs.crs_transform->in_area(*p))
            stop_with(con, named + " passt nicht zu den Lagekoordinaten von Punkt " +
                               trim_name(w.pts.NAMEH[static_cast<std::size_t>(i)]) + " (" + metres(east) +
                               " / " + metres(north) + ")");
    }
}

}  // namespace kamir
