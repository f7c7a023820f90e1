// The series of one gate operation laid on its simulation step: the inflow, the flow
// series summed by where they go, and the recorded gate operations.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "state/gateops_inputs.h"

namespace kova::gateops {

// Minutes per step, each a whole number, and the steps of the simulation.
struct StepCounts {
  long long model = 0;     // Δm, the model time increment
  long long sim = 0;       // Δs, the simulation step
  long long flow = 0;      // Δf, the step of the flow series
  long long recorded = 0;  // Δr, the step of the recorded gate operations
  long long perModel = 0;  // simulation steps per model step
  std::size_t nsim = 0;    // simulation steps of the run
};

// A time in minutes rounded to the nearest whole minute, held to a range no step of a
// run can reach, so that a wild value cannot overflow what is computed from it.
long long wholeMinutes(double minutes);

// The flow series summed by destination over the first `places` simulation steps:
// series into the storage, series into it that go on downstream, series out of it.
struct FlowSums {
  std::vector<float> inflows, outflows, downstream;
};
FlowSums sumFlowSeries(const state::Gateopsgenericinputs& in, std::string_view storage, float gateTimeStep,
                       const StepCounts& steps);

// The inflow hydrograph on the simulation step, and the time (minutes) of each step.
void simulationInflow(std::span<const float> inflow, float gateTimeStep, const StepCounts& steps,
                      std::vector<float>& qSimIn, std::vector<float>& simTime);

// The recorded gate operations of one storage on the simulation step; `covered` is the
// number of steps the recorded series reaches (0: none recorded for the storage).
struct RecordedOperations {
  std::vector<float> outflow, opening;
  std::size_t covered = 0;
};
RecordedOperations recordedOperations(const state::Gateopsgenericinputs& in, std::string_view storage,
                                      const StepCounts& steps, std::size_t nTimes);

}  // namespace kova::gateops
