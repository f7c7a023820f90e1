// Series laid on the simulation step of a gate operation: values between two given
// ones are filled in along the straight line between them.
#include "gateops/gateops_series.h"

#include <algorithm>
#include <cmath>

#include "io/format.h"

namespace kova::gateops {

namespace {

constexpr float minutesPerHour = 60.0F;
constexpr std::string_view downstreamName = "Downstream";
constexpr long long minuteRange = 1'000'000'000'000LL;  // far beyond any run, far below overflow

bool sameName(std::string_view a, std::string_view b) { return io::trimRight(a) == io::trimRight(b); }

// A count computed in reals, as a whole number of places no larger than `cap`.
std::size_t placesUpTo(double value, std::size_t cap) {
  if (!(value > 0.0)) return 0;
  return value >= static_cast<double>(cap) ? cap : static_cast<std::size_t>(value);
}

// Lays `series` on the simulation step into `out`: `per` values for each interval, the
// interval's first value and the points on to the next, spaced `ratio` apart; the last
// value of the series itself is not laid. Returns the number of places written.
std::size_t layOnSteps(std::span<const float> series, long long per, float ratio, std::span<float> out) {
  std::size_t k = 0;
  if (per <= 0) return 0;
  for (std::size_t t = 0; t + 1 < series.size(); ++t) {
    for (long long j = 0; j < per; ++j) {
      if (k >= out.size()) return k;
      out[k++] = series[t] + static_cast<float>(j) * (series[t + 1] - series[t]) / ratio;
    }
  }
  return k;
}

}  // namespace

long long wholeMinutes(double minutes) {
  if (std::isnan(minutes)) return 0;
  return std::llround(std::clamp(minutes, -static_cast<double>(minuteRange), static_cast<double>(minuteRange)));
}

FlowSums sumFlowSeries(const state::Gateopsgenericinputs& in, std::string_view storage, float gateTimeStep,
                       const StepCounts& steps) {
  // Places beyond the simulation are never used: the arrays stop at its last step.
  const float length = in.flowTimeStep / (gateTimeStep / minutesPerHour) * static_cast<float>(in.nFlowTimes);
  const std::size_t places = placesUpTo(std::trunc(length), steps.nsim);
  FlowSums sums;
  sums.inflows.assign(places, 0.0F);
  sums.outflows.assign(places, 0.0F);
  sums.downstream.assign(places, 0.0F);
  const float ratio = static_cast<float>(steps.flow) / static_cast<float>(steps.sim);
  std::vector<float> laid(places);
  for (std::size_t f = 0; f < in.FlowSeries.size(); ++f) {
    const bool into = sameName(in.FlowInputs[f], storage);
    const bool onDown = into && sameName(in.FlowOutputs[f], downstreamName);
    const bool outOf = sameName(in.FlowOutputs[f], storage);
    if (!into && !outOf) continue;
    std::fill(laid.begin(), laid.end(), 0.0F);
    layOnSteps(in.FlowSeries[f], static_cast<long long>(std::trunc(ratio)), ratio, laid);
    for (std::size_t k = 0; k < places; ++k) {
      if (into) sums.inflows[k] += laid[k];
      if (onDown) sums.downstream[k] += laid[k];
      if (outOf) sums.outflows[k] += laid[k];
    }
  }
  return sums;
}

void simulationInflow(std::span<const float> inflow, float gateTimeStep, const StepCounts& steps,
                      std::vector<float>& qSimIn, std::vector<float>& simTime) {
  qSimIn.assign(steps.nsim, 0.0F);
  simTime.assign(steps.nsim, 0.0F);
  const float ratio = static_cast<float>(steps.perModel);
  const std::size_t laid = layOnSteps(inflow, steps.perModel, ratio, qSimIn);
  const auto per = static_cast<std::size_t>(steps.perModel);
  for (std::size_t k = 0; k < laid; ++k) {
    const auto interval = static_cast<long long>(k / per);
    simTime[k] = static_cast<float>(interval * steps.model) + static_cast<float>(k % per) * gateTimeStep;
  }
  // The last step carries the last inflow ordinate, one whole step after the one before.
  qSimIn.back() = inflow.back();
  simTime.back() = static_cast<float>(steps.nsim) * gateTimeStep;
}

RecordedOperations recordedOperations(const state::Gateopsgenericinputs& in, std::string_view storage,
                                      const StepCounts& steps, std::size_t nTimes) {
  RecordedOperations recorded;
  if (in.hasRecordedGates != 1) return recorded;
  std::size_t found = in.RecordedGateInputs.size();
  for (std::size_t r = 0; r < in.RecordedGateInputs.size(); ++r)
    if (sameName(in.RecordedGateInputs[r], storage)) found = r;
  if (found == in.RecordedGateInputs.size()) return recorded;

  const float ratio = static_cast<float>(steps.recorded) / static_cast<float>(steps.sim);
  const float length = std::trunc(ratio * static_cast<float>(nTimes - 1) + 1.0F);
  const std::size_t places = placesUpTo(length, steps.nsim);
  recorded.outflow.assign(places, 0.0F);
  recorded.opening.assign(places, 0.0F);
  const auto per = static_cast<long long>(std::trunc(ratio));
  recorded.covered = layOnSteps(in.RecordedGateSeries[found], per, ratio, recorded.outflow);
  layOnSteps(in.RecordedGateOpening[found], per, ratio, recorded.opening);
  return recorded;
}

}  // namespace kova::gateops
