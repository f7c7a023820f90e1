// Reading the control vector back: code numbers, print flags and the data of a step.
#pragma once

#include <cmath>

#include "state/job.h"

namespace kova::engine {

// The code numbers of the control vector (a code value's units digit).
enum class Code : int {
  end = 0,            // closes the vector at the catchment's outlet
  subAreaReach = 1,   // a sub-area's inflow, then its reach
  subAreaReach2 = 2,  // the same as 1
  storeBranch = 3,    // puts the running hydrograph aside
  addBranch = 4,      // adds the hydrograph put aside (a confluence)
  reach = 5,          // a reach with no sub-area
  storage = 6,        // a special storage (6.1: one to be designed)
  print = 7,          // a print point (7.1 gauging station, 7.2 ungauged location)
  translation = 8,    // shifts the running hydrograph in time
  channelIO = 9,      // a channel inflow or outflow
};

// A code value from this one on prints its hydrographs (the tens digit: 15 is a printed 5).
inline constexpr float printCode = 10.0F;

// The part of a code value below its tens: 16.1 and 6.1 give 6.1.
inline float codeRemainder(float v) { return v - 10.0F * std::trunc(v / 10.0F); }

// The code number of a code value: 11 and 1 give 1, 15 gives 5, 6.1 gives 6, 7.2 gives 7.
inline int codeNumber(float v) { return static_cast<int>(std::trunc(codeRemainder(v) + 0.05F)); }
inline Code codeOf(float v) { return static_cast<Code>(codeNumber(v)); }

// True when the step's hydrographs are printed.
inline bool printed(float v) { return v >= printCode; }

// Tenths of a code 7: 70 plain print point, 71 gauging station, 72 ungauged location.
inline int stationTenths(float v) { return static_cast<int>(std::trunc(10.0F * codeRemainder(v) + 0.5F)); }

// The print kind of a code 7 (2 plain print point, 1 gauging station, 0 ungauged location).
inline int printKindOf(float v) { return static_cast<int>(std::trunc(72.5F - 10.0F * codeRemainder(v))); }

// Value k (from 0) of a step's data in cvData.
inline float stepValue(const state::Job& job, int step, int k) {
  return job.catchment.cvData(static_cast<std::size_t>(job.catchment.stepData(step) + k));
}

// A real that holds a whole number, rounded half away from zero.
inline int nearest(float v) { return static_cast<int>(std::lround(v)); }

// A channel I/O step's data: its kind and where each field sits (from 0).
namespace channel_io {
enum Kind : int { given = 0, function = 1, sameAsEarlier = 2, table = 3 };
inline constexpr int kind = 0;
inline constexpr int reaches = 1;    // 0 concentrated, else the reaches it is spread over
inline constexpr int direction = 2;  // 1 inflow, 0 outflow, -1 outflow that the running hydrograph follows
inline constexpr int link = 3;       // identifier a later same-as-earlier I/O refers to (0: none)
inline constexpr int fifth = 4;      // hydrograph number (given) or the name index of its description
// A function of the running discharge Q: a + b (Q - c)^d, recorded in the order a, c, b, d.
inline constexpr int functionA = 5;
inline constexpr int functionC = 6;
inline constexpr int functionB = 7;
inline constexpr int functionD = 8;
// A table of Q: the number of pairs.
inline constexpr int tablePairs = 5;
// Same as an earlier I/O: the hydrograph number the earlier one lends, the flag that says it
// was lent, and the step of the earlier I/O.
inline constexpr int lentHydrograph = 5;
inline constexpr int lentFlag = 6;
inline constexpr int earlierStep = 7;
}  // namespace channel_io

// The fields every channel I/O step starts with.
struct ChannelIO {
  int kind = 0;
  int reaches = 0;
  float direction = 0;
  int link = 0;
  float fifth = 0;
};

inline ChannelIO channelIO(const state::Job& job, int step) {
  ChannelIO io;
  io.kind = nearest(stepValue(job, step, channel_io::kind));
  io.reaches = nearest(stepValue(job, step, channel_io::reaches));
  io.direction = stepValue(job, step, channel_io::direction);
  io.link = nearest(stepValue(job, step, channel_io::link));
  io.fifth = stepValue(job, step, channel_io::fifth);
  return io;
}

inline int lentHydrograph(const state::Job& job, int step) {
  return nearest(stepValue(job, step, channel_io::lentHydrograph));
}
inline bool hydrographLent(const state::Job& job, int step) {
  return stepValue(job, step, channel_io::lentFlag) > 0.5F;
}
inline int earlierStep(const state::Job& job, int step) { return nearest(stepValue(job, step, channel_io::earlierStep)); }

}  // namespace kova::engine
