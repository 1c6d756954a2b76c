// Solution of the normal equations and read access to it.
//
// NGLOES borders the normal matrix with the datum condition of a free
// network, checks that every height is determined, inverts the matrix in
// place and forms the unknowns. Later steps read the result through
// Solution: cofactor elements, rows, quadratic forms and the unknowns, so
// that the dense inverse could give way to another solver without changes
// to them.
#pragma once

#include <vector>

#include "run/channels.h"
#include "run/runstate.h"
#include "run/workarrays.h"

namespace kamir {

// Datum border, determination check, inversion, unknowns. Sets NHUNB, NDEF
// and NPAR in rs.st and adds the number of undetermined points to rs.IERR:
// heights with a zero diagonal, those marked in `unreached` (the network
// check) and, when none of these, those the inverse gives a negative
// variance beyond rounding.
void NGLOES(Channels& ch, RunState& rs, const PointTable& pts, NormalEquations& ne,
            const std::vector<bool>& unreached = {});

// Mean and largest standard deviation of the adjusted heights (MPFPRIO,
// SP, MPFPOST, SPPOST) from the cofactors and rs.st.SIGPOST.
void HGENAU(RunState& rs, const NormalEquations& ne);

// The solved system, numbered as the unknowns: heights 1..NHUNB, then the
// integration parameters, then (free network) the datum multiplier.
class Solution {
public:
    explicit Solution(const NormalEquations& ne) : ne_(ne) {}

    // Cofactor element Q(i, j).
    double Q(int i, int j) const;
    // Row i of Q, elements 1..n, into out(1..n).
    void row(int i, int n, std::vector<double>& out) const;
    // x' Q x over the leading n x n block of Q, x(1..n).
    double quad(const std::vector<double>& x, int n) const;
    // Element i of the solution vector.
    double x(int i) const;

    // The integration-parameter block inverted alone: element (a, b) and
    // the quadratic form g' Qpar g over its leading n x n block.
    double Qpar(int a, int b) const;
    double quad_par(const std::vector<double>& g, int n) const;

private:
    const NormalEquations& ne_;
};

}  // namespace kamir
