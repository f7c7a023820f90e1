// The two-character sub-area labels of the snowmelt echo.
#pragma once

#include <string>

#include "state/job.h"

namespace kova::snowmelt {

// " A" to " Z" for sub-areas 1 to 26, then two letters ("AA" for 27, "AZ" for 52, "BA" for
// 53) up to "ZZ" for 702; past that the letters run out and the label is "**".
std::string subAreaLabel(const state::Job& job, int j);

}  // namespace kova::snowmelt
