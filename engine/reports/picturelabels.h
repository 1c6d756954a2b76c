// Where the picture's labels go: point names with their standard
// deviation, and the numbers of the levelling lines. A label goes where it
// overlaps no symbol and no other label and stays inside the map frame,
// or is left out. Places are handed out by priority: datum and connection
// points first, then the numbers of rejected lines, the other points by
// falling standard deviation, and last the numbers of the other lines in
// the order they are drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/labelgrid.h"
#include "reports/netpicture.h"
#include "reports/picturelayout.h"

namespace kamir {

// A line of text as SvgWriter::text writes it: left end of its baseline.
struct PlacedText {
    double x = 0.0, y = 0.0, font = 0.0;
    std::string text;
};

struct PointLabel {
    std::optional<PlacedText> name, sd;
};

// Text beside a point: its standard deviation, or "fest" for none.
std::string sd_text(const PicturePoint& p);

class PictureLabels {
public:
    // Places the labels of the points and of the rejected lines (visiting
    // the lines once).
    PictureLabels(const NetPicture& pic, const PictureLayout& layout);

    PointLabel point_label(std::size_t point) const;
    // Number of the k-th rejected line in drawing order, where placed.
    std::optional<PlacedText> rejected_number(std::size_t k) const;
    // Places the number `nr` of a line that is not rejected, midpoint (mx, my).
    std::optional<PlacedText> place_number(double mx, double my, int nr);
    // Half the width of the cross on a rejected line.
    double cross_half() const { return cross_half_; }

private:
    bool take(const Box& b);
    std::int8_t place_point(const PicturePoint& p);
    std::int8_t place_line_number(double mx, double my, const std::string& nr, double off);
    PlacedText number_text(double mx, double my, const std::string& nr, double off, std::int8_t choice) const;

    const NetPicture& pic_;
    const PictureLayout& l_;
    Box area_;
    BoxGrid grid_;
    double name_font_, sd_font_, number_font_, symbol_half_, cross_half_;
    std::vector<std::int8_t> point_choice_;  // per point: -1 none, else the place (and name only or not)
    struct RejectedMark {
        double x, y;
        int nr;
        std::int8_t choice;
    };
    std::vector<RejectedMark> rejected_;
};

}  // namespace kamir
