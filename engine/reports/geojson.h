// The network as GeoJSON (RFC 7946 structure): a FeatureCollection of the
// points (Point), the levelling lines and the GPS height differences
// (LineString, from the reference point), told apart by the property
// "kind" so that a GIS can split them into layers. The collection carries
// the coordinate system, s0 and the global test as its own members. Every
// number is a field of a result record. With WGS 84 positions known (a
// named coordinate system, or a geographic coordinate file) it is RFC 7946:
// [longitude, latitude] and the file's system in "coordinate_system"; else
// the positions are the coordinate file's metres and that member is null.
// No "crs" member either way.
#pragma once

#include <string>

#include "reports/netpicture.h"

namespace kamir {

// The GeoJSON text formed step by step, so that the levelling lines can
// come from the same visit that draws them in the SVG: the collection's
// members and the points first, then the levelling lines one by one, then
// the struck lines and the GPS observations at finish(). With `out` the
// text is handed there in pieces as it is formed.
class GeoJsonWriter {
public:
    GeoJsonWriter(const NetPicture& pic, TextOut out = {});
    void line(const PictureLine& l);
    // Returns the text, or with `out` the empty rest.
    std::string finish();

    // The critical values of the single tests, the same in every feature:
    // their text (or null) formed once.
    struct Criticals {
        std::string KTPRIO, KTPOST;
    };

private:
    void next();  // separates the features, hands on a full buffer

    const NetPicture& pic_;
    TextOut out_;
    std::string text_;
    bool first_ = true;
    Criticals criticals_;
};

// The whole GeoJSON text; with `out` handed there in pieces (the return
// value is then empty).
std::string picture_geojson(const NetPicture& pic, const TextOut& out = {});

}  // namespace kamir
