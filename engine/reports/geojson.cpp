#include "reports/geojson.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "reports/svgwriter.h"

namespace kamir {

namespace {

// Flush the text to its receiver once it holds this much.
constexpr std::size_t kChunk = 64 * 1024;

// Appends a JSON string of the text as UTF-8 (no control characters remain).
void append_string(std::string& text, std::string_view value)
{
    text += '"';
    const std::size_t start = text.size();
    append_utf8_text(text, value);
    // Escapes quotes and backslashes in place; most texts have none.
    const auto special = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                      [](char c) { return c == '"' || c == '\\'; });
    if (special != text.end()) {
        const auto k = static_cast<std::size_t>(special - text.begin());
        std::string tail = text.substr(k);
        text.resize(k);
        for (char c : tail) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
    }
    text += '"';
}

// The members of one JSON object, appended to the text as they come.
class Members {
public:
    explicit Members(std::string& text) : text_(text) { text_ += '{'; }
    ~Members() { text_ += '}'; }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    Members& string(std::string_view name, std::string_view value)
    {
        key(name);
        append_string(text_, value);
        return *this;
    }
    // A value that was not formed, or that has no finite value, is null.
    Members& number(std::string_view name, double x, int decimals, bool present = true)
    {
        key(name);
        if (present && std::isfinite(x))
            append_fixed(text_, x, decimals);
        else
            text_ += "null";
        return *this;
    }
    // A value formed beforehand (text or "null"), null when not present.
    Members& formed(std::string_view name, std::string_view text, bool present)
    {
        key(name);
        text_ += present ? text : "null";
        return *this;
    }
    Members& integer(std::string_view name, long long n)
    {
        key(name);
        append_part(text_, n);
        return *this;
    }
    Members& flag(std::string_view name, bool value, bool present = true)
    {
        key(name);
        text_ += !present ? "null" : value ? "true" : "false";
        return *this;
    }
    Members& null(std::string_view name)
    {
        key(name);
        text_ += "null";
        return *this;
    }
private:
    void key(std::string_view name)
    {
        if (!first_) text_ += ", ";
        first_ = false;
        text_ += '"';
        text_ += name;
        text_ += "\": ";
    }

    std::string& text_;
    bool first_ = true;
};

// WGS 84 [longitude, latitude] to 1e-9 degrees (RFC 7946) when known,
// else the coordinate file's metres.
void append_position(std::string& text, const NetPicture& pic, const PicturePoint& p)
{
    text += '[';
    if (pic.wgs84)
        append_fixed(text, p.lon, 9);
    else
        append_fixed(text, p.east, 4);
    text += ", ";
    if (pic.wgs84)
        append_fixed(text, p.lat, 9);
    else
        append_fixed(text, p.north, 4);
    text += ']';
}

// Opens a feature with its geometry, a point or a line between two
// points; the properties follow.
void open_feature(std::string& text, const NetPicture& pic, const PicturePoint& a, const PicturePoint* b)
{
    text += "    {\"type\": \"Feature\", \"geometry\": {\"type\": ";
    text += b ? "\"LineString\", \"coordinates\": [" : "\"Point\", \"coordinates\": ";
    append_position(text, pic, a);
    if (b) {
        text += ", ";
        append_position(text, pic, *b);
        text += ']';
    }
    text += "},\n     \"properties\": ";
}

void close_feature(std::string& text) { text += '}'; }

// Test values with their critical values, the gross error (adjustment) or
// the boundary value (planning) and the verdict: the columns that levelling
// lines, GPS observations and connection points share.
struct TestColumns {
    bool tests = false;  // the test values were formed (controlled, adjustment)
    double TPRIO = 0.0, TPOST = 0.0;
    bool gross = false, boundary = false;
    double GF = 0.0, GRZW = 0.0;
    bool rejected = false;
};

using Criticals = GeoJsonWriter::Criticals;

std::string critical_text(double x) { return std::isfinite(x) ? fixed_number(x, 3) : "null"; }

void append_tests(Members& m, const Criticals& k, const TestColumns& t)
{
    m.number("tprio", t.TPRIO, 3, t.tests)
        .formed("ktprio", k.KTPRIO, t.tests)
        .number("tpost", t.TPOST, 3, t.tests)
        .formed("ktpost", k.KTPOST, t.tests)
        .number("gross_err", t.GF, 6, t.gross)
        .number("boundary", t.GRZW, 6, t.boundary)
        .flag("rejected", t.rejected);
}

TestColumns columns(const ObservationTest& t, bool planning)
{
    return {t.controlled && !planning, t.TPRIO,  t.TPOST, t.tested && !planning,
            t.tested && planning,      t.GF,     t.GRZW,  t.rejected};
}

void append_point(std::string& text, const NetPicture& pic, const Criticals& k, const PicturePoint& p)
{
    open_feature(text, pic, p, nullptr);
    Members m(text);
    m.string("kind", "point").string("name", p.name).string("class", point_class_name(p.IPTYP));
    m.number("given_h", p.given, 5).number("height", p.height, 5).number("sd_height", p.sd, 6);
    if (p.connection >= 0) {
        const ObservationTest& t = pic.connection_points[static_cast<std::size_t>(p.connection)].test;
        m.number("residual", t.VERB, 6, !pic.planning).number("redundancy", t.r, 4);
        append_tests(m, k, columns(t, pic.planning));
    } else {
        for (const char* name : {"residual", "redundancy", "tprio", "ktprio", "tpost", "ktpost", "gross_err",
                                 "boundary", "rejected"})
            m.null(name);
    }
    close_feature(text);
}

void append_line(std::string& text, const NetPicture& pic, const Criticals& k, const PictureLine& line)
{
    const PicturePoint& a = pic.points[static_cast<std::size_t>(line.from)];
    const PicturePoint& b = pic.points[static_cast<std::size_t>(line.to)];
    const LevellingLineResult& l = line.result;
    open_feature(text, pic, a, &b);
    Members m(text);
    m.string("kind", "levelling").integer("nr", l.nr).string("from", a.name).string("to", b.name);
    m.number("dh", l.dh, 5).number("sigma", l.sigma, 6).number("length_km", l.length, 3, l.length >= 0.0);
    m.number("residual", l.test.VERB, 6, !pic.planning && !l.struck).number("redundancy", l.test.r, 4, !l.struck);
    append_tests(m, k, columns(l.test, pic.planning));
    m.flag("struck", l.struck);
    close_feature(text);
}

void append_gps(std::string& text, const NetPicture& pic, const Criticals& k, const PictureGpsObservation& o)
{
    const PicturePoint& a = pic.points[static_cast<std::size_t>(o.from)];
    const PicturePoint& b = pic.points[static_cast<std::size_t>(o.to)];
    const GpsObservation& r = o.result;
    open_feature(text, pic, a, &b);
    Members m(text);
    m.string("kind", "gps").integer("session", o.session).string("reference", a.name).string("point", b.name);
    m.number("dh", r.dh, 5).number("residual", r.VERB, 6, !pic.planning).number("redundancy", r.r, 4);
    const bool tests = r.controlled && !pic.planning;
    append_tests(m, k,
                 {tests, r.t.TPRIO, r.t.TPOST, tests, r.controlled && pic.planning, r.t.GF, r.t.GRZW, r.rejected});
    close_feature(text);
}

// The collection's own members: the coordinate system, the a-priori and
// a-posteriori standard deviation of unit weight and the global test.
void append_collection_members(std::string& text, const NetPicture& pic)
{
    const PictureGlobalTest& g = pic.global;
    text += "{\"type\": \"FeatureCollection\",\n \"name\": ";
    append_string(text, pic.title);
    // The coordinate file's system: as the user named it, or EPSG:4326 for
    // a geographic file, whose degrees are taken as WGS 84; null when the
    // positions are the file's metres of an unknown system.
    text += ",\n \"coordinate_system\": ";
    if (!pic.wgs84)
        text += "null";
    else
        append_string(text, pic.geographic ? "EPSG:4326" : pic.crs);
    text += ",\n \"s0_prior\": ";
    append_fixed(text, g.tests.s0, 7);
    text += ",\n \"s0_post\": ";
    append_fixed(text, g.tests.s0post, 7);
    text += ",\n \"global_test\": ";
    Members(text)
        .integer("redundancy", g.tests.f)
        .number("test_value", g.TG, 4, !pic.planning)
        .number("critical_value", g.FKRITG, 4, !pic.planning)
        .flag("accepted", g.accepted, !pic.planning);
}

}  // namespace

GeoJsonWriter::GeoJsonWriter(const NetPicture& pic, TextOut out)
    : pic_(pic), out_(std::move(out)),
      criticals_{critical_text(pic.global.tests.KTPRIO), critical_text(pic.global.tests.KTPOST)}
{
    append_collection_members(text_, pic_);
    text_ += ",\n \"features\": [\n";
    for (const PicturePoint& p : pic_.points) {
        next();
        append_point(text_, pic_, criticals_, p);
    }
}

void GeoJsonWriter::next()
{
    if (out_ && text_.size() >= kChunk) {
        out_(text_);
        text_.clear();
    }
    if (!first_) text_ += ",\n";
    first_ = false;
}

void GeoJsonWriter::line(const PictureLine& l)
{
    next();
    append_line(text_, pic_, criticals_, l);
}

std::string GeoJsonWriter::finish()
{
    pic_.for_each_struck_line([this](const PictureLine& l) { line(l); });
    pic_.for_each_gps([this](const PictureGpsObservation& o) {
        next();
        append_gps(text_, pic_, criticals_, o);
    });
    text_ += "\n ]}\n";
    if (!out_) return std::move(text_);
    out_(text_);
    text_.clear();
    return {};
}

std::string picture_geojson(const NetPicture& pic, const TextOut& out)
{
    GeoJsonWriter geojson(pic, out);
    pic.for_each_line([&geojson](const PictureLine& l) { geojson.line(l); });
    return geojson.finish();
}

}  // namespace kamir
