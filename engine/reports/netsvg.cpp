/*
 * Draws the network picture as SVG text, passing it piece by piece to `out`. picture_svg sizes the
 * page from a legend laid out at full symbol size, then rebuilds the legend with the scaled circle
 * radius. It writes the background, the title and the map frame, and then, inside the group
 * "karte", the sessions, lines and points in that order, so that later elements paint over earlier
 * ones. The legend, north arrow and scale bar follow. The levelling lines come from
 * pic.for_each_line, and each line goes to `beside` before it is drawn, so a second writer shares
 * the single visit. One PictureLabels object places the labels of both lines and points.
 */
#include "reports/netsvg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "io/cp437.h"
#include "reports/picturelabels.h"
#include "reports/picturelayout.h"
#include "reports/svgwriter.h"

namespace kamir {

namespace {

// A point's circle radius is sd / unit * kMaxCircle * size. For example, sd 3.4 mm with unit 5 mm
// at size 1 gives 4.08 mm.
constexpr double kMaxCircle = 6.0;  // radius of the largest standard-deviation circle at full size
constexpr double kRow = 5.0;        // legend row, millimetres
constexpr double kLegendFont = 3.0;
constexpr double kRightColumn = 60.0;  // north arrow and scale bar, right of the legend
// Beyond these lines, left_out_lines counts the remaining names instead of listing them.
constexpr int kLeftOutLines = 3;       // lines of names of points without coordinates
// Room for a legend text left of the right column on an A4 sheet.
constexpr double kLegendTextWidth = 100.0;

struct RClass {
    const char* colour;
    const char* label;
};
// The order matches the index that redundancy_class returns, from 0 to 3.
const RClass kRClasses[4] = {{"#d7191c", "r < 0.1 (kaum kontrolliert)"},
                             {"#f08c00", "0.1 \u2264 r < 0.3"},
                             {"#7bbf3a", "0.3 \u2264 r < 0.5"},
                             {"#1a7837", "r \u2265 0.5"}};
const char* const kSessionColour = "#2b6cb0";
const char* const kRejectColour = "#c000c0";

std::string metres_text(double m)
{
    return m >= 1000.0 ? fixed_number(m / 1000.0, 0) + " km" : fixed_number(m, 0) + " m";
}

// Colour, width and dash pattern of a line; the width's text is formed
// once for all lines drawn with it.
struct Stroke {
    const char* colour;
    // The width is held by reference, so the FixedText must outlive the Stroke; callers pass
    // locals or members that do.
    const FixedText& width;
    const char* dash = nullptr;
};

SvgWriter& put_stroke(SvgWriter& svg, const Stroke& s)
{
    // Lines never take a fill; the dash pattern is set only when one is given.
    svg.attr("stroke", s.colour).attr("stroke-width", s.width).attr("fill", "none");
    if (s.dash) svg.attr("stroke-dasharray", s.dash);
    return svg;
}

// A line element from (x1, y1) to (x2, y2); its other attributes follow.
SvgWriter& start_segment(SvgWriter& svg, double x1, double y1, double x2, double y2)
{
    // The element is left open for more attributes; the caller must end it.
    return svg.start("line").attr("x1", mm(x1)).attr("y1", mm(y1)).attr("x2", mm(x2)).attr("y2", mm(y2));
}

void segment(SvgWriter& svg, double x1, double y1, double x2, double y2, const Stroke& s)
{
    put_stroke(start_segment(svg, x1, y1, x2, y2), s).end_empty();
}

// A place on the page with the text of its coordinates, formed once for
// the elements centred there.
struct Spot {
    double x, y;
    // x and y are declared before cx and cy, so these initialisers read values that are already
    // set.
    FixedText cx{mm(x)}, cy{mm(y)};
};

// Symbols `k` times their full size.
struct SymbolSize {
    double k;
    // At k = 1 the radius is 1.2 mm and the stroke is 0.35 mm.
    FixedText r{mm(1.2 * k)}, stroke{mm(0.35 * k)};
};

// Symbol of a point class centred at `at`, with the class attribute `cls`
// when given.
void symbol(SvgWriter& svg, int IPTYP, const Spot& at, const SymbolSize& size, const char* cls = nullptr)
{
    // Class 1 is a black triangle, 2 a white square, 4 a black square and every other code a white
    // circle; the square has half side h = 1.4k.
    const double x = at.x, y = at.y, k = size.k, h = 1.4 * k;
    if (IPTYP == 1) {
        svg.start("polygon")
            .attr("points", at.cx, ",", mm(y - 1.7 * k), " ", mm(x - 1.6 * k), ",", mm(y + 1.1 * k), " ",
                  mm(x + 1.6 * k), ",", mm(y + 1.1 * k))
            .attr("fill", "#000000");
    } else if (IPTYP == 2 || IPTYP == 4) {
        svg.start("polygon")
            .attr("points", mm(x - h), ",", mm(y - h), " ", mm(x + h), ",", mm(y - h), " ", mm(x + h), ",",
                  mm(y + h), " ", mm(x - h), ",", mm(y + h))
            .attr("fill", IPTYP == 4 ? "#000000" : "#ffffff");
    } else {
        svg.start("circle").attr("cx", at.cx).attr("cy", at.cy).attr("r", size.r).attr("fill", "#ffffff");
    }
    // The stroke is added after the branch, since every branch leaves its element open.
    svg.attr("stroke", "#000000").attr("stroke-width", size.stroke);
    if (cls) svg.attr("class", cls);
    svg.end_empty();
}

void reject_cross(SvgWriter& svg, double mx, double my, double c, const FixedText& width, bool marked)
{
    // turn 1 draws from lower left to upper right in page coordinates; turn -1 draws the other
    // diagonal.
    for (const double turn : {1.0, -1.0}) {
        start_segment(svg, mx - c, my - turn * c, mx + c, my + turn * c);
        // Only crosses in the map are marked; the legend's sample cross has no class.
        if (marked) svg.attr("class", "verworfen-marke");
        put_stroke(svg, {kRejectColour, width}).end_empty();
    }
}

// A circle that shows a standard deviation, radius `r` millimetres on the
// page, with the class attribute `cls` when given.
void sd_circle(SvgWriter& svg, const Spot& at, double r, const char* cls = nullptr)
{
    // The text is formed once, on the first call, and then reused.
    static const FixedText thin(mm(0.2));
    svg.start("circle");
    if (cls) svg.attr("class", cls);
    svg.attr("cx", at.cx)
        .attr("cy", at.cy)
        .attr("r", mm(r))
        .attr("fill", "#2b6cb0")
        .attr("fill-opacity", "0.15")
        .attr("stroke", "#2b6cb0")
        .attr("stroke-width", thin)
        .end_empty();
}

void draw_sessions(SvgWriter& svg, const NetPicture& pic, const PictureLayout& l)
{
    svg.open("g", {{"id", "gps-sessionen"}});
    // At size 0.4 the width would be 0.12 mm, so the 0.15 mm floor applies.
    const FixedText width(mm(std::max(0.3 * l.size, 0.15)));
    const Stroke session{kSessionColour, width, "1.5 1"};
    for (const PictureSession& s : pic.sessions) {
        const PicturePoint& ref = pic.points[static_cast<std::size_t>(s.reference)];
        // Each session forms its own group, with a segment from the reference point to each of its
        // other points.
        svg.start("g").attr("class", "session").attr("data-nr", s.nr).attr("data-reference", ref.name).open_here();
        for (int o : s.others) {
            const PicturePoint& p = pic.points[static_cast<std::size_t>(o)];
            segment(svg, l.x(ref.east), l.y(ref.north), l.x(p.east), l.y(p.north), session);
        }
        svg.close();
    }
    svg.close();
}

// A placed label, coloured `fill` when given.
void label_text(SvgWriter& svg, const PlacedText& t, const char* fill = nullptr)
{
    svg.start_text(t.x, t.y).attr("font-size", mm(t.font));
    if (fill) svg.attr("fill", fill);
    svg.end_text(t.text);
}

void draw_lines(SvgWriter& svg, const NetPicture& pic, const PictureLayout& l, PictureLabels& labels,
                const LineVisitor& beside)
{
    svg.open("g", {{"id", "nivellement"}});
    // Rejected lines are counted in visit order; the count is the index handed to rejected_number.
    std::size_t rejected_seen = 0;
    const FixedText width(mm(std::max(0.7 * l.size, 0.3))), cross_width(mm(std::max(0.6 * l.size, 0.3)));
    pic.for_each_line([&](const PictureLine& line) {
        // `beside` receives every visited line, in the same order as the drawing.
        if (beside) beside(line);
        const LevellingLineResult& r = line.result;
        const bool rejected = r.test.rejected;
        const PicturePoint& a = pic.points[static_cast<std::size_t>(line.from)];
        const PicturePoint& b = pic.points[static_cast<std::size_t>(line.to)];
        const double x1 = l.x(a.east), y1 = l.y(a.north), x2 = l.x(b.east), y2 = l.y(b.north);
        // The text is formed once and used in both the title and data-r.
        const FixedText redundancy(Fixed{r.test.r, 3});
        svg.open("g");
        svg.title("Nr. ", r.nr, " ", a.name, " - ", b.name, ", r = ", redundancy, rejected ? ", verworfen" : "");
        start_segment(svg, x1, y1, x2, y2)
            .attr("class", rejected ? "niv verworfen" : "niv")
            .attr("data-nr", r.nr)
            .attr("data-from", a.name)
            .attr("data-to", b.name)
            .attr("data-r", redundancy)
            .attr("data-rejected", rejected ? "1" : "0");
        // For example, r = 0.25 falls in class 1 and is drawn orange; a rejected line is drawn
        // dashed.
        put_stroke(svg, {kRClasses[redundancy_class(r.test.r)].colour, width, rejected ? "2 1" : nullptr}).end_empty();
        const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
        // A rejected line's number is not placed at the midpoint; either call may return none, and
        // then no number is drawn.
        const std::optional<PlacedText> number =
            rejected ? labels.rejected_number(rejected_seen++) : labels.place_number(mx, my, r.nr);
        if (number) label_text(svg, *number, "#555555");
        if (rejected) reject_cross(svg, mx, my, labels.cross_half(), cross_width, true);
        svg.close();
    });
    svg.close();
}

// Millimetres of standard deviation that the largest circle shows.
double sd_unit(const NetPicture& pic)
{
    // The largest sd in millimetres is rounded up to 1, 2 or 5 times a power of ten: 3.4 mm gives
    // 5 mm. When no point has an sd above 0, the unit is 1.
    double largest = 0.0;
    for (const PicturePoint& p : pic.points) largest = std::max(largest, p.sd * 1000.0);
    return largest > 0.0 ? nice_ceil(largest) : 1.0;
}

void draw_points(SvgWriter& svg, const NetPicture& pic, const PictureLayout& l, const PictureLabels& labels,
                 double unit)
{
    svg.open("g", {{"id", "punkte"}});
    const SymbolSize size{l.size};
    for (std::size_t i = 0; i < pic.points.size(); ++i) {
        const PicturePoint& p = pic.points[i];
        const Spot at{l.x(p.east), l.y(p.north)};
        const FixedText height(Fixed{p.height, 4}), sd(Fixed{p.sd * 1000.0, 2});
        svg.start("g")
            .attr("class", "punkt")
            .attr("data-name", p.name)
            .attr("data-class", point_class_name(p.IPTYP))
            .attr("data-height", height)
            .attr("data-sd", sd)
            .open_here();
        svg.title(p.name, ": H = ", height, " m, s = ", sd, " mm");
        // A point with an sd of 0 gets no circle; the circle is drawn before the symbol so that it
        // lies beneath it.
        if (p.sd > 0.0)
            sd_circle(svg, at, p.sd * 1000.0 / unit * kMaxCircle * l.size, "genauigkeit");
        symbol(svg, p.IPTYP, at, size, "symbol");
        const PointLabel label = labels.point_label(i);
        if (label.name) label_text(svg, *label.name);
        if (label.sd) label_text(svg, *label.sd, "#2b6cb0");
        svg.close();
    }
    svg.close();
}

void draw_north_arrow(SvgWriter& svg, const PictureLayout& l)
{
    // The arrow is centred in the right column, 60 mm wide, that ends at margin x1.
    const double nx = l.margin.x1 - kRightColumn / 2.0, ny = l.margin.y0 + 5.0;
    svg.open("g", {{"id", "nordpfeil"}});
    svg.start("polygon")
        .attr("points", mm(nx), ",", mm(ny), " ", mm(nx - 2.5), ",", mm(ny + 9.0), " ", mm(nx), ",", mm(ny + 7.0), " ",
              mm(nx + 2.5), ",", mm(ny + 9.0))
        .attr("fill", "#000000")
        .end_empty();
    svg.text(nx, ny + 13.0, "N", {{"font-size", "4"}, {"text-anchor", "middle"}, {"font-weight", "bold"}});
    svg.close();
}

// A round length of 20 to 50 mm on the page, true on the ground.
void draw_scale_bar(SvgWriter& svg, const PictureLayout& l)
{
    // true_scale is millimetres on the page per metre. At 0.015, 20 / 0.015 = 1333 rounds up to
    // 2000 m, which is drawn 30 mm long.
    const double len = nice_ceil(20.0 / l.true_scale);
    const double w = len * l.true_scale, x0 = l.margin.x1 - kRightColumn + 4.0, y0 = l.margin.y0 + 27.0;
    svg.open("g", {{"id", "massstab"}, {"data-metres", fixed_number(len, 0)}});
    // The first rect fills the left half black; the second outlines the full length.
    svg.start("rect").attr("x", mm(x0)).attr("y", mm(y0)).attr("width", mm(w / 2.0)).attr("height", "1.50");
    svg.attr("fill", "#000000").end_empty();
    svg.start("rect").attr("x", mm(x0)).attr("y", mm(y0)).attr("width", mm(w)).attr("height", "1.50");
    svg.attr("fill", "none").attr("stroke", "#000000").attr("stroke-width", mm(0.25)).end_empty();
    svg.text(x0, y0 - 1.2, "0", {{"font-size", "2.8"}, {"text-anchor", "middle"}});
    svg.text(x0 + w, y0 - 1.2, metres_text(len), {{"font-size", "2.8"}, {"text-anchor", "middle"}});
    svg.close();
}

// The rows of the legend, top down.
enum class RowKind { heading, point_class, text, redundancy, rejected, session, circle, left_out };
struct LegendRow {
    RowKind kind;
    int code = 0;  // point class or redundancy class
    std::string text;
    double height = kRow;
};

// Names of the points without coordinates in lines of at most `width`
// millimetres; what does not fit in kLeftOutLines lines is counted.
std::vector<std::string> left_out_lines(const NetPicture& pic, double width)
{
    // The list starts with one empty line to fill.
    std::vector<std::string> lines(1);
    std::size_t shown = 0;
    for (const std::string& name : pic.left_out) {
        const std::string n = io::cp437_text(std::string_view(name).substr(0, name.find_last_not_of(' ') + 1));
        const std::string next = lines.back().empty() ? n : lines.back() + "  " + n;
        // A name that does not fit starts a new line, unless kLeftOutLines lines are already used;
        // a single name wider than `width` still gets its own line.
        if (text_width(next, kLegendFont) > width) {
            if (static_cast<int>(lines.size()) == kLeftOutLines) break;
            lines.push_back(n);
        } else {
            lines.back() = next;
        }
        ++shown;
    }
    // For example, 40 names with 25 shown add "... und 15 weitere" as one line more than
    // kLeftOutLines.
    if (shown < pic.left_out.size()) lines.push_back("... und " + std::to_string(pic.left_out.size() - shown) + " weitere");
    return lines;
}

std::vector<LegendRow> legend_rows(const NetPicture& pic, double unit, double circle, double width)
{
    std::vector<LegendRow> rows{{RowKind::heading, 0, "Legende", 3.0}};
    // Only the classes present get a row, in the order 0, 1, 2, 4.
    for (int c : {0, 1, 2, 4})
        if (std::any_of(pic.points.begin(), pic.points.end(), [c](const PicturePoint& p) { return p.IPTYP == c; }))
            rows.push_back({RowKind::point_class, c, point_class_name(c)});
    rows.push_back({RowKind::text, 0, "Nivellementslinien nach Redundanzanteil r:"});
    for (int k = 0; k < 4; ++k) rows.push_back({RowKind::redundancy, k, kRClasses[k].label});
    rows.push_back({RowKind::rejected, 0, "verworfene Beobachtung (gestrichelt, Kreuz in der Mitte)"});
    if (!pic.sessions.empty()) rows.push_back({RowKind::session, 0, "GPS-Session, vom Referenzpunkt aus"});
    // The row is as tall as the circle plus 2 mm, at least 7 mm: a radius of 6 mm gives 14 mm.
    rows.push_back({RowKind::circle, 0,
                    "Standardabweichung der Höhe, Kreisradius " + fixed_number(circle, 1) + " mm: " +
                        fixed_number(unit, unit < 1.0 ? 2 : 0) + " mm",
                    std::max(2.0 * circle, kRow) + 2.0});
    if (!pic.left_out.empty()) {
        rows.push_back({RowKind::text, 0,
                        std::to_string(pic.left_out.size()) + " Punkt(e) ohne Lagekoordinaten, nicht im Bild:"});
        for (std::string& line : left_out_lines(pic, width)) rows.push_back({RowKind::left_out, 0, std::move(line), 4.5});
    }
    return rows;
}

double rows_height(const std::vector<LegendRow>& rows)
{
    double h = 0.0;
    for (const LegendRow& r : rows) h += r.height;
    return h;
}

void draw_legend(SvgWriter& svg, const NetPicture& pic, const PictureLayout& l, const std::vector<LegendRow>& rows)
{
    const Attrs font{{"font-size", fixed_number(kLegendFont, 0)}};
    const double x0 = l.margin.x0, xt = x0 + 14.0;
    svg.open("g", {{"id", "legende"}});
    const FixedText bold(mm(0.7)), cross(mm(0.6)), thin(mm(0.3));
    const SymbolSize full{1.0};
    double y = l.margin.y0 + 4.0;
    for (const LegendRow& r : rows) {
        // y is moved to the bottom of the row first; a symbol sits 1 mm above it, but the circle
        // is centred in its row.
        y += r.height;
        const double mid = r.kind == RowKind::circle ? y - r.height / 2.0 : y - 1.0;
        const Spot at{x0 + 5.0, mid};
        switch (r.kind) {
        case RowKind::heading:
            svg.text(x0, y, r.text, {{"font-size", "3.5"}, {"font-weight", "bold"}});
            // Text rows skip the shared text below; symbol rows put their text at xt.
            continue;
        case RowKind::text:
        case RowKind::left_out:
            svg.text(r.kind == RowKind::text ? x0 : xt, y, r.text, font);
            continue;
        case RowKind::point_class: symbol(svg, r.code, at, full); break;
        case RowKind::redundancy: segment(svg, x0, mid, x0 + 10.0, mid, {kRClasses[r.code].colour, bold}); break;
        case RowKind::rejected:
            segment(svg, x0, mid, x0 + 10.0, mid, {"#000000", bold, "2 1"});
            reject_cross(svg, at.x, mid, 1.8, cross, false);
            break;
        case RowKind::session: segment(svg, x0, mid, x0 + 10.0, mid, {kSessionColour, thin, "1.5 1"}); break;
        case RowKind::circle: sd_circle(svg, at, kMaxCircle * l.size); break;
        }
        svg.text(xt, mid + 1.0, r.text, font);
    }
    // The denominator is 1000 / true_scale: 0.01 mm per metre reads as 1 : 100000.
    y += 6.0;
    svg.text(x0, y, "Lagemaßstab etwa 1 : " + fixed_number(1000.0 / l.true_scale, 0) +
                        (pic.planning ? "   (Planung)" : "   (Ausgleichung)"),
             font);
    svg.close();
}

}  // namespace

// Returns the smallest of 1, 2 or 5 times a power of ten that is not below x, for x > 0. The
// tolerance keeps a value like 2000 that is a hair too large from being raised to 5000. For
// example, 3.4 gives 5, and 7 gives 10 on the second pass.
double nice_ceil(double x)
{
    double p = std::pow(10.0, std::floor(std::log10(x)));
    for (;;) {
        for (double m : {1.0, 2.0, 5.0})
            if (m * p >= x * (1.0 - 1e-12)) return m * p;
        p *= 10.0;
    }
}

// The thresholds match the labels in kRClasses.
int redundancy_class(double r) { return r < 0.1 ? 0 : r < 0.3 ? 1 : r < 0.5 ? 2 : 3; }

std::string picture_svg(const NetPicture& pic, const TextOut& out, int largest_sheet, const LineVisitor& beside)
{
    const double unit = sd_unit(pic);
    // The legend is laid out for an A4 sheet at full symbol size, which
    // every larger sheet and smaller size holds as well.
    const std::vector<LegendRow> probe = legend_rows(pic, unit, kMaxCircle, kLegendTextWidth);
    const PictureLayout l = picture_layout(pic, rows_height(probe) + 16.0, largest_sheet);
    // The legend then states the radius actually drawn: at size 0.5 that is 3.0 mm.
    const std::vector<LegendRow> rows = legend_rows(pic, unit, kMaxCircle * l.size, kLegendTextWidth);
    // The labels are set up before anything is drawn, because lines and points both read them.
    PictureLabels labels(pic, l);

    SvgWriter svg(l.page_w, l.page_h, out);
    svg.title("Netzbild ", pic.title);
    // A white background covers the whole page.
    svg.start("rect").attr("width", mm(l.page_w)).attr("height", mm(l.page_h)).attr("fill", "#ffffff").end_empty();
    svg.text(l.frame.x0, 14.0, "Netzbild: " + pic.title, {{"font-size", "5"}, {"font-weight", "bold"}});
    svg.start("rect")
        .attr("id", "kartenrahmen")
        .attr("x", mm(l.frame.x0))
        .attr("y", mm(l.frame.y0))
        .attr("width", mm(l.frame.x1 - l.frame.x0))
        .attr("height", mm(l.frame.y1 - l.frame.y0));
    svg.attr("fill", "none").attr("stroke", "#000000").attr("stroke-width", mm(0.3)).end_empty();
    svg.open("g", {{"id", "karte"}});
    draw_sessions(svg, pic, l);
    draw_lines(svg, pic, l, labels, beside);
    draw_points(svg, pic, l, labels, unit);
    svg.close();
    draw_legend(svg, pic, l, rows);
    draw_north_arrow(svg, l);
    draw_scale_bar(svg, l);
    // The SVG writer's finish is the result.
    return svg.finish();
}

}  // namespace kamir
