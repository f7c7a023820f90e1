// The series of a gated storage's operation, one value per simulation step: what its
// diagnostic file holds, kept for callers that want them as values.
#pragma once

#include <string>
#include <vector>

namespace kova::state {

struct GatedSeries {
  std::string name;          // the gated storage's name, trimmed
  float stepMinutes = 0.0F;  // the simulation step; value i (from 0) is at i steps from the start
  std::vector<float> level;        // m, at the start of the step
  std::vector<float> gateOpening;  // at the end of the step
  std::vector<float> outflow;      // m³/s through the outlet works
  std::vector<float> transfer;     // m³/s drawn in the step
};

}  // namespace kova::state
