// The solution seen from one GPS session.
//
// A session's design rows are zero outside its own columns (the heights
// its observations touch and the integration parameters), so every
// product of its results over all unknowns equals the product over these
// columns: the skipped terms are exact zeros. SessionColumns holds the
// cofactors of these columns, renumbered 1..c in ascending order of the
// unknowns like the session's stored design rows; the cost of a session
// then does not grow with the network.
#pragma once

#include <vector>

#include "adjust/solutioninterface.h"
#include "core/matrix.h"

namespace kamir {

class SessionColumns final : public Solution {
public:
    // cols: the session's unknowns (GpsSession::cols).
    SessionColumns(const Solution& all, std::vector<int> cols);

    int columns() const { return static_cast<int>(cols_.size()); }

    double Q(int i, int j) const override;
    MatView block(int n) const override;
    void times(const std::vector<double>& x, std::vector<double>& y, int n) const override;
    double x(int i) const override;
    double quad_par(const std::vector<double>& g, int n) const override { return all_.quad_par(g, n); }

private:
    const Solution& all_;
    std::vector<int> cols_;
    Matrix q_;
};

}  // namespace kamir
