// The calibrated values through the named parameter changes of an ensemble.
#include "ensemble/calibrate_values.h"

#include "driver/parameter_file_writer.h"
#include "ensemble/parameter_changes.h"

namespace kova::ensemble {

namespace {

std::optional<ParameterChange> change(const driver::Parameters& p, const std::string& name, std::string& message) {
  // When parseChange fails, its own message is kept; a change that parses but is of another kind
  // gets the message below instead.
  std::optional<ParameterChange> c = parseChange(name, shapeOf(p, {}), message);
  if (c && c->kind != ChangeKind::kc && c->kind != ChangeKind::m && c->kind != ChangeKind::initialLoss &&
      c->kind != ChangeKind::lossRate) {
    message = "\"" + name + "\": only kc, m and loss values are calibrated";
    return std::nullopt;
  }
  return c;
}

}  // namespace

std::optional<std::string> rangeFault(const driver::Parameters& p, const CalibrationRange& range) {
  std::string message;
  // level and storm names are refused by their text before any parsing against the job.
  if (range.name.rfind("level.", 0) == 0 || range.name == "storm")
    return "\"" + range.name + "\": only kc, m and loss values are calibrated";
  const std::optional<ParameterChange> c = change(p, range.name, message);
  if (!c) return message;
  // Both bounds are tried on a copy, so p is left unchanged; each bound goes through the same
  // float text that setValue writes, so an accepted bound is later written the same way.
  driver::Parameters copy = p;
  for (double bound : {range.low, range.high})
    if (!applyChange(copy, *c, driver::shortestText(static_cast<float>(bound)), message)) return message;
  return std::nullopt;
}

double currentValue(const driver::Parameters& p, const std::string& name) {
  std::string message;
  const std::optional<ParameterChange> c = change(p, name, message);
  // A name that is not a calibrated change reads as 0, and no message reaches the caller.
  if (!c) return 0.0;
  // Burst and area are 1-based in the change; anything below 1 maps to index 0, so a kc with no
  // area reads the first area, while at throws for an index past the end.
  const auto b = static_cast<std::size_t>(std::max(c->burst - 1, 0));
  const auto a = static_cast<std::size_t>(std::max(c->area - 1, 0));
  switch (c->kind) {
    case ChangeKind::kc: return p.kc.at(a);
    case ChangeKind::m: return p.m.at(a);
    case ChangeKind::initialLoss: return p.initialLoss.at(b).at(a);
    case ChangeKind::lossRate: return p.lossRate.at(b).at(a);
    default: return 0.0;
  }
}

void setValue(driver::Parameters& p, const std::string& name, double value) {
  std::string message;
  // applyChange's result and message are dropped; this relies on rangeFault having accepted the
  // range.
  if (const std::optional<ParameterChange> c = change(p, name, message)) applyChange(p, *c, driver::shortestText(static_cast<float>(value)), message);
}

}  // namespace kova::ensemble
