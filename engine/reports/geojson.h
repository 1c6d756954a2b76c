// The network as GeoJSON (RFC 7946 structure): a FeatureCollection of the
// points and the levelling lines, coordinates in the system of the
// coordinate file (no reprojection, no "crs" member).
#pragma once

#include <string>

#include "reports/netpicture.h"

namespace kamir {

std::string picture_geojson(const NetPicture& pic);

}  // namespace kamir
