// Warnings for inputs that change the answer without stopping the job: what the parameter
// file gives falls short of what the catchment and storm need, or an option is out of range.
// Each goes to the log and the output file as a line starting " Warning: ".
#pragma once

#include <string>
#include <vector>

#include "state/job.h"

namespace kova::driver {

// Numbers as a reader lists them: "2", "2 and 3", "2, 3 and 5", runs of three or more as
// "2-5" ("2-5 and 7").
std::string numberList(const std::vector<int>& numbers);

// A print option other than 1, 2 or 3, a loss model option other than 1 or 2.
void warnOptionsOutOfRange(state::Job& job);
// Fewer bursts with losses in the parameter file than the storm has (after the storm
// header is read): the bursts without them take zero losses.
void warnBurstsWithoutLosses(state::Job& job);
// Fewer interstation areas with parameters than the catchment has (after the analysis):
// the areas without them take zero losses, and kc 0 when each area has its own kc and m.
void warnAreasWithoutParameters(state::Job& job);

}  // namespace kova::driver
