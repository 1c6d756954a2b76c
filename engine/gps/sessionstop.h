// Fatal conditions of a GPS session block: the message, then the stop.
#pragma once

#include <string>

#include "core/channels.h"
#include "gps/sessionblock.h"

namespace kamir {

// Stops when the header cannot give a usable session: more points than
// the capacity NB, fewer than two points, an unknown stochastic model,
// or a model-1 sigma without a finite weight.
void check_session_header(Channels& ch, const SessionBlock& b, int NB);

// A session that keeps fewer than two points has no height difference.
[[noreturn]] void stop_too_few_points(Channels& ch, const SessionBlock& b, int kept);

// A used point of model 2 whose sigma gives no finite weight.
[[noreturn]] void stop_zero_sigma(Channels& ch, const SessionBlock& b, const std::string& name, long line);

// The covariance-matrix file of a model-0 session is missing (or cannot
// be read: `unreadable`).
[[noreturn]] void stop_missing_covariance(Channels& ch, const SessionBlock& b, const std::string& name,
                                          bool unreadable);

enum class CovarianceFault { ZeroVariance, NotPositiveDefinite };

// A model-0 covariance matrix that gives no weights: the point whose
// difference shows the fault and the line of its row in the file.
[[noreturn]] void stop_covariance(Channels& ch, const SessionBlock& b, const std::string& name, long line,
                                  CovarianceFault fault);

// A cofactor that gives a finite, positive weight.
bool usable_cofactor(double q);

}  // namespace kamir
