// A covariance matrix of height differences (model 0) must be positive
// definite: a zero variance would give the most precise difference no
// weight at all, and a matrix that is not positive definite has no
// inverse that could serve as weights.
#pragma once

#include <vector>

#include "core/channels.h"
#include "core/matrix.h"
#include "core/session.h"
#include "core/workarrays.h"
#include "gps/sessionblock.h"

namespace kamir {

// Stops the run, naming the point and the line of the covariance file,
// when a retained difference of session b has no positive variance or
// the leading ndh x ndh block of Q is not positive definite. `records`
// holds the record number of each retained point.
void check_covariance(Channels& ch, const SessionBlock& b, const GpsSession& g, MatView Q, int ndh,
                      const std::vector<int>& records);

// The first position j (1..n) at which a Cholesky factorisation of the
// leading n x n block of Q breaks down, 0 when Q is positive definite.
int first_non_positive_pivot(MatView Q, int n);

}  // namespace kamir
