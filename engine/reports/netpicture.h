// The network picture: an SVG drawing and a GeoJSON file beside the report.
//
// Written only when planimetric coordinates of the points are known: from
// the coordinate file of a GPS integration, or from a coordinate file
// given to a network without integration, which then serves the picture
// alone. The levelling lines are the records of the levelling results
// (adjust/levellingresults.h), the same the report formats; the picture
// forms no residual or test of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "adjust/connectionresults.h"
#include "adjust/levellingresults.h"
#include "adjust/solutioninterface.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"
#include "gps/sessionresults.h"

namespace kamir {

struct PicturePoint {
    std::string name;      // UTF-8, trailing blanks dropped
    double east = 0.0, north = 0.0;  // metres, as in the coordinate file
    double lon = 0.0, lat = 0.0;  // WGS 84 degrees, when NetPicture::wgs84
    int IPTYP = 0;         // 0 new, 1 datum, 2 stochastic, 4 hierarchical connection point
    double height = 0.0;   // adjusted height
    double sd = 0.0;       // its standard deviation, metres
    double given = 0.0;    // given (for a new point approximate) height
    int connection = -1;   // its record in NetPicture::connection_points; -1 for another class
};

// A levelling line between two points of the picture: its record and
// where its ends stand.
struct PictureLine {
    const LevellingLineResult& result;
    int from = 0, to = 0;  // positions in NetPicture::points
};

struct PictureSession {
    int nr = 0;
    int reference = 0;         // position in NetPicture::points
    std::vector<int> others;   // the session's other points with coordinates
};

using LineVisitor = std::function<void(const PictureLine&)>;

// A GPS height difference from a session's reference point to a point,
// both with coordinates: its record and where its ends stand.
struct PictureGpsObservation {
    int session = 0;
    const GpsObservation& result;
    int from = 0, to = 0;  // positions in NetPicture::points
};

using GpsVisitor = std::function<void(const PictureGpsObservation&)>;

// The global test and the values every single test read.
struct PictureGlobalTest {
    TestGlobals tests;  // s0 a priori and a posteriori, redundancy, critical values
    double TG = 0.0, FKRITG = 0.0;
    bool accepted = true;
};

struct NetPicture {
    std::string title;     // project line of the control file, UTF-8
    bool planning = false;
    bool free_network = true;
    std::string crs;       // coordinate system as the user named it, empty when unknown
    bool wgs84 = false;    // every point carries its WGS 84 lon/lat (geographic input, or crs known)
    bool geographic = false;  // the coordinate file holds geographic coordinates (east/north are Mercator metres)
    std::vector<PicturePoint> points;
    std::vector<PictureSession> sessions;
    // Names (as in the point table) of the points without coordinates.
    std::vector<std::string> left_out;
    // Visits the levelling lines between points with coordinates in the
    // order of the control file. Each line's record is formed when it is
    // visited, so that a network of many lines holds none of them in memory.
    std::function<void(const LineVisitor&)> for_each_line = [](const LineVisitor&) {};
    // The same for the lines the user struck.
    std::function<void(const LineVisitor&)> for_each_struck_line = [](const LineVisitor&) {};
    // The records of the stochastic connection points, in table order.
    std::vector<ConnectionPointResult> connection_points;
    // Visits the GPS height differences between points with coordinates,
    // session by session, each session's records formed when it is visited.
    std::function<void(const GpsVisitor&)> for_each_gps = [](const GpsVisitor&) {};
    PictureGlobalTest global;
};

// Receives the text of an output file piece by piece.
using TextOut = std::function<void(std::string_view)>;

// Class name of a point code, as the picture and the GeoJSON call it.
const char* point_class_name(int IPTYP);

// Gathers the picture from the run's results; `koo` holds NKOO records.
// The picture refers to its arguments until it is dropped.
NetPicture gather_picture(const RunState& rs, const PointTable& pts, const Levelling& niv, Sessions& gps,
                          const Solution& sol, const CoordinateList& koo, int NKOO);

// Reads the coordinate file of a network without integration, which serves
// the picture alone, within the run's memory limit: the same file errors
// and input errors as for any input.
void read_picture_coordinates(Channels& ch, RunState& rs, WorkArrays& w, std::uint64_t memory_limit);

// Writes report name + ".svg" and + ".geojson" as they are formed, when at
// least two points have coordinates, and names the points left out for
// want of coordinates in the report and on the screen. Stops the run with
// a file error when a name is an input file or a file cannot be written.
void NETZBILD(Channels& ch, const RunState& rs, WorkArrays& w, const Solution& sol);

}  // namespace kamir
