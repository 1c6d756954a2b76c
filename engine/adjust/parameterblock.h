// The inverted integration-parameter block that both solutions hold: the
// parameters' block of the normal matrix, inverted on its own.
#pragma once

#include <utility>
#include <vector>

#include "adjust/toolkit.h"
#include "core/matrix.h"

namespace kamir {

class ParameterBlock {
public:
    explicit ParameterBlock(Matrix inverse) : q_(std::move(inverse)) {}

    // g' Q g over the first n parameters.
    double quad(const std::vector<double>& g, int n) const { return XTAX(n, const_cast<Matrix&>(q_).view(), g); }

private:
    Matrix q_;
};

}  // namespace kamir
