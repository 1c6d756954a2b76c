// The few lines that tell a caller what a run came to: sigma, the global
// test's verdict, the rejected observations and the files written (German,
// UTF-8, lines separated by '\n').
#pragma once

#include <string>
#include <vector>

#include "adjust/globaltest.h"
#include "core/runstate.h"

namespace kamir {

// After a finished run with the global test g and `rejected` observations;
// `notes` are the run's warnings, one line each.
std::string finished_summary(const GlobalTest& g, int rejected, const std::vector<std::string>& written,
                             const std::vector<std::string>& notes);

// After a stop: its reason (UTF-8 already) and what was written up to then.
std::string stopped_summary(const std::string& reason, const std::vector<std::string>& written);

// Rejected observations of every group: levelling, stochastic connection
// points and the GPS sessions.
int rejected_observations(const Statistics& st);

}  // namespace kamir
