// The solved system as every later step reads it.
//
// The unknowns are numbered as in Unknowns: heights 1..heights, then the
// integration parameters, then (free network) the datum multiplier. Q is
// the cofactor matrix of the unknowns (the inverse of the bordered normal
// matrix). Vectors are 1-based like the work arrays (element 0 unused).
// The dense Gauss-Jordan solution (DenseSolution, solution.h) implements
// it; another solver may stand beside it without changes to the readers.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/matrix.h"

namespace kamir {

// A block of columns of the heights cofactors: columns first..first+count-1
// (1-based), values column by column, `rows` values each.
using ColumnBlockSink = std::function<void(int first, int count, int rows, const double* values)>;

class Solution {
public:
    virtual ~Solution() = default;

    // Cofactor element Q(i, j).
    virtual double Q(int i, int j) const = 0;
    // Read-only view of the leading n x n block of Q (valid while the solution lives).
    virtual MatView block(int n) const = 0;
    // y(1..n) := Q x over the leading n x n block; y must not be x.
    virtual void times(const std::vector<double>& x, std::vector<double>& y, int n) const = 0;
    // Element i of the solution vector.
    virtual double x(int i) const = 0;
    // g' Qpar g over the leading n x n block of Qpar, the integration-
    // parameter block of N inverted alone, g(1..n).
    virtual double quad_par(const std::vector<double>& g, int n) const = 0;
    // The symmetric cofactors of heights 1..n, column by column in blocks
    // of `block` columns, each handed to sink as it is formed (the whole
    // block is never needed at once). By default element (i, j) is the
    // mean of Q(i, j) and Q(j, i). Without `upper` a column's elements
    // above its diagonal may be any numbers: the receiver takes them from
    // the earlier columns (a solver then keeps no copy of those).
    virtual void height_columns(int n, int block, const ColumnBlockSink& sink, bool upper) const;
    // Q(i, j) for many pairs (i, j) at once into out, in their order. By
    // default one Q() each; a solver may share work between the pairs.
    virtual void elements(const std::vector<std::pair<int, int>>& ij, std::vector<double>& out) const;
};

}  // namespace kamir
