// The network picture: an SVG drawing and a GeoJSON file beside the report.
//
// Written only when planimetric coordinates of the points are known: from
// the coordinate file of a GPS integration, or from a coordinate file
// given to a network without integration, which then serves the picture
// alone. The results are gathered again from the solution, so the report
// steps stay as they are and no byte of the report or results files
// changes.
#pragma once

#include <string>
#include <vector>

#include "adjust/solutioninterface.h"
#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

struct PicturePoint {
    std::string name;      // trailing blanks dropped
    double east = 0.0, north = 0.0;  // metres, as in the coordinate file
    int IPTYP = 0;         // 0 new, 1 datum, 2 stochastic, 4 hierarchical connection point
    double height = 0.0;   // adjusted height
    double sd = 0.0;       // its standard deviation, metres
};

struct PictureLine {
    int nr = 0;            // observation number of the control file
    int from = 0, to = 0;  // positions in NetPicture::points
    double residual = 0.0, r = 0.0, TPRIO = 0.0, TPOST = 0.0, GRZW = 0.0;
    bool controlled = false, rejected = false;
};

struct PictureSession {
    int nr = 0;
    int reference = 0;         // position in NetPicture::points
    std::vector<int> others;   // the session's other points with coordinates
};

struct NetPicture {
    std::string title;     // project line of the control file
    bool planning = false;
    bool free_network = true;
    std::vector<PicturePoint> points;
    std::vector<PictureLine> lines;
    std::vector<PictureSession> sessions;
};

// Class name of a point code, as the picture and the GeoJSON call it.
const char* point_class_name(int IPTYP);

// Gathers the picture from the run's results; `koo` holds NKOO records.
NetPicture gather_picture(const RunState& rs, const PointTable& pts, const Levelling& niv, const Sessions& gps,
                          const Solution& sol, const CoordinateList& koo, int NKOO);

// Writes report name + ".svg" and + ".geojson" when at least two points
// have coordinates. Stops the run with a file error when a name is an input
// file or a file cannot be written.
void NETZBILD(Channels& ch, const RunState& rs, WorkArrays& w, const Solution& sol);

}  // namespace kamir
