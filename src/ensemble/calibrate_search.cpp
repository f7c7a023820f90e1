// Runs the NLopt stages of a calibration and keeps the best values met in any of them.
#include "ensemble/calibrate_search.h"

#include <nlopt.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kova::ensemble {

namespace {

// What a failed evaluation counts as: far above any loss of a job that ran, yet finite,
// so that the methods' models of the loss stay sound.
constexpr double failedLoss = 1e10;
constexpr double firstStep = 0.1;   // of each range, for the local methods
constexpr double polishStep = 0.05; // from the global pass's best

struct Searcher {
  const std::vector<CalibrationRange>& ranges;
  const LossFunction& loss;
  int maxEvaluations;
  SearchResult result;
  std::string stage;

  double evaluate(const std::vector<double>& unit) {
    std::vector<double> values(unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i) values[i] = fromUnit(ranges[i], std::clamp(unit[i], 0.0, 1.0));
    ++result.evaluations;
    const std::optional<double> answer = loss(values, stage);
    if (!answer || !std::isfinite(*answer)) return failedLoss;
    if (!result.bestLoss || *answer < *result.bestLoss) {
      result.bestLoss = answer;
      result.best = values;
    }
    return *answer;
  }

  static double call(const std::vector<double>& x, std::vector<double>&, void* data) {
    return static_cast<Searcher*>(data)->evaluate(x);
  }

  // One stage from `unit`, within what is left of the evaluation budget; leaves the best
  // point of the stage in `unit`.
  void runStage(nlopt::algorithm algorithm, const std::string& name, std::vector<double>& unit, int budget,
                double step, double tolerance) {
    budget = std::min(budget, maxEvaluations - result.evaluations);
    if (budget <= 0) {
      result.stopReason = "evaluation limit reached";
      return;
    }
    stage = name;
    nlopt::opt opt(algorithm, static_cast<unsigned>(unit.size()));
    opt.set_lower_bounds(std::vector<double>(unit.size(), 0.0));
    opt.set_upper_bounds(std::vector<double>(unit.size(), 1.0));
    opt.set_min_objective(&Searcher::call, this);
    opt.set_maxeval(budget);
    opt.set_xtol_abs(tolerance);
    opt.set_initial_step(step);
    double value = 0.0;
    try {
      result.stopReason = reasonOf(opt.optimize(unit, value));
    } catch (const nlopt::roundoff_limited&) {
      result.stopReason = "stopped by rounding";
    } catch (const std::exception& e) {
      result.stopReason = std::string("stopped: ") + e.what();
    }
  }

  static std::string reasonOf(nlopt::result r) {
    switch (r) {
      case nlopt::XTOL_REACHED: return "step below the tolerance";
      case nlopt::FTOL_REACHED: return "change of the objective below the tolerance";
      case nlopt::MAXEVAL_REACHED: return "evaluation limit reached";
      case nlopt::STOPVAL_REACHED: return "objective target reached";
      default: return "converged";
    }
  }
};

}  // namespace

double fromUnit(const CalibrationRange& range, double u) {
  const double value = range.logScale ? std::exp(std::log(range.low) + u * (std::log(range.high) - std::log(range.low)))
                                      : range.low + u * (range.high - range.low);
  return std::clamp(value, range.low, range.high);  // the ends exactly, whatever the rounding
}

double toUnit(const CalibrationRange& range, double value) {
  value = std::clamp(value, range.low, range.high);
  if (range.logScale) return (std::log(value) - std::log(range.low)) / (std::log(range.high) - std::log(range.low));
  return (value - range.low) / (range.high - range.low);
}

SearchResult search(const std::vector<CalibrationRange>& ranges, const std::vector<double>& start,
                    const SearchOptions& options, const LossFunction& loss) {
  Searcher searcher{ranges, loss, options.maxEvaluations, {}, {}};
  std::vector<double> unit(ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) unit[i] = toUnit(ranges[i], start[i]);
  switch (options.method) {
    case Method::nelderMead:
      searcher.runStage(nlopt::LN_NELDERMEAD, "local", unit, options.maxEvaluations, firstStep, options.tolerance);
      break;
    case Method::subplex:
      searcher.runStage(nlopt::LN_SBPLX, "local", unit, options.maxEvaluations, firstStep, options.tolerance);
      break;
    case Method::bobyqa:
      searcher.runStage(nlopt::LN_BOBYQA, "local", unit, options.maxEvaluations, firstStep, options.tolerance);
      break;
    case Method::global: {
      // DIRECT-L divides the whole box deterministically (the same path on every run); half
      // the budget goes to it, the rest to Subplex from the best point it found.
      searcher.runStage(nlopt::GN_DIRECT_L, "global", unit, options.maxEvaluations / 2, firstStep, options.tolerance);
      if (!searcher.result.best.empty())
        for (std::size_t i = 0; i < ranges.size(); ++i) unit[i] = toUnit(ranges[i], searcher.result.best[i]);
      searcher.runStage(nlopt::LN_SBPLX, "local", unit, options.maxEvaluations, polishStep, options.tolerance);
      break;
    }
  }
  return searcher.result;
}

}  // namespace kova::ensemble
