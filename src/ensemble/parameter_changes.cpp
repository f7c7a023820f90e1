// The named changes of a job's parameters: names parsed against the job, values applied.
#include "ensemble/parameter_changes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "driver/results.h"

namespace kova::ensemble {

namespace {

// Strips spaces, tabs and carriage returns from both ends; text that is all blanks gives an empty
// view, so "  kc.2\r" becomes "kc.2" and " \t" becomes "".
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The dot-separated parts of a name (at most `parts`; the last keeps any dots it holds).
std::vector<std::string_view> split(std::string_view name, std::size_t parts) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < parts) {
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) break;
    out.push_back(name.substr(0, dot));
    name.remove_prefix(dot + 1);
  }
  out.push_back(name);
  return out;
}

// The whole text must be decimal digits with an optional minus sign: std::from_chars takes no
// leading "+" or blanks, so "+2", " 2", "2a" and "" all give nothing, as does a number beyond int.
std::optional<int> parseIndex(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The area of a per-area name (kc.<area>, m.<area>, the area of a loss name), checked.
bool checkArea(std::string_view name, std::string_view text, int count, int& area, std::string& message) {
  const std::optional<int> value = parseIndex(text);
  if (!value || *value < 1 || *value > count) {
    message = quoted(name) + ": interstation area " + std::string(text) + " is not one of the job's " +
              std::to_string(count) + " areas with parameters";
    return false;
  }
  area = *value;
  return true;
}

// Called only with parts[0] "kc" or "m" and at most two parts; a bare "kc" keeps area 0, which
// applyChange reads as every area.
std::optional<ParameterChange> routingChange(std::string_view name, const std::vector<std::string_view>& parts,
                                             const JobShape& shape, std::string& message) {
  ParameterChange change{std::string(name), parts[0] == "kc" ? ChangeKind::kc : ChangeKind::m, 0, 0, {}};
  if (parts.size() == 1) return change;
  if (shape.singleParamSet) {
    message = quoted(name) + ": the job gives one kc and m for the whole catchment (use " + std::string(parts[0]) + ")";
    return std::nullopt;
  }
  if (!checkArea(name, parts[1], shape.nIsaParams, change.area, message)) return std::nullopt;
  return change;
}

// Because split stops at three parts, "il.1.2.3" reaches here as "il", "1", "2.3" and fails on the
// area "2.3"; "il.1" fails the part count.
std::optional<ParameterChange> lossChange(std::string_view name, const std::vector<std::string_view>& parts,
                                          const JobShape& shape, std::string& message) {
  ParameterChange change{std::string(name), parts[0] == "il" ? ChangeKind::initialLoss : ChangeKind::lossRate, 0, 0, {}};
  if (parts.size() != 3) {
    message = quoted(name) + ": a loss is named " + std::string(parts[0]) + ".<burst>.<area>";
    return std::nullopt;
  }
  const std::optional<int> burst = parseIndex(parts[1]);
  if (!burst || *burst < 1 || *burst > shape.nBurstParams) {
    message = quoted(name) + ": burst " + std::string(parts[1]) + " is not one of the job's " +
              std::to_string(shape.nBurstParams) + " bursts with loss parameters";
    return std::nullopt;
  }
  change.burst = *burst;
  if (!checkArea(name, parts[2], shape.nIsaParams, change.area, message)) return std::nullopt;
  return change;
}

// Storage names are matched exactly, case included, against the names the probe run reported.
std::optional<ParameterChange> levelChange(std::string_view name, std::string_view storage, const JobShape& shape,
                                           std::string& message) {
  if (std::find(shape.storages.begin(), shape.storages.end(), storage) == shape.storages.end()) {
    message = quoted(name) + ": the catchment has no special storage named " + quoted(storage);
    // The storages are known once the catchment was read; a job that fails before that
    // names none.
    if (!shape.failure.empty()) message += " (the job itself fails: " + shape.failure + ")";
    return std::nullopt;
  }
  return ParameterChange{std::string(name), ChangeKind::level, 0, 0, std::string(storage)};
}

// Replaces the level of a storage already listed, else appends one, so applying the same level
// change to one Parameters twice leaves a single entry.
void setStartingLevel(driver::Parameters& p, const std::string& storage, float level) {
  for (state::StartingLevel& s : p.startingLevels) {
    if (s.storage == storage) {
      s.level = level;
      return;
    }
  }
  p.startingLevels.push_back({storage, level});
}

// The smallest value a number of each kind may take, and whether it may equal it.
bool inRange(ChangeKind kind, float value, std::string& why) {
  switch (kind) {
    case ChangeKind::kc:
    case ChangeKind::m:
      why = "must be above 0";
      return value > 0.0F;
    case ChangeKind::initialLoss:
    case ChangeKind::lossRate:
      why = "must not be negative";
      return value >= 0.0F;
    case ChangeKind::level:
      why = "must be a water level above 0 m";
      return value > 0.0F;
    case ChangeKind::storm:
      break;
  }
  return true;
}

}  // namespace

JobShape shapeOf(const driver::Parameters& parameters, std::vector<std::string> storageNames) {
  return JobShape{parameters.singleParamSet, parameters.nIsaParams, parameters.nBurstParams, std::move(storageNames), {}};
}

// Costs one full run of the job with files and log off; the storage names are kept even when the
// run fails, and only the first failure line is kept as the reason.
JobShape probeShape(const driver::Parameters& parameters) {
  driver::Parameters probe = parameters;
  probe.writeFiles = false;
  probe.writeLog = false;
  const driver::Results results = driver::run(probe);
  JobShape shape = shapeOf(parameters, results.storageNames);
  if (results.status != 0 && !results.failure.empty()) shape.failure = results.failure.front();
  return shape;
}

// Only the word before the first dot counts, so "kc.9" and "storm.x" return true even though
// parseChange may then reject them, while "levels" returns false.
bool namesParameter(std::string_view name) {
  const std::string_view first = split(trimmed(name), 2)[0];
  for (std::string_view word : {"kc", "m", "il", "loss", "storm", "level"})
    if (first == word) return true;
  return false;
}

// The order matters: "storm" must match whole, so "storm.x" falls through to the last message; a
// bare "level" and "kc.1.2" also fall through there.
std::optional<ParameterChange> parseChange(std::string_view rawName, const JobShape& shape, std::string& message) {
  const std::string_view name = trimmed(rawName);
  const std::vector<std::string_view> parts = split(name, 3);
  if (name == "storm") return ParameterChange{std::string(name), ChangeKind::storm, 0, 0, {}};
  // "level." is six characters, so the storage is everything after the first dot, dots included:
  // "level.Dam.A" names storage "Dam.A".
  if (parts[0] == "level" && parts.size() > 1) return levelChange(name, name.substr(6), shape, message);
  if ((parts[0] == "kc" || parts[0] == "m") && parts.size() <= 2) return routingChange(name, parts, shape, message);
  if (parts[0] == "il" || parts[0] == "loss") return lossChange(name, parts, shape, message);
  message = quoted(name) + " names no parameter (kc, m, kc.<area>, m.<area>, il.<burst>.<area>, "
                           "loss.<burst>.<area>, storm, level.<storage name>)";
  return std::nullopt;
}

bool isNumeric(const ParameterChange& change) { return change.kind != ChangeKind::storm; }

// std::strtod also accepts exponents and hexadecimal forms, and "inf" and "nan" are read and then
// refused by the isfinite check; the result is rounded to single precision.
std::optional<float> parseNumber(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  // strtod on a copy: from_chars for floating point is not in every standard library yet.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return static_cast<float>(value);
}

bool applyChange(driver::Parameters& p, const ParameterChange& change, std::string_view value, std::string& message) {
  if (change.kind == ChangeKind::storm) {
    const std::string_view path = trimmed(value);
    if (path.empty()) {
      message = quoted(change.name) + ": no storm file given";
      return false;
    }
    // stormText is cleared with it, so no text held from before stays beside the new path.
    p.stormFile = std::string(path);
    p.stormText.reset();
    return true;
  }
  // A value is checked for being a number before its range, so "abc" reports "is not a number"
  // rather than a range message.
  const std::optional<float> number = parseNumber(value);
  if (!number) {
    message = quoted(change.name) + ": " + quoted(trimmed(value)) + " is not a number";
    return false;
  }
  std::string why;
  if (!inRange(change.kind, *number, why)) {
    message = quoted(change.name) + ": " + quoted(trimmed(value)) + " " + why;
    return false;
  }
  // Converts the 1-based burst and area to indices; 0, as used for loss-free or every-area
  // changes, maps to index 0.
  const auto b = static_cast<std::size_t>(std::max(change.burst - 1, 0));
  const auto a = static_cast<std::size_t>(std::max(change.area - 1, 0));
  switch (change.kind) {
    case ChangeKind::kc:
    case ChangeKind::m: {
      auto& table = change.kind == ChangeKind::kc ? p.kc : p.m;
      // kc alone in a job of per-area parameters sets every area's.
      const std::size_t count = change.area == 0 && !p.singleParamSet ? static_cast<std::size_t>(p.nIsaParams) : 1;
      for (std::size_t i = 0; i < count; ++i) table.at(a + i) = *number;
      break;
    }
    case ChangeKind::initialLoss:
      // "il.2.3" writes initialLoss[1][2].
      p.initialLoss.at(b).at(a) = *number;
      break;
    case ChangeKind::lossRate:
      p.lossRate.at(b).at(a) = *number;
      break;
    case ChangeKind::level:
      setStartingLevel(p, change.storage, *number);
      break;
    case ChangeKind::storm:
      break;
  }
  return true;
}

}  // namespace kova::ensemble
