// The network picture at every size: label boxes that overlap nothing and
// stay in the map frame, legend, north arrow and scale bar in the margin,
// labels kept by priority, points without coordinates named in the legend,
// and a scale bar true on the ground for geographic coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>

#include "kamir/kamir.h"
#include "reports/netsvg.h"
#include "reports/svgwriter.h"
#include "support.h"

using namespace kamir;
using namespace kamir::test;

namespace {

struct Rect {
    double x0, y0, x1, y1;
    std::string what;
};

bool overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
bool inside(const Rect& a, const Rect& b) { return a.x0 >= b.x0 && a.x1 <= b.x1 && a.y0 >= b.y0 && a.y1 <= b.y1; }
std::string show(const Rect& r)
{
    return r.what + " [" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ", " + std::to_string(r.x1) + ", " +
           std::to_string(r.y1) + "]";
}

double number(const std::string& tag, const std::string& name)
{
    const std::regex re(" " + name + "=\"([^\"]*)\"");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) return NAN;
    return std::stod(m[1].str());
}

std::string unescaped(std::string s)
{
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                   {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    return s;
}

// Boxes of the texts in `svg`: the advance of the text, from its ascent
// above the baseline to its descent below, placed by its anchor.
std::vector<Rect> text_boxes(const std::string& svg)
{
    std::vector<Rect> out;
    const std::regex re("<text ([^>]*)>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it) {
        const std::string attrs = " " + (*it)[1].str(), text = unescaped((*it)[2].str());
        const double x = number(attrs, "x"), y = number(attrs, "y"), f = number(attrs, "font-size");
        const double w = text_width(text, f);
        const double left = attrs.find("\"middle\"") != std::string::npos ? x - w / 2.0 : x;
        out.push_back({left, y - kTextAscent * f, left + w, y + kTextDescent * f, "text " + text});
    }
    return out;
}

// Boxes of the shapes (rect, line, circle, polygon) in `svg` whose tags hold `marker`.
std::vector<Rect> shape_boxes(const std::string& svg, const std::string& marker = "")
{
    std::vector<Rect> out;
    const std::regex re("<(rect|line|circle|polygon) ([^>]*)/>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1].str(), a = " " + (*it)[2].str();
        if (a.find(marker) == std::string::npos) continue;
        Rect r{0, 0, 0, 0, kind};
        if (kind == "rect") {
            r = {number(a, "x"), number(a, "y"), number(a, "x") + number(a, "width"), number(a, "y") + number(a, "height"), kind};
        } else if (kind == "line") {
            r = {std::min(number(a, "x1"), number(a, "x2")), std::min(number(a, "y1"), number(a, "y2")),
                 std::max(number(a, "x1"), number(a, "x2")), std::max(number(a, "y1"), number(a, "y2")), kind};
        } else if (kind == "circle") {
            const double cx = number(a, "cx"), cy = number(a, "cy"), rad = number(a, "r");
            r = {cx - rad, cy - rad, cx + rad, cy + rad, kind};
        } else {
            const std::regex pt("(-?[0-9.]+),(-?[0-9.]+)");
            const std::string pts = a.substr(a.find("points=\""));
            r = {1e300, 1e300, -1e300, -1e300, kind};
            for (auto p = std::sregex_iterator(pts.begin(), pts.begin() + static_cast<long>(pts.find('"', 8)), pt);
                 p != std::sregex_iterator(); ++p) {
                const double x = std::stod((*p)[1].str()), y = std::stod((*p)[2].str());
                r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y), kind};
            }
        }
        out.push_back(r);
    }
    return out;
}

// Pairs of overlapping boxes, one from `a` and one from `b` (from `a`
// alone when `b` is null), found by a sweep along x.
std::vector<std::string> overlaps(std::vector<Rect> a, const std::vector<Rect>* b = nullptr)
{
    struct Item {
        Rect r;
        int set;
    };
    std::vector<Item> all;
    for (Rect& r : a) all.push_back({std::move(r), 0});
    if (b)
        for (const Rect& r : *b) all.push_back({r, 1});
    std::sort(all.begin(), all.end(), [](const Item& p, const Item& q) { return p.r.x0 < q.r.x0; });
    std::vector<std::string> found;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size() && all[j].r.x0 < all[i].r.x1; ++j)
            if ((!b || all[i].set != all[j].set) && overlap(all[i].r, all[j].r))
                found.push_back(show(all[i].r) + " / " + show(all[j].r));
    return found;
}

// Text between the start tag holding `from` and the next holding `to`.
std::string part(const std::string& svg, const std::string& from, const std::string& to)
{
    const std::size_t a = svg.find(from), b = svg.find(to, a);
    EXPECT_NE(a, std::string::npos) << from;
    EXPECT_NE(b, std::string::npos) << to;
    return a == std::string::npos || b == std::string::npos ? std::string() : svg.substr(a, b - a);
}

Rect union_of(const std::vector<Rect>& boxes, const std::string& what)
{
    Rect u{1e300, 1e300, -1e300, -1e300, what};
    for (const Rect& r : boxes) u = {std::min(u.x0, r.x0), std::min(u.y0, r.y0), std::max(u.x1, r.x1), std::max(u.y1, r.y1), what};
    return u;
}

TEST(NetSvg, TextWidthCoversDejaVuSans)
{
    // Advance widths in ems of DejaVu Sans (its hmtx table), the sans-serif
    // face that renderers pick here; ascent 0.928, descent 0.236 em.
    const struct {
        const char* text;
        double ems;
    } widths[] = {{"HP3007", 3.8999},     {"P000123", 4.4204}, {"M\xC3\xBChle", 3.0234},  {"\xC2\xB1" "12.3 mm", 5.3306},
                  {"fest", 1.8804},       {"MWmw", 3.6436},    {" .,:;-()/", 3.1055},
                  {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 17.4893},     {"abcdefghijklmnopqrstuvwxyz", 14.646}};
    for (const auto& w : widths) {
        const double mm = text_width(w.text, 2.0);
        EXPECT_GE(mm, 2.0 * w.ems) << w.text;
        EXPECT_LE(mm, 2.0 * 1.3 * w.ems) << w.text;  // not so wide that labels waste their room
    }
    EXPECT_GE(kTextAscent, 0.928);
    EXPECT_GE(kTextDescent, 0.236);
}

// Labels and symbols of the map inside its frame, no label over another
// or over a symbol; legend, north arrow and scale bar on the page, beside
// the map and apart from each other. Returns the texts of the map.
std::set<std::string> expect_legible(const std::string& svg)
{
    const std::string root = svg.substr(0, svg.find('>', svg.find("<svg")));
    const Rect page{0, 0, number(root, "width"), number(root, "height"), "page"};
    const std::vector<Rect> frames = shape_boxes(svg, "id=\"kartenrahmen\"");
    EXPECT_EQ(frames.size(), 1u);
    if (frames.size() != 1) return {};
    const Rect frame = frames[0];

    const std::string map = part(svg, "<g id=\"karte\"", "<g id=\"legende\"");
    const std::vector<Rect> labels = text_boxes(map), symbols = shape_boxes(map, "class=\"symbol\"");
    for (const Rect& r : labels) EXPECT_TRUE(inside(r, frame)) << show(r);
    for (const Rect& r : symbols) EXPECT_TRUE(inside(r, frame)) << show(r);
    const std::vector<std::string> between_labels = overlaps(labels);
    EXPECT_TRUE(between_labels.empty()) << between_labels.size() << ", first " << between_labels.front();
    const std::vector<std::string> on_symbols = overlaps(labels, &symbols);
    EXPECT_TRUE(on_symbols.empty()) << on_symbols.size() << ", first " << on_symbols.front();

    std::vector<Rect> margin_items{frame};
    for (const char* id : {"legende", "nordpfeil", "massstab"}) {
        const std::string group = part(svg, std::string("<g id=\"") + id + "\"", "</g>");
        std::vector<Rect> boxes = text_boxes(group), shapes = shape_boxes(group);
        boxes.insert(boxes.end(), shapes.begin(), shapes.end());
        EXPECT_FALSE(boxes.empty()) << id;
        margin_items.push_back(union_of(boxes, id));
        EXPECT_TRUE(inside(margin_items.back(), page)) << show(margin_items.back());
    }
    const std::vector<std::string> clash = overlaps(margin_items);
    EXPECT_TRUE(clash.empty()) << clash.front();

    std::set<std::string> texts;
    for (const Rect& r : labels) texts.insert(r.what.substr(5));
    return texts;
}

std::string page_size(const std::string& svg)
{
    const std::string root = svg.substr(0, svg.find('>', svg.find("<svg")));
    return fixed_number(number(root, "width"), 0) + " x " + fixed_number(number(root, "height"), 0);
}

TEST(NetSvg, ThousandsOfPointsOnALargerSheetWithLabelsApartAndTheMarginItemsBesideTheMap)
{
    ScratchDir dir;
    const std::string base = dir.path("gitter");
    const std::string make = "python3 '" + std::string(KAMIR_EXAMPLES) +
                             "/../bench/make_large_network.py' 3000 --connected --coordinates '" + base + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const EngineRun run = run_engine(argtext(base + ".agl", dir.path("gitter.aus"), base + ".koo"));
    ASSERT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
    const std::string svg = read_file(dir.path("gitter.aus.svg"));
    // A grid of 55 x 55 points 1 km apart: A1 gives them 10 mm each, A0 14 mm.
    EXPECT_EQ(page_size(svg), "841 x 1189");
    EXPECT_EQ(shape_boxes(svg, "class=\"symbol\"").size(), 3000u);
    const std::set<std::string> named = expect_legible(svg);
    // Every connection point keeps its name (corners and every 1000th
    // point), and most points have theirs.
    for (const char* p : {"P000001", "P000055", "P001000", "P002000", "P002971", "P003000"})
        EXPECT_EQ(named.count(p), 1u) << p;
    EXPECT_GT(std::count_if(named.begin(), named.end(), [](const std::string& s) { return s.rfind("P00", 0) == 0; }), 2000);
}

TEST(NetSvg, SmallNetworkOnAnA4SheetWithEveryLabel)
{
    ScratchDir dir;
    const std::string ex = KAMIR_EXAMPLES;
    const EngineRun run = run_engine(argtext(ex + "/gps-integration.agl", dir.path("gps.aus"), ex + "/gps-integration.koo"));
    ASSERT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
    const std::string svg = read_file(dir.path("gps.aus.svg"));
    EXPECT_EQ(page_size(svg), "210 x 297");
    const std::set<std::string> named = expect_legible(svg);
    for (int k = 3001; k <= 3008; ++k) EXPECT_EQ(named.count("HP" + std::to_string(k)), 1u) << k;
    for (int nr = 1; nr <= 10; ++nr) EXPECT_EQ(named.count(std::to_string(nr)), 1u) << nr;
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kA = 6378137.0, kE2 = 0.006694380004260925;  // the ellipsoid of the coordinate file

// Northing of the Mercator projection of the coordinate file (scale 1 at
// the equator): a times the isometric latitude.
double mercator_north(double lat_deg)
{
    const double s = std::sin(lat_deg * kPi / 180.0), e = std::sqrt(kE2);
    return kA * (std::atanh(s) - e * std::atanh(e * s));
}

// Distance on the ellipsoid between two places a few kilometres apart:
// meridian and prime-vertical radii of curvature at the middle latitude.
double ground_distance(double lat1, double lon1, double lat2, double lon2)
{
    const double phi = (lat1 + lat2) / 2.0 * kPi / 180.0, w = 1.0 - kE2 * std::sin(phi) * std::sin(phi);
    const double meridian = kA * (1.0 - kE2) / std::pow(w, 1.5), vertical = kA / std::sqrt(w);
    const double dn = meridian * (lat2 - lat1) * kPi / 180.0, de = vertical * std::cos(phi) * (lon2 - lon1) * kPi / 180.0;
    return std::hypot(dn, de);
}

PicturePoint point(const std::string& name, double east, double north, int code = 0, double sd = 0.001)
{
    PicturePoint p;
    p.name = name;
    p.east = east;
    p.north = north;
    p.IPTYP = code;
    p.sd = sd;
    return p;
}

// Page position of the symbol of `name`.
std::pair<double, double> symbol_at(const std::string& svg, const std::string& name)
{
    const std::size_t at = svg.find("data-name=\"" + name + "\"");
    const std::size_t sym = svg.find("class=\"symbol\"", at);
    const std::string tag = svg.substr(svg.rfind('<', sym), svg.find('>', sym) - svg.rfind('<', sym));
    return {number(tag, "cx"), number(tag, "cy")};
}

TEST(NetSvg, ScaleBarIsTrueOnTheGround)
{
    // Four places near 48.8 degrees north, some 9 km apart.
    const double lat[] = {48.78, 48.81, 48.84, 48.80}, lon[] = {11.40, 11.52, 11.45, 11.47};
    const struct {
        const char* what;
        bool geographic, wgs84;
    } cases[] = {{"projected metres", false, false},
                 {"geographic, latitude from the northing", true, false},
                 {"geographic with WGS 84 latitudes", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetPicture pic;
        pic.geographic = c.geographic;
        pic.wgs84 = c.wgs84;
        for (int k = 0; k < 4; ++k) {
            // Projected: a plane of metres, true as it is.
            const double east = c.geographic ? kA * lon[k] * kPi / 180.0 : 4.5e6 + 9000.0 * (lon[k] - 11.4) / 0.12;
            const double north = c.geographic ? mercator_north(lat[k]) : 5.4e6 + 6000.0 * (lat[k] - 48.78) / 0.06;
            pic.points.push_back(point("Q" + std::to_string(k), east, north));
            pic.points.back().lat = lat[k];
            pic.points.back().lon = lon[k];
        }
        const std::string svg = picture_svg(pic);
        const std::string bar = part(svg, "<g id=\"massstab\"", "</g>");
        const std::vector<Rect> rects = shape_boxes(bar, "fill=\"none\"");
        ASSERT_EQ(rects.size(), 1u);
        const double metres_per_mm = number(bar, "data-metres") / (rects[0].x1 - rects[0].x0);
        const auto [x0, y0] = symbol_at(svg, "Q0");
        const auto [x1, y1] = symbol_at(svg, "Q1");
        const auto [x2, y2] = symbol_at(svg, "Q2");
        const double truth01 = c.geographic ? ground_distance(lat[0], lon[0], lat[1], lon[1])
                                            : std::hypot(pic.points[1].east - pic.points[0].east,
                                                         pic.points[1].north - pic.points[0].north);
        const double truth02 = c.geographic ? ground_distance(lat[0], lon[0], lat[2], lon[2])
                                            : std::hypot(pic.points[2].east - pic.points[0].east,
                                                         pic.points[2].north - pic.points[0].north);
        EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0) * metres_per_mm / truth01, 1.0, 0.005);
        EXPECT_NEAR(std::hypot(x2 - x0, y2 - y0) * metres_per_mm / truth02, 1.0, 0.005);
    }
}

TEST(NetSvg, CrowdedLabelsAreLeftOutByPriority)
{
    // Thirty points within two metres amid a 10 km network: only a few
    // labels fit there. The datum point and the point of the largest
    // standard deviation come last in the list and still keep theirs.
    NetPicture pic;
    pic.points.push_back(point("FERN", 5000.0, 5000.0));
    pic.points.push_back(point("WEIT", -5000.0, -5000.0));
    for (int k = 0; k < 30; ++k) pic.points.push_back(point("N" + std::to_string(k), 0.3 * (k % 6), 0.3 * (k / 6), 0, 0.001 + 0.0001 * k));
    pic.points.push_back(point("GROSS", 0.9, 0.7, 0, 0.02));
    pic.points.push_back(point("DATUM", 0.6, 0.5, 1, 0.0));
    const std::string svg = picture_svg(pic);
    const std::vector<Rect> labels = text_boxes(part(svg, "<g id=\"karte\"", "<g id=\"legende\""));
    std::set<std::string> texts;
    for (const Rect& r : labels) texts.insert(r.what.substr(5));
    EXPECT_EQ(texts.count("DATUM"), 1u);
    EXPECT_EQ(texts.count("GROSS"), 1u);
    EXPECT_EQ(texts.count("\xC2\xB1" "20.0 mm"), 1u);
    EXPECT_EQ(texts.count("FERN"), 1u);
    EXPECT_EQ(texts.count("WEIT"), 1u);
    int crowd = 0;
    for (int k = 0; k < 30; ++k) crowd += static_cast<int>(texts.count("N" + std::to_string(k)));
    EXPECT_LT(crowd, 20);
    const std::vector<std::string> clash = overlaps(labels);
    EXPECT_TRUE(clash.empty()) << clash.front();
}

TEST(NetSvg, PointsWithoutCoordinatesAreNamedInTheLegend)
{
    const struct {
        int missing;
        bool all_named;
    } cases[] = {{2, true}, {400, false}};
    for (const auto& c : cases) {
        NetPicture pic;
        pic.points = {point("A", 0.0, 0.0), point("B", 1000.0, 800.0)};
        for (int k = 0; k < c.missing; ++k) pic.left_out.push_back("OHNE" + std::to_string(k) + "    ");
        const std::string legend = part(picture_svg(pic), "<g id=\"legende\"", "</g>");
        EXPECT_NE(legend.find(std::to_string(c.missing) + " Punkt(e) ohne Lagekoordinaten"), std::string::npos);
        int named = 0;
        for (int k = 0; k < c.missing; ++k)
            named += std::regex_search(legend, std::regex("[> ]OHNE" + std::to_string(k) + "[ <]")) ? 1 : 0;
        std::smatch more;
        const bool counted = std::regex_search(legend, more, std::regex("\\.\\.\\. und ([0-9]+) weitere"));
        EXPECT_EQ(counted, !c.all_named);
        EXPECT_EQ(named + (counted ? std::stoi(more[1].str()) : 0), c.missing);
        EXPECT_GT(named, 1);
    }
}

}  // namespace
