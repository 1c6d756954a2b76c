// The network as GeoJSON (RFC 7946 structure): a FeatureCollection of the
// points and the levelling lines, coordinates in the system of the
// coordinate file (no reprojection, no "crs" member).
#pragma once

#include <string>

#include "reports/netpicture.h"

namespace kamir {

// The GeoJSON text; with `out` handed there feature by feature as it is
// formed (the return value is then empty).
std::string picture_geojson(const NetPicture& pic, const TextOut& out = {});

}  // namespace kamir
