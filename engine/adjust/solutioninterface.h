// The solved system as every later step reads it.
//
// The unknowns are numbered as in Unknowns: heights 1..heights, then the
// integration parameters, then (free network) the datum multiplier. Q is
// the cofactor matrix of the unknowns (the inverse of the bordered normal
// matrix). Vectors are 1-based like the work arrays (element 0 unused).
// The dense Gauss-Jordan solution (DenseSolution, solution.h) implements
// it; another solver may stand beside it without changes to the readers.
#pragma once

#include <vector>

#include "adjust/matrix.h"

namespace kamir {

class Solution {
public:
    virtual ~Solution() = default;

    // Cofactor element Q(i, j).
    virtual double Q(int i, int j) const = 0;
    // Row i of Q, elements 1..n, into out(1..n).
    virtual void row(int i, int n, std::vector<double>& out) const = 0;
    // Read-only view of the leading n x n block of Q (valid while the solution lives).
    virtual MatView block(int n) const = 0;
    // x' Q x over the leading n x n block of Q, x(1..n).
    virtual double quad(const std::vector<double>& x, int n) const = 0;
    // y(1..n) := Q x over the leading n x n block; y must not be x.
    virtual void times(const std::vector<double>& x, std::vector<double>& y, int n) const = 0;
    // Element i of the solution vector.
    virtual double x(int i) const = 0;
    // Element (a, b) of the integration-parameter block of N inverted alone.
    virtual double Qpar(int a, int b) const = 0;
    // g' Qpar g over the leading n x n block of that inverse, g(1..n).
    virtual double quad_par(const std::vector<double>& g, int n) const = 0;
};

}  // namespace kamir
