// A small levelling network whose results are known by hand.
#pragma once

#include "lsq_reference.h"

namespace kamir::test {

// A fixed point A and new points B, C, D: a loop A-B-C of equal weights
// (p = 1) with misclosure w = 0.05 and a spur C-D. With f = 1 the loop
// lines get v = -w/3, r = 1/3, s0post = w/sqrt 3 = 0.0288675,
// TPRIO = (w/3)/(0.005 sqrt(1/3)) = 5.77 and TPOST = (w/3)/(s0post sqrt(1/3))
// = 1.00; the spur has r = 0. Qmax = QDD = 5/3.
inline Net loop_with_spur(int ifall, int nivtst)
{
    Net net;
    net.ifall = ifall;
    net.nivtst = nivtst;
    net.points = {{"A", 100.0, 4}, {"B", 101.0, 0}, {"C", 102.0, 0}, {"D", 103.0, 0}};
    net.lines = {{"A", "B", 1.05, 0.005}, {"B", "C", 1.0, 0.005}, {"C", "A", -2.0, 0.005}, {"C", "D", 1.0, 0.005}};
    return net;
}

}  // namespace kamir::test
