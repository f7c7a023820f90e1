// The program entry and the job driver: the stages of a job in their order.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "driver/parameters.h"
#include "state/job.h"

namespace kova::driver {

inline constexpr const char* versionTag = "v6.52 Kelv";
inline constexpr const char* versionDate = "4th April 2024";

// The number of hydrograph sites the control-vector codes ask the store to keep.
int countSites(std::span<const float> codes);

// Runs one job; it reports through the output file, the log and errorFlag.
void kova(state::Job& job);

// Runs the job of a parameter file on a fresh job state, as the program does; returns
// the exit status.
int runJob(state::Job& job, std::string_view paramPath);
// Runs a job described in code (its files, or their text, and its parameters), exactly as
// the same job read from a parameter file runs; returns the exit status.
int runJob(state::Job& job, const Parameters& parameters);

// The program's run of a parameter file: the job on a job state of its own, with
// `workArrayScale` times the standard work arrays (1 to state::maxWorkArrayScale);
// `prepare` (when given) sets the fresh state up before the job, and `afterwards` then sees
// the state the job left and its exit status, unless there was not even memory for the job
// state. Returns the exit status.
int runProgram(std::string_view paramPath, int workArrayScale, const std::function<void(state::Job&)>& prepare,
               const std::function<void(const state::Job&, int)>& afterwards);

// Whether a storage limit, the driver's or a reader's, ended the job (the caller may then
// say how to ask for larger work arrays).
bool endedOnStorageLimit(const state::Job& job);

// The entry: reads the parameter file named by argument 1 and runs its job.
// Returns the exit status: 0 when the job ran to its end, 1 when it failed.
int MAIN(int argc, const char* const* argv);

}  // namespace kova::driver
