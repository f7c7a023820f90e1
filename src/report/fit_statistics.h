// Goodness-of-fit statistics of a calculated hydrograph against a recorded one: the
// Nash-Sutcliffe and Kling-Gupta efficiencies, percent bias, RSR and the peak and volume
// errors, over the ordinates where a recorded flow exists.
#pragma once

#include <optional>
#include <span>

#include "driver/results.h"

namespace kova::report {

// A statistic is empty when its formula has no value for the data (a zero denominator):
// say "undefined", never divide by zero.
struct FitStatistics {
  int ordinates = 0;                       // recorded ordinates compared
  std::optional<double> nse;               // undefined (empty) when the recorded flows are constant
  std::optional<double> kge, kgeCorrelation, kgeVariability, kgeBias;  // KGE 2009: r, alpha, beta
  std::optional<double> percentBias;       // undefined for a zero recorded volume
  std::optional<double> rsr;
  std::optional<double> peakError;         // m3/s, calculated - recorded
  std::optional<double> peakErrorPercent;
  std::optional<double> peakTimingError;   // h, calculated - recorded
  std::optional<double> volumeErrorPercent;
};

// The statistics of paired ordinates: recorded[i] and calculated[i] are flows (m3/s) at the
// same time, i time increments after the first; the shorter span sets how many are compared.
FitStatistics fitStatistics(std::span<const float> recorded, std::span<const float> calculated,
                            double timeIncrementHours);

// The statistics of a reported site that has a recorded hydrograph beside its calculated one,
// over the ordinates the storm file recorded; none otherwise.
std::optional<FitStatistics> siteFit(const driver::SiteResult& site, double timeIncrementHours);

}  // namespace kova::report
