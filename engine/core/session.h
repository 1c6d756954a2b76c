// One GPS session as the input leaves it and every later step reads it.
//
// The input keeps the retained points (the reference last) with their
// positions in the point table, looked up once; the design rows over the
// session's own unknowns, built once; and the weight matrix P = Q^-1. A
// session stores only what its own size needs: A is ndh x cols, P is
// ndh x ndh (ndh = retained points - 1), never a matrix of the network.
#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"

namespace kamir {

struct SessionPoint {
    std::string name;  // 11 characters, as read
    double h = 0.0;    // GPS height (m); in planning the approximate height
    int index = 0;     // position in the point table; 0 until looked up
};

struct GpsSession {
    double FAKLOK = 0.0;              // local accuracy factor (-)
    double SIGSES = 0.0;              // mean sigma of its height differences (m)
    std::vector<SessionPoint> points; // retained points, the reference last
    std::vector<int> cols;            // unknowns the design rows touch, ascending
    Matrix A;                         // design rows: row k over cols (column b is unknown cols[b-1])
    Matrix P;                         // weight matrix (1/m^2 times s0^2), leading ndh x ndh block

    int size() const { return static_cast<int>(points.size()); }
    // Height differences: every retained point against the reference.
    int ndh() const { return size() > 1 ? size() - 1 : 0; }
    const SessionPoint& point(int j) const { return points[static_cast<std::size_t>(j - 1)]; }
    SessionPoint& point(int j) { return points[static_cast<std::size_t>(j - 1)]; }
    const SessionPoint& reference() const { return points.back(); }
    // Observed GPS height difference of point k to the reference (m).
    double dh(int k) const { return point(k).h - reference().h; }
};

}  // namespace kamir
