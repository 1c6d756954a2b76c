// The network as GeoJSON: a FeatureCollection of the points and the
// levelling lines. With WGS 84 positions known (a named coordinate system,
// or a geographic coordinate file) it is RFC 7946: [longitude, latitude]
// and the file's system in the member "source_crs"; else the positions are
// the coordinate file's metres (no "crs" member).
#pragma once

#include <string>

#include "reports/netpicture.h"

namespace kamir {

// The GeoJSON text; with `out` handed there feature by feature as it is
// formed (the return value is then empty).
std::string picture_geojson(const NetPicture& pic, const TextOut& out = {});

}  // namespace kamir
