// The sparse solution as the later steps read it.
//
// SparseCofactors is the Solution interface over SparseSolution: single
// cofactors, rows, quadratic forms and the unknowns come from the factor;
// the integration-parameter block of N, inverted alone, is held as on the
// dense path. block() and times() on a leading block form what they need
// from rows: they are meant for small systems (the session results use
// the session's own columns instead); times() over the whole system
// solves with the factor.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "adjust/parameterblock.h"
#include "adjust/solutioninterface.h"
#include "adjust/sparsesolution.h"
#include "core/matrix.h"

namespace kamir {

class SparseCofactors final : public Solution {
public:
    SparseCofactors(std::unique_ptr<SparseSolution> solved, Matrix Qpar);

    double Q(int i, int j) const override { return s_->Q(i, j); }
    MatView block(int n) const override;
    void times(const std::vector<double>& x, std::vector<double>& y, int n) const override;
    double x(int i) const override { return s_->x(i); }
    double quad_par(const std::vector<double>& g, int n) const override { return par_.quad(g, n); }
    void elements(const std::vector<std::pair<int, int>>& ij, std::vector<double>& out) const override
    {
        s_->elements(ij, out);
    }
    // Columns from solves with the factor, exactly symmetric.
    void height_columns(int n, int block, const ColumnBlockSink& sink, bool upper) const override
    {
        s_->stream_columns(n, block, sink, upper);
    }

    const SparseSolution& solved() const { return *s_; }

private:
    std::unique_ptr<SparseSolution> s_;
    ParameterBlock par_;
    mutable Matrix block_;  // the leading block, formed on first request
};

}  // namespace kamir
