#include "reports/netsvg.h"

#include <algorithm>
#include <cmath>

#include "reports/svgwriter.h"

namespace kamir {

namespace {

// Page and map frame, millimetres.
constexpr double kPageW = 210.0, kPageH = 297.0;
constexpr double kMapX = 15.0, kMapY = 22.0, kMapSize = 180.0, kMapInner = 160.0;
constexpr double kMaxCircle = 6.0;  // radius of the largest standard-deviation circle

struct RClass {
    const char* colour;
    const char* label;
};
const RClass kRClasses[4] = {{"#d7191c", "r < 0.1 (kaum kontrolliert)"},
                             {"#f08c00", "0.1 \u2264 r < 0.3"},
                             {"#7bbf3a", "0.3 \u2264 r < 0.5"},
                             {"#1a7837", "r \u2265 0.5"}};
const char* const kSessionColour = "#2b6cb0";
const char* const kRejectColour = "#c000c0";

// Metres to page millimetres, north up.
struct MapFrame {
    double s = 1.0;  // millimetres per metre
    double e0 = 0.0, n0 = 0.0;

    explicit MapFrame(const std::vector<PicturePoint>& pts)
    {
        double emin = pts[0].east, emax = emin, nmin = pts[0].north, nmax = nmin;
        for (const PicturePoint& p : pts) {
            emin = std::min(emin, p.east);
            emax = std::max(emax, p.east);
            nmin = std::min(nmin, p.north);
            nmax = std::max(nmax, p.north);
        }
        s = kMapInner / std::max({emax - emin, nmax - nmin, 1.0});
        e0 = (emin + emax) / 2.0;
        n0 = (nmin + nmax) / 2.0;
    }
    double x(double east) const { return kMapX + kMapSize / 2.0 + (east - e0) * s; }
    double y(double north) const { return kMapY + kMapSize / 2.0 - (north - n0) * s; }
};

std::string metres_text(double m)
{
    return m >= 1000.0 ? fixed_number(m / 1000.0, 0) + " km" : fixed_number(m, 0) + " m";
}

Attrs stroke(const std::string& colour, double width, const char* dash = nullptr)
{
    Attrs a{{"stroke", colour}, {"stroke-width", mm(width)}, {"fill", "none"}};
    if (dash) a.emplace_back("stroke-dasharray", dash);
    return a;
}

void segment(SvgWriter& svg, double x1, double y1, double x2, double y2, Attrs attrs)
{
    Attrs all{{"x1", mm(x1)}, {"y1", mm(y1)}, {"x2", mm(x2)}, {"y2", mm(y2)}};
    all.insert(all.end(), attrs.begin(), attrs.end());
    svg.element("line", all);
}

// Symbol of a point class centred at (x, y).
void symbol(SvgWriter& svg, int IPTYP, double x, double y, Attrs attrs)
{
    const double h = 1.4;
    Attrs base;
    if (IPTYP == 1) {
        base = {{"points", mm(x) + "," + mm(y - 1.7) + " " + mm(x - 1.6) + "," + mm(y + 1.1) + " " +
                               mm(x + 1.6) + "," + mm(y + 1.1)},
                {"fill", "#000000"}};
    } else if (IPTYP == 2 || IPTYP == 4) {
        base = {{"points", mm(x - h) + "," + mm(y - h) + " " + mm(x + h) + "," + mm(y - h) + " " + mm(x + h) +
                               "," + mm(y + h) + " " + mm(x - h) + "," + mm(y + h)},
                {"fill", IPTYP == 4 ? "#000000" : "#ffffff"}};
    }
    if (base.empty()) {
        base = {{"cx", mm(x)}, {"cy", mm(y)}, {"r", mm(1.2)}, {"fill", "#ffffff"}};
    }
    base.emplace_back("stroke", "#000000");
    base.emplace_back("stroke-width", mm(0.35));
    base.insert(base.end(), attrs.begin(), attrs.end());
    svg.element(base.size() > 0 && base[0].first == "cx" ? "circle" : "polygon", base);
}

void draw_sessions(SvgWriter& svg, const NetPicture& pic, const MapFrame& f)
{
    svg.open("g", {{"id", "gps-sessionen"}});
    for (const PictureSession& s : pic.sessions) {
        const PicturePoint& ref = pic.points[static_cast<std::size_t>(s.reference)];
        svg.open("g", {{"class", "session"}, {"data-nr", std::to_string(s.nr)}, {"data-reference", ref.name}});
        for (int o : s.others) {
            const PicturePoint& p = pic.points[static_cast<std::size_t>(o)];
            segment(svg, f.x(ref.east), f.y(ref.north), f.x(p.east), f.y(p.north), stroke(kSessionColour, 0.3, "1.5 1"));
        }
        svg.close();
    }
    svg.close();
}

void draw_lines(SvgWriter& svg, const NetPicture& pic, const MapFrame& f)
{
    svg.open("g", {{"id", "nivellement"}});
    pic.for_each_line([&](const PictureLine& line) {
        const LevellingLineResult& l = line.result;
        const bool rejected = l.test.rejected;
        const PicturePoint& a = pic.points[static_cast<std::size_t>(line.from)];
        const PicturePoint& b = pic.points[static_cast<std::size_t>(line.to)];
        const double x1 = f.x(a.east), y1 = f.y(a.north), x2 = f.x(b.east), y2 = f.y(b.north);
        Attrs attrs = stroke(kRClasses[redundancy_class(l.test.r)].colour, 0.7, rejected ? "2 1" : nullptr);
        attrs.insert(attrs.begin(), {{"class", rejected ? "niv verworfen" : "niv"},
                                     {"data-nr", std::to_string(l.nr)},
                                     {"data-from", a.name},
                                     {"data-to", b.name},
                                     {"data-r", fixed_number(l.test.r, 3)},
                                     {"data-rejected", rejected ? "1" : "0"}});
        svg.open("g");
        svg.title("Nr. " + std::to_string(l.nr) + " " + a.name + " - " + b.name + ", r = " + fixed_number(l.test.r, 3) +
                  (rejected ? ", verworfen" : ""));
        segment(svg, x1, y1, x2, y2, attrs);
        const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
        svg.text(mx + 0.8, my - 0.8, std::to_string(l.nr), {{"font-size", "2.2"}, {"fill", "#555555"}});
        if (rejected) {
            const double c = 1.8;
            Attrs mark = stroke(kRejectColour, 0.6);
            mark.insert(mark.begin(), {"class", "verworfen-marke"});
            segment(svg, mx - c, my - c, mx + c, my + c, mark);
            segment(svg, mx - c, my + c, mx + c, my - c, mark);
        }
        svg.close();
    });
    svg.close();
}

// Millimetres of standard deviation that a circle of kMaxCircle shows.
double sd_unit(const NetPicture& pic)
{
    double largest = 0.0;
    for (const PicturePoint& p : pic.points) largest = std::max(largest, p.sd * 1000.0);
    return largest > 0.0 ? nice_ceil(largest) : 1.0;
}

void draw_points(SvgWriter& svg, const NetPicture& pic, const MapFrame& f, double unit)
{
    svg.open("g", {{"id", "punkte"}});
    for (const PicturePoint& p : pic.points) {
        const double x = f.x(p.east), y = f.y(p.north);
        svg.open("g", {{"class", "punkt"},
                       {"data-name", p.name},
                       {"data-class", point_class_name(p.IPTYP)},
                       {"data-height", fixed_number(p.height, 4)},
                       {"data-sd", fixed_number(p.sd * 1000.0, 2)}});
        svg.title(p.name + ": H = " + fixed_number(p.height, 4) + " m, s = " + fixed_number(p.sd * 1000.0, 2) + " mm");
        if (p.sd > 0.0)
            svg.element("circle", {{"class", "genauigkeit"}, {"cx", mm(x)}, {"cy", mm(y)},
                                   {"r", mm(p.sd * 1000.0 / unit * kMaxCircle)}, {"fill", "#2b6cb0"},
                                   {"fill-opacity", "0.15"}, {"stroke", "#2b6cb0"}, {"stroke-width", mm(0.2)}});
        symbol(svg, p.IPTYP, x, y, {{"class", "symbol"}});
        svg.text(x + 2.0, y - 1.6, p.name, {{"font-size", "3"}});
        svg.text(x + 2.0, y + 2.2, p.sd > 0.0 ? "\u00b1" + fixed_number(p.sd * 1000.0, 1) + " mm" : "fest",
                 {{"font-size", "2.2"}, {"fill", "#2b6cb0"}});
        svg.close();
    }
    svg.close();
}

void draw_frame(SvgWriter& svg, const MapFrame& f)
{
    svg.element("rect", {{"x", mm(kMapX)}, {"y", mm(kMapY)}, {"width", mm(kMapSize)}, {"height", mm(kMapSize)},
                         {"fill", "none"}, {"stroke", "#000000"}, {"stroke-width", mm(0.3)}});
    // North arrow, top right.
    const double nx = kMapX + kMapSize - 8.0, ny = kMapY + 6.0;
    svg.open("g", {{"id", "nordpfeil"}});
    svg.element("polygon", {{"points", mm(nx) + "," + mm(ny) + " " + mm(nx - 2.5) + "," + mm(ny + 9.0) + " " +
                                           mm(nx) + "," + mm(ny + 7.0) + " " + mm(nx + 2.5) + "," + mm(ny + 9.0)},
                            {"fill", "#000000"}});
    svg.text(nx, ny + 13.0, "N", {{"font-size", "4"}, {"text-anchor", "middle"}, {"font-weight", "bold"}});
    svg.close();
    // Scale bar, bottom left: a round length of about 40 mm.
    const double len = nice_ceil(40.0 / f.s);
    const double w = len * f.s, x0 = kMapX + 6.0, y0 = kMapY + kMapSize - 8.0;
    svg.open("g", {{"id", "massstab"}, {"data-metres", fixed_number(len, 0)}});
    svg.element("rect", {{"x", mm(x0)}, {"y", mm(y0)}, {"width", mm(w / 2.0)}, {"height", "1.50"}, {"fill", "#000000"}});
    svg.element("rect", {{"x", mm(x0)}, {"y", mm(y0)}, {"width", mm(w)}, {"height", "1.50"}, {"fill", "none"},
                         {"stroke", "#000000"}, {"stroke-width", mm(0.25)}});
    svg.text(x0, y0 - 1.2, "0", {{"font-size", "2.8"}, {"text-anchor", "middle"}});
    svg.text(x0 + w, y0 - 1.2, metres_text(len), {{"font-size", "2.8"}, {"text-anchor", "middle"}});
    svg.close();
}

void legend_row(SvgWriter& svg, double y, const std::string& text)
{
    svg.text(kMapX + 14.0, y + 1.0, text, {{"font-size", "3"}});
}

void draw_legend(SvgWriter& svg, const NetPicture& pic, const MapFrame& f, double unit)
{
    svg.open("g", {{"id", "legende"}});
    double y = kMapY + kMapSize + 8.0;
    svg.text(kMapX, y, "Legende", {{"font-size", "3.5"}, {"font-weight", "bold"}});
    const int classes[4] = {0, 1, 2, 4};
    for (int c : classes) {
        const bool present = std::any_of(pic.points.begin(), pic.points.end(),
                                         [c](const PicturePoint& p) { return p.IPTYP == c; });
        if (!present) continue;
        y += 5.0;
        symbol(svg, c, kMapX + 5.0, y, {});
        legend_row(svg, y, point_class_name(c));
    }
    y += 5.0;
    svg.text(kMapX, y + 1.0, "Nivellementslinien nach Redundanzanteil r:", {{"font-size", "3"}});
    for (const RClass& rc : kRClasses) {
        y += 5.0;
        segment(svg, kMapX, y, kMapX + 10.0, y, stroke(rc.colour, 0.7));
        legend_row(svg, y, rc.label);
    }
    y += 5.0;
    segment(svg, kMapX, y, kMapX + 10.0, y, stroke("#000000", 0.7, "2 1"));
    segment(svg, kMapX + 3.2, y - 1.8, kMapX + 6.8, y + 1.8, stroke(kRejectColour, 0.6));
    segment(svg, kMapX + 3.2, y + 1.8, kMapX + 6.8, y - 1.8, stroke(kRejectColour, 0.6));
    legend_row(svg, y, "verworfene Beobachtung (gestrichelt, Kreuz in der Mitte)");
    if (!pic.sessions.empty()) {
        y += 5.0;
        segment(svg, kMapX, y, kMapX + 10.0, y, stroke(kSessionColour, 0.3, "1.5 1"));
        legend_row(svg, y, "GPS-Session, vom Referenzpunkt aus");
    }
    y += 7.0;
    svg.element("circle", {{"cx", mm(kMapX + 5.0)}, {"cy", mm(y)}, {"r", mm(kMaxCircle)}, {"fill", "#2b6cb0"},
                           {"fill-opacity", "0.15"}, {"stroke", "#2b6cb0"}, {"stroke-width", mm(0.2)}});
    legend_row(svg, y + 2.0, "Standardabweichung der Höhe: Kreisradius " + fixed_number(kMaxCircle, 0) +
                                 " mm entspricht " + fixed_number(unit, unit < 1.0 ? 2 : 0) + " mm");
    y += 10.0;
    svg.text(kMapX, y, "Lagemaßstab etwa 1 : " + fixed_number(1000.0 / f.s, 0) +
                           (pic.planning ? "   (Planung)" : "   (Ausgleichung)"),
             {{"font-size", "3"}});
    svg.close();
}

}  // namespace

double nice_ceil(double x)
{
    double p = std::pow(10.0, std::floor(std::log10(x)));
    for (;;) {
        for (double m : {1.0, 2.0, 5.0})
            if (m * p >= x * (1.0 - 1e-12)) return m * p;
        p *= 10.0;
    }
}

int redundancy_class(double r) { return r < 0.1 ? 0 : r < 0.3 ? 1 : r < 0.5 ? 2 : 3; }

std::string picture_svg(const NetPicture& pic, const TextOut& out)
{
    const MapFrame f(pic.points);
    const double unit = sd_unit(pic);
    SvgWriter svg(kPageW, kPageH, out);
    svg.title("Netzbild " + pic.title);
    svg.element("rect", {{"width", mm(kPageW)}, {"height", mm(kPageH)}, {"fill", "#ffffff"}});
    svg.text(kMapX, 14.0, "Netzbild: " + pic.title, {{"font-size", "5"}, {"font-weight", "bold"}});
    draw_frame(svg, f);
    draw_sessions(svg, pic, f);
    draw_lines(svg, pic, f);
    draw_points(svg, pic, f, unit);
    draw_legend(svg, pic, f, unit);
    return svg.finish();
}

}  // namespace kamir
