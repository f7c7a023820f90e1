// Reads the chosen statistic off each gauge's fit statistics.
#include "ensemble/calibrate_objective.h"

#include <cmath>

namespace kova::ensemble {

namespace {

// Peak and volume errors are scored by their size, so over- and under-estimates count alike: -12
// and +12 percent both give 12; NSE and KGE pass through as stored, possibly empty.
std::optional<double> statisticOf(const report::FitStatistics& s, Objective objective) {
  switch (objective) {
    case Objective::nse: return s.nse;
    case Objective::kge: return s.kge;
    case Objective::peak:
      if (s.peakErrorPercent) return std::fabs(*s.peakErrorPercent);
      return std::nullopt;
    case Objective::volume:
      if (s.volumeErrorPercent) return std::fabs(*s.volumeErrorPercent);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

RunFit runFit(const driver::Results& results, Objective objective) {
  RunFit fit;
  double sum = 0.0;
  for (const driver::SiteResult& site : results.sites) {
    // A site for which siteFit gives no statistics is skipped: it is neither listed among the
    // gauges nor counted in the mean.
    const std::optional<report::FitStatistics> statistics = report::siteFit(site, results.timeIncrement);
    if (!statistics) continue;
    fit.gauges.push_back({site.title, *statistics});
    const std::optional<double> value = statisticOf(*statistics, objective);
    if (!value || !std::isfinite(*value)) {
      // Only the first undefined gauge is named; the gauge stays listed, and any such gauge leaves
      // the score empty.
      if (fit.problem.empty()) fit.problem = std::string(scoreName(objective)) + " undefined at " + site.title;
      continue;
    }
    sum += *value;
  }
  if (fit.gauges.empty()) fit.problem = "no gauging station with a recorded hydrograph";
  // Reached only when every listed gauge added a value, so the divisor is the count summed: NSE
  // 0.8 and 0.6 give 0.7.
  if (fit.problem.empty()) fit.score = sum / static_cast<double>(fit.gauges.size());
  return fit;
}

double lossOf(Objective objective, double score) {
  // NSE 0.7 gives a loss of 0.3; a peak error of 12 percent gives 12.
  return objective == Objective::nse || objective == Objective::kge ? 1.0 - score : score;
}

}  // namespace kova::ensemble
