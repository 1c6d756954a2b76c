// The inverted integration-parameter block that both solutions hold: the
// parameters' block of the normal matrix, inverted on its own.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "adjust/matrix.h"
#include "adjust/toolkit.h"

namespace kamir {

class ParameterBlock {
public:
    explicit ParameterBlock(Matrix inverse) : q_(std::move(inverse)) {}

    double Q(int a, int b) const
    {
        if (a < 1 || b < 1 || a > q_.rows() || b > q_.cols())
            throw std::out_of_range("Solution::Qpar: Index ausserhalb");
        return q_(a, b);
    }

    // g' Q g over the first n parameters.
    double quad(const std::vector<double>& g, int n) const { return XTAX(n, const_cast<Matrix&>(q_).view(), g); }

private:
    Matrix q_;
};

}  // namespace kamir
