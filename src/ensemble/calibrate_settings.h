// What a calibration is asked to do: the values it varies with their ranges, what it
// fits, how it searches and when it stops.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kova::ensemble {

// One varied value: a named parameter change and the range it is searched over.
struct CalibrationRange {
  std::string name;  // kc, m, kc.<area>, m.<area>, il.<burst>.<area>, loss.<burst>.<area>
  double low = 0.0;
  double high = 0.0;
  bool logScale = false;  // searched on the logarithm of the value (the kc names)
};

// What is fitted at each gauge; the gauges' values are averaged, each gauge weighing alike.
enum class Objective {
  nse,     // Nash-Sutcliffe efficiency: the search maximises the mean
  kge,     // Kling-Gupta efficiency: the search maximises the mean
  peak,    // peak discharge error: the search minimises the mean of its size in percent
  volume,  // volume error: the search minimises the mean of its size in percent
};

enum class Method {
  nelderMead,
  subplex,
  bobyqa,
  global,  // a global first pass over the whole ranges, then a local polish from its best
};

struct CalibrationSettings {
  std::vector<CalibrationRange> ranges;
  Objective objective = Objective::nse;
  Method method = Method::subplex;
  int maxEvaluations = 500;
  // The search stops when a step moves every value by less than this part of its range
  // (or of its logarithm's range).
  double tolerance = 1e-6;
  std::string pathFile;    // the evaluation path (CSV)
  std::string fittedFile;  // the parameter file with the fitted values
};

// A --vary item, NAME=LOW:HIGH; nullopt with the reason in `message` when it does not read.
std::optional<CalibrationRange> parseRange(const std::string& text, std::string& message);

std::optional<Objective> parseObjective(const std::string& name);
std::optional<Method> parseMethod(const std::string& name);
const char* objectiveName(Objective objective);
const char* methodName(Method method);
// The objective's score as the evaluation path names its column: nse, kge, peak_error_pct,
// volume_error_pct.
const char* scoreName(Objective objective);

// The files a calibration of the parameter file writes when none are named: beside it,
// JOB_calibration.csv and JOB_fitted.par.
std::string defaultPathFile(const std::string& parameterFile);
std::string defaultFittedFile(const std::string& parameterFile);

}  // namespace kova::ensemble
