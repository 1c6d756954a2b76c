#include "reports/picturelabels.h"

#include <algorithm>
#include <numeric>

#include "reports/svgwriter.h"

namespace kamir {

namespace {

constexpr double kClearance = 0.15;  // free space kept around every label, millimetres
constexpr double kLineGap = 0.1;     // between the name and the standard deviation beneath it

// Where a label lies relative to its anchor: right (+1), left (-1) or
// centred (0); above (-1), level (0) or below (+1). A label over or under
// a point may instead start (+2) or end (-2) at the point's symbol.
struct Place {
    int hx, vy;
};
// Beside a point, the first that is free wins.
constexpr Place kPointPlaces[] = {{1, 0},  {1, -1}, {1, 1},  {-1, 0}, {-1, -1}, {-1, 1},
                                  {0, -1}, {0, 1},  {2, -1}, {-2, -1}, {2, 1},  {-2, 1}};
constexpr int kNamePlaces = static_cast<int>(std::size(kPointPlaces));  // from here on: the name alone
// At the corners of a line's midpoint.
constexpr Place kLinePlaces[] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

// Box of w x h at `p` from (x, y), kept dx to the side and dy above or below.
Box box_at(double x, double y, double w, double h, Place p, double dx, double dy)
{
    const double x0 = p.hx == 2    ? x - dx
                      : p.hx == -2 ? x + dx - w
                      : p.hx > 0   ? x + dx
                      : p.hx < 0   ? x - dx - w
                                   : x - w / 2.0;
    const double y0 = p.vy == 0 ? y - h / 2.0 : p.vy < 0 ? y - dy - h : y + dy;
    return {x0, y0, x0 + w, y0 + h};
}

// Box beside a point of symbol half-width r: level with it at the side,
// else over or under it.
Box beside_point(double x, double y, double w, double h, Place p, double r)
{
    const bool level = p.hx == 1 || p.hx == -1;
    return box_at(x, y, w, h, p, r, level ? 0.0 : r);
}

double line_height(double font) { return (kTextAscent + kTextDescent) * font; }

// Datum and connection points get their labels first.
bool is_fixed(const PicturePoint& p) { return p.IPTYP == 1 || p.IPTYP == 2 || p.IPTYP == 4; }

}  // namespace

std::string sd_text(const PicturePoint& p)
{
    return p.sd > 0.0 ? "\u00b1" + fixed_number(p.sd * 1000.0, 1) + " mm" : "fest";
}

PictureLabels::PictureLabels(const NetPicture& pic, const PictureLayout& layout)
    : pic_(pic), l_(layout), area_(layout.frame.grown(-0.5)),
      grid_(layout.frame, 3.0 * std::max(layout.size, 0.7)),
      name_font_(3.0 * std::max(layout.size, 0.7)), sd_font_(2.2 * std::max(layout.size, 0.7)),
      number_font_(2.2 * std::max(layout.size, 0.7)), symbol_half_(1.9 * layout.size),
      cross_half_(1.8 * layout.size), point_choice_(pic.points.size(), -1)
{
    for (const PicturePoint& p : pic.points) {
        const double x = l_.x(p.east), y = l_.y(p.north);
        grid_.add({x - symbol_half_, y - symbol_half_, x + symbol_half_, y + symbol_half_});
    }
    pic.for_each_line([&](const PictureLine& line) {
        if (!line.result.test.rejected) return;
        const PicturePoint& a = pic.points[static_cast<std::size_t>(line.from)];
        const PicturePoint& b = pic.points[static_cast<std::size_t>(line.to)];
        const double mx = (l_.x(a.east) + l_.x(b.east)) / 2.0, my = (l_.y(a.north) + l_.y(b.north)) / 2.0;
        const double c = cross_half_ + 0.3 * l_.size;
        grid_.add({mx - c, my - c, mx + c, my + c});
        rejected_.push_back({mx, my, line.result.nr, -1});
    });

    std::vector<std::uint32_t> order(pic.points.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t i, std::uint32_t j) {
        const PicturePoint &a = pic.points[i], &b = pic.points[j];
        if (is_fixed(a) != is_fixed(b)) return is_fixed(a);
        return !is_fixed(a) && a.sd > b.sd;
    });
    const auto others = std::partition_point(order.begin(), order.end(),
                                             [&](std::uint32_t i) { return is_fixed(pic.points[i]); });
    for (auto it = order.begin(); it != others; ++it) point_choice_[*it] = place_point(pic.points[*it]);
    // The numbers of the rejected lines, in the order of the control file.
    for (RejectedMark& m : rejected_)
        m.choice = place_line_number(m.x, m.y, std::to_string(m.nr), cross_half_ + 0.3 * l_.size);
    for (auto it = others; it != order.end(); ++it) point_choice_[*it] = place_point(pic.points[*it]);
}

bool PictureLabels::take(const Box& b)
{
    if (!b.inside(area_) || !grid_.is_free(b.grown(kClearance))) return false;
    grid_.add(b);
    return true;
}

std::int8_t PictureLabels::place_point(const PicturePoint& p)
{
    const double x = l_.x(p.east), y = l_.y(p.north), r = symbol_half_ + 0.4;
    const double wn = text_width(p.name, name_font_), ws = text_width(sd_text(p), sd_font_);
    const double full_h = line_height(name_font_) + kLineGap + line_height(sd_font_);
    for (int c = 0; c < kNamePlaces; ++c)
        if (take(beside_point(x, y, std::max(wn, ws), full_h, kPointPlaces[c], r))) return static_cast<std::int8_t>(c);
    for (int c = 0; c < kNamePlaces; ++c)
        if (take(beside_point(x, y, wn, line_height(name_font_), kPointPlaces[c], r)))
            return static_cast<std::int8_t>(kNamePlaces + c);
    return -1;
}

PointLabel PictureLabels::point_label(std::size_t point) const
{
    const std::int8_t c = point_choice_[point];
    if (c < 0) return {};
    const PicturePoint& p = pic_.points[point];
    const double x = l_.x(p.east), y = l_.y(p.north), r = symbol_half_ + 0.4;
    const bool alone = c >= kNamePlaces;
    const std::string sd = sd_text(p);
    const double w = alone ? text_width(p.name, name_font_)
                           : std::max(text_width(p.name, name_font_), text_width(sd, sd_font_));
    const double h = alone ? line_height(name_font_) : line_height(name_font_) + kLineGap + line_height(sd_font_);
    const Box b = beside_point(x, y, w, h, kPointPlaces[c % kNamePlaces], r);
    PointLabel label;
    label.name = PlacedText{b.x0, b.y0 + kTextAscent * name_font_, name_font_, p.name};
    if (!alone)
        label.sd = PlacedText{b.x0, b.y0 + line_height(name_font_) + kLineGap + kTextAscent * sd_font_, sd_font_, sd};
    return label;
}

std::int8_t PictureLabels::place_line_number(double mx, double my, const std::string& nr, double off)
{
    const double w = text_width(nr, number_font_), h = line_height(number_font_);
    for (int c = 0; c < static_cast<int>(std::size(kLinePlaces)); ++c)
        if (take(box_at(mx, my, w, h, kLinePlaces[c], off, off))) return static_cast<std::int8_t>(c);
    return -1;
}

PlacedText PictureLabels::number_text(double mx, double my, const std::string& nr, double off, std::int8_t choice) const
{
    const Box b = box_at(mx, my, text_width(nr, number_font_), line_height(number_font_), kLinePlaces[choice], off, off);
    return {b.x0, b.y0 + kTextAscent * number_font_, number_font_, nr};
}

std::optional<PlacedText> PictureLabels::rejected_number(std::size_t k) const
{
    const RejectedMark& m = rejected_[k];
    if (m.choice < 0) return std::nullopt;
    return number_text(m.x, m.y, std::to_string(m.nr), cross_half_ + 0.3 * l_.size, m.choice);
}

std::optional<PlacedText> PictureLabels::place_number(double mx, double my, int nr)
{
    const double off = 0.6 * std::max(l_.size, 0.7);
    const std::string text = std::to_string(nr);
    const std::int8_t c = place_line_number(mx, my, text, off);
    if (c < 0) return std::nullopt;
    return number_text(mx, my, text, off, c);
}

}  // namespace kamir
