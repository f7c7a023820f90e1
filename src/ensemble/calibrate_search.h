// The search over the varied values by NLopt's derivative-free methods, in a space where
// every range runs from 0 to 1 (on the logarithm for the kc names), so that one tolerance
// and one first step suit values of any size.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ensemble/calibrate_settings.h"

namespace kova::ensemble {

struct SearchOptions {
  Method method = Method::subplex;
  int maxEvaluations = 500;  // over every stage; never exceeded
  double tolerance = 1e-6;   // the smallest step worth taking, as a part of each range
};

// The quantity minimised at the given values (in their own units), with the stage that asks
// ("local", or "global" for the first pass of the global method); nullopt when the values
// give no answer (the job failed), which the search takes as far worse than any answer.
using LossFunction = std::function<std::optional<double>(const std::vector<double>& values, const std::string& stage)>;

struct SearchResult {
  std::vector<double> best;  // the values of the smallest loss met
  std::optional<double> bestLoss;
  int evaluations = 0;
  std::string stopReason;  // why the (last) stage stopped, in words
};

// Searches from `start` (each value taken into its range) within the ranges.
SearchResult search(const std::vector<CalibrationRange>& ranges, const std::vector<double>& start,
                    const SearchOptions& options, const LossFunction& loss);

// A value in its own units from its place in the range (0 to 1), and back.
double fromUnit(const CalibrationRange& range, double u);
double toUnit(const CalibrationRange& range, double value);

}  // namespace kova::ensemble
