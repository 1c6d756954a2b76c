// The page of the network picture: the sheet from A4 up to the largest
// allowed, chosen by the network's extent and density; the map frame, the
// margin beneath it for legend, north arrow and scale bar; the size of the
// symbols; and the true scale of the map.
#pragma once

#include "reports/labelgrid.h"
#include "reports/netpicture.h"

namespace kamir {

// Scale factor of the Mercator projection of the coordinate file (scale 1
// at the equator) at geodetic latitude `lat` (degrees).
double mercator_scale(double lat);

// Geodetic latitude (degrees) of a northing of that projection.
double mercator_latitude(double north);

// Mean latitude of the points: from their WGS 84 latitude when known,
// else from the northing of the coordinate file.
double mean_latitude(const NetPicture& pic);

struct PictureLayout {
    double page_w = 0.0, page_h = 0.0;
    Box frame;                   // the map frame
    Box margin;                  // beneath the frame: legend, north arrow, scale bar
    double size = 1.0;           // symbols and letters relative to their full size, 0.4 .. 1
    double s = 1.0;              // page millimetres per coordinate metre
    double e0 = 0.0, n0 = 0.0;   // coordinates of the frame's centre
    double true_scale = 1.0;     // page millimetres per metre on the ground

    double x(double east) const { return (frame.x0 + frame.x1) / 2.0 + (east - e0) * s; }
    double y(double north) const { return (frame.y0 + frame.y1) / 2.0 - (north - n0) * s; }
};

// Millimetres kept free inside the frame around the points: room for the
// largest standard-deviation circle.
constexpr double kFramePadding = 7.0;

// Lays out the picture of `pic` (two or more points) with a margin of
// `margin_h` millimetres beneath the map, on a sheet no larger than A
// `largest_sheet` (0 .. 4).
PictureLayout picture_layout(const NetPicture& pic, double margin_h, int largest_sheet);

}  // namespace kamir
