// A job's parameters written back as a parameter file: the positional layout the reader
// takes (a 10-character label, the value from column 11), read back to the same values.
#pragma once

#include <string>
#include <vector>

#include "driver/parameters.h"

namespace kova::driver {

// The fewest decimal digits that read back to the same single-precision value.
std::string shortestText(float value);

// The text of a parameter file for p, with `comments` as its first lines (each gets the
// "!" that marks a comment). Every real is written in the fewest digits that read back to
// the same single-precision value.
std::string parameterFileText(const Parameters& p, const std::vector<std::string>& comments = {});

}  // namespace kova::driver
