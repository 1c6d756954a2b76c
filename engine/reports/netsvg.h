// The network picture as SVG on a sheet from A4 up to A0: points at their
// coordinates, levelling lines coloured by redundancy number, rejected
// observations, GPS sessions, standard deviations as circles, labels where
// they fit; legend, north arrow and scale bar in the margin beneath the map.
#pragma once

#include <string>

#include "reports/netpicture.h"

namespace kamir {

// Smallest of 1, 2, 5 times a power of ten that is at least x (x > 0).
double nice_ceil(double x);

// Colour class of a redundancy number: 0 below 0.1, 1 below 0.3, 2 below
// 0.5, 3 from 0.5 on.
int redundancy_class(double r);

// The SVG text; with `out` handed there in pieces as it is formed (the
// return value is then empty). The sheet is A4 or larger, up to A
// `largest_sheet` (0 for A0). `beside`, when given, receives each levelling
// line as it is drawn, so that another output is formed from the same
// records.
std::string picture_svg(const NetPicture& pic, const TextOut& out = {}, int largest_sheet = 0,
                        const LineVisitor& beside = {});

}  // namespace kamir
