// Which unknowns the observations determine, found from the structure of
// the network instead of the pivots of the inversion.
//
// Heights. Every observation fixes differences of heights only: a
// levelling line links its two points, a GPS session links each of its
// points with its reference point. The integration polynomial has no
// constant term (every design entry is the difference of a term between a
// point and its reference, the scale term M multiplies the observed
// difference), so its parameters take up no common offset: shifting all
// heights of one connected group by the same amount changes no
// observation, whatever the parameters do. A group is therefore fixed
// only by a datum of its own: a stochastic or hierarchical connection
// point, or, in a free network, the datum points. The datum condition of
// a free network is a single equation (the sum of the datum points'
// corrections), so it fixes one group only; datum points spread over
// several groups leave all of them floating. A union-find over the
// observations answers this in time proportional to their number.
//
// Integration parameters. The heights of one levelled group keep their
// differences, but a group may float as a whole, and the polynomial can
// then trade its terms for such shifts. A parameter combination p is
// undetermined exactly when its GPS rows a.p, with suitable shifts of the
// floating groups, change no observation: when a.p summed around every
// cycle of the graph of levelled groups and GPS differences is zero (a
// difference between points of one group, or of two fixed groups, is a
// cycle of its own). The check forms these cycle sums with a spanning
// forest, again in linear time, folds them into a triangular factor by
// Householder QR (never into their Gram matrix, which would square the
// condition), ranks it by singular values with each column in units of
// what rounding the input to 0.1 mm moves it by (a direction only the last
// digit of the input tells apart is not determined), and names, in the
// order of the approach, the columns that leave a direction undetermined
// together with the earlier ones: more parameters than independent differences (approach 41 on
// eight points), points on a line for a planar term, or GPS heights that
// no levelling or connection point ties to the polynomial.
#pragma once

#include <string>
#include <vector>

#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Network structure the determination check reads.
struct NetworkGraph {
    const PointTable& pts;
    const Levelling& niv;
    const Sessions& gps;
    int IHOEH = 0;
    int INIV = 0;     // used levelling observations
    int ISESS = 0;
    int nhunb = 0;    // height unknowns: the first nhunb points
    bool free_network = false;
};

// unreached[i] (i = 1..nhunb) is true for a height no datum reaches.
std::vector<bool> unreached_heights(const NetworkGraph& g);

// Letters of the integration parameters of approach IANSATZ that the
// session points cannot determine (empty when all can).
std::vector<std::string> undetermined_parameters(const NetworkGraph& g, int IANSATZ);

// Distinct session points that have planimetric coordinates.
int session_points_with_coordinates(const NetworkGraph& g);

// The parameter check of the run: with GPS sessions and an integration
// polynomial whose parameters the points cannot determine, writes the
// message and stops the run as undetermined. Returns the heights no datum
// reaches, for the solution's determination check.
std::vector<bool> check_network_determination(Channels& ch, const RunState& rs, const PointTable& pts,
                                              const Levelling& niv, const Sessions& gps);

// More unknowns than observations leave some unknown undetermined whatever
// the checks above found: writes the message and stops the run as
// undetermined when the redundancy is negative.
void check_redundancy(Channels& ch, const RunState& rs);

}  // namespace kamir
