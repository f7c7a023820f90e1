// The objective of one run: the chosen statistic at every gauge with a recorded
// hydrograph, and their mean, each gauge weighing alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/results.h"
#include "ensemble/calibrate_settings.h"
#include "report/fit_statistics.h"

namespace kova::ensemble {

struct GaugeFit {
  std::string site;
  report::FitStatistics statistics;
};

struct RunFit {
  std::vector<GaugeFit> gauges;
  // The mean over the gauges of the statistic (NSE, KGE) or of its size (peak and volume
  // errors in percent); none when no gauge has it, with the reason in `problem`.
  std::optional<double> score;
  std::string problem;
};

// The fit of a run that ran to its end.
RunFit runFit(const driver::Results& results, Objective objective);

// The quantity the search minimises: 1 - the score for the efficiencies, the score for
// the errors.
double lossOf(Objective objective, double score);

}  // namespace kova::ensemble
