// Solution of the normal equations and read access to it.
//
// solve_normals (solve.h) borders the normal matrix with the datum
// condition of a free network, checks that every height is determined,
// inverts the matrix and forms the unknowns; NGLOES reports how that went.
// Later steps read the result through the Solution
// interface (solutioninterface.h); DenseSolution is that interface over
// the cofactor matrix Qxx (the inverted normal matrix), the unknowns and
// the inverted integration-parameter block, which it takes over from the
// normal equations: after NGLOES, NMAT and NBLOCK are empty.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "adjust/parameterblock.h"
#include "adjust/solutioninterface.h"
#include "adjust/solve.h"
#include "core/channels.h"
#include "core/runstate.h"
#include "core/workarrays.h"

namespace kamir {

// Solves the normal equations (solve_normals) and writes what the outcome
// says into the report: the undetermined heights (also on the screen in
// console mode, else into the results file), the small pivots and a
// condition number that leaves the last digits unsafe. A pivot the sparse
// factor lost stops the run naming its unknown. Returns the outcome; the
// caller stops the run unless it is solved.
SolveOutcome NGLOES(Channels& ch, const RunState& rs, const PointTable& pts, NormalEquations& ne,
                    const std::vector<bool>& unreached = {});

// The datum points of a free network as unknowns (empty when connected).
std::vector<int> datum_unknowns(const RunState& rs, const PointTable& pts);

// Mean and largest standard deviation of the adjusted heights (MPFPRIO,
// SP, MPFPOST, SPPOST) from the cofactors and rs.st.SIGPOST.
void HGENAU(RunState& rs, const Solution& sol);

// The dense solution of NGLOES.
class DenseSolution final : public Solution {
public:
    // Qxx: the inverse of the normal matrix (its leading u x u block); x:
    // the unknowns, from index 1; Qpar: the inverted parameter block.
    DenseSolution(Matrix Qxx, RVec x, Matrix Qpar)
        : Qxx_(std::move(Qxx)), x_(std::move(x)), par_(std::move(Qpar))
    {
    }

    double Q(int i, int j) const override;
    MatView block(int n) const override;
    void times(const std::vector<double>& x, std::vector<double>& y, int n) const override;
    double x(int i) const override;
    double quad_par(const std::vector<double>& g, int n) const override { return par_.quad(g, n); }

private:
    Matrix Qxx_;
    RVec x_;
    ParameterBlock par_;
};

}  // namespace kamir
