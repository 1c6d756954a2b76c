#include "reports/geojson.h"

#include <cmath>

#include "reports/svgwriter.h"

namespace kamir {

namespace {

// A JSON string of the text as UTF-8 (no control characters remain).
std::string json_string(const std::string& text)
{
    std::string out = "\"";
    for (char c : utf8_text(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string member(const std::string& name, const std::string& value) { return json_string(name) + ": " + value; }

// A test value that was not formed, or that has no finite value, is null.
std::string number_or_null(bool present, double x, int decimals)
{
    return present && std::isfinite(x) ? fixed_number(x, decimals) : "null";
}

// WGS 84 [longitude, latitude] to 1e-9 degrees (RFC 7946) when known,
// else the coordinate file's metres.
std::string position(const NetPicture& pic, const PicturePoint& p)
{
    if (pic.wgs84) return "[" + fixed_number(p.lon, 9) + ", " + fixed_number(p.lat, 9) + "]";
    return "[" + fixed_number(p.east, 4) + ", " + fixed_number(p.north, 4) + "]";
}

// The coordinate system of the coordinate file, a foreign member of the
// collection: as the user named it, or EPSG:4326 for a geographic file,
// whose degrees are taken as WGS 84 (as by its Mercator conversion).
std::string source_crs_member(const NetPicture& pic)
{
    if (!pic.wgs84) return {};
    return " " + member("source_crs", json_string(pic.geographic ? "EPSG:4326" : pic.crs)) + ",\n";
}

std::string feature(const std::string& geometry, const std::string& properties)
{
    return "    {\"type\": \"Feature\", \"geometry\": " + geometry + ",\n     \"properties\": {" + properties + "}}";
}

std::string point_feature(const NetPicture& pic, const PicturePoint& p)
{
    const std::string props = member("name", json_string(p.name)) + ", " + member("kind", "\"point\"") + ", " +
                              member("class", json_string(point_class_name(p.IPTYP))) + ", " +
                              member("height", fixed_number(p.height, 5)) + ", " +
                              member("sd_height", fixed_number(p.sd, 5));
    return feature("{\"type\": \"Point\", \"coordinates\": " + position(pic, p) + "}", props);
}

std::string line_feature(const NetPicture& pic, const PictureLine& line)
{
    const PicturePoint& a = pic.points[static_cast<std::size_t>(line.from)];
    const PicturePoint& b = pic.points[static_cast<std::size_t>(line.to)];
    const LevellingLineResult& l = line.result;
    const ObservationTest& t = l.test;
    const bool tests = t.controlled && !pic.planning;
    const std::string props =
        member("nr", std::to_string(l.nr)) + ", " + member("kind", "\"levelling\"") + ", " +
        member("from", json_string(a.name)) + ", " + member("to", json_string(b.name)) + ", " +
        member("residual", number_or_null(!pic.planning, t.VERB, 5)) + ", " +
        member("redundancy", fixed_number(t.r, 4)) + ", " + member("tprio", number_or_null(tests, t.TPRIO, 3)) +
        ", " + member("tpost", number_or_null(tests, t.TPOST, 3)) + ", " +
        member("boundary_value", number_or_null(t.controlled && pic.planning, t.GRZW, 5)) + ", " +
        member("rejected", t.rejected ? "true" : "false");
    return feature("{\"type\": \"LineString\", \"coordinates\": [" + position(pic, a) + ", " + position(pic, b) + "]}",
                   props);
}

}  // namespace

std::string picture_geojson(const NetPicture& pic, const TextOut& out)
{
    std::string text = "{\"type\": \"FeatureCollection\",\n \"name\": " + json_string(pic.title) + ",\n" +
                       source_crs_member(pic) + " \"features\": [\n";
    bool first = true;
    const auto add = [&](const std::string& f) {
        text += (first ? "" : ",\n") + f;
        first = false;
        if (out && text.size() >= 64 * 1024) {
            out(text);
            text.clear();
        }
    };
    for (const PicturePoint& p : pic.points) add(point_feature(pic, p));
    pic.for_each_line([&](const PictureLine& l) { add(line_feature(pic, l)); });
    text += "\n ]}\n";
    if (!out) return text;
    out(text);
    return {};
}

}  // namespace kamir
