// Reads the calibration's command-line items into settings.
#include "ensemble/calibrate_settings.h"

#include <array>
#include <utility>

#include "ensemble/csv.h"
#include "ensemble/parameter_changes.h"

namespace kova::ensemble {

namespace {

// True for "kc" itself or any name starting "kc." ("kc.3"), but not "kcx"; rfind from position 0
// tests only the prefix.
bool isKcName(const std::string& name) { return name == "kc" || name.rfind("kc.", 0) == 0; }

// Each table serves both directions, text to value in lookUp and value to text in nameIn, so an
// entry added here is both accepted and printed.
constexpr std::array<std::pair<Objective, const char*>, 4> objectiveNames{
    {{Objective::nse, "nse"}, {Objective::kge, "kge"}, {Objective::peak, "peak"}, {Objective::volume, "volume"}}};
constexpr std::array<std::pair<Method, const char*>, 4> methodNames{{{Method::nelderMead, "neldermead"},
                                                                      {Method::subplex, "subplex"},
                                                                      {Method::bobyqa, "bobyqa"},
                                                                      {Method::global, "global"}}};

// The first entry whose text matches exactly wins; the match is case-sensitive, so "NSE" is not
// read.
template <class Table>
auto lookUp(const Table& table, const std::string& name) -> std::optional<typename Table::value_type::first_type> {
  for (const auto& [value, text] : table)
    if (name == text) return value;
  return std::nullopt;
}

template <class Table, class Value>
const char* nameIn(const Table& table, Value value) {
  for (const auto& [v, text] : table)
    if (v == value) return text;
  // An empty name for a value missing from the table.
  return "";
}

}  // namespace

std::optional<CalibrationRange> parseRange(const std::string& text, std::string& message) {
  const std::size_t equals = text.find('=');
  // The colon is searched from the first '=', so in "kc=0.5:4" the name is "kc", the low text
  // "0.5" and the high text "4"; everything after that colon goes to the high bound.
  const std::size_t colon = text.find(':', equals == std::string::npos ? 0 : equals);
  // An empty name ("=1:2") is refused, as is a missing '=' or ':'.
  if (equals == std::string::npos || equals == 0 || colon == std::string::npos) {
    message = "Range not NAME=LOW:HIGH: " + text;
    return std::nullopt;
  }
  CalibrationRange range;
  range.name = text.substr(0, equals);
  const auto low = parseNumber(std::string_view(text).substr(equals + 1, colon - equals - 1));
  const auto high = parseNumber(std::string_view(text).substr(colon + 1));
  if (!low || !high) {
    message = "Range bounds not numbers: " + text;
    return std::nullopt;
  }
  // Equal bounds ("m=1:1") are refused as well as reversed ones.
  if (!(*low < *high)) {
    message = "Range low bound not below its high bound: " + text;
    return std::nullopt;
  }
  range.low = *low;
  range.high = *high;
  // The log scale is chosen by the name alone, not by the bounds.
  range.logScale = isKcName(range.name);
  return range;
}

std::optional<Objective> parseObjective(const std::string& name) { return lookUp(objectiveNames, name); }
std::optional<Method> parseMethod(const std::string& name) { return lookUp(methodNames, name); }
const char* objectiveName(Objective objective) { return nameIn(objectiveNames, objective); }
const char* methodName(Method method) { return nameIn(methodNames, method); }

// Unlike objectiveName, the peak and volume columns carry "_pct" because runFit scores them as
// sizes in percent.
const char* scoreName(Objective objective) {
  switch (objective) {
    case Objective::nse: return "nse";
    case Objective::kge: return "kge";
    case Objective::peak: return "peak_error_pct";
    case Objective::volume: return "volume_error_pct";
  }
  return "";
}

// The extension is dropped first: "job.par" gives "job_calibration.csv" and "job_fitted.par".
std::string defaultPathFile(const std::string& parameterFile) { return besideFile(parameterFile, "_calibration.csv"); }
std::string defaultFittedFile(const std::string& parameterFile) { return besideFile(parameterFile, "_fitted.par"); }

}  // namespace kova::ensemble
