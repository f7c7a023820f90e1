// Numbers as text for the CSV files and the report page: the shortest text that reads back
// to the same single-precision value, and a fixed number of decimals for display.
#pragma once

#include <optional>
#include <string>

namespace kova::report {

// The shortest decimal text that reads back to exactly x ("0.1", "1234.5", "1e-05").
std::string shortestText(float x);

// An optional statistic as shortestText of its single-precision value; empty when undefined.
std::string statisticText(const std::optional<double>& x);

// x with the given number of decimals ("12.35"); "undefined" when x is empty.
std::string fixedText(const std::optional<double>& x, int decimals);

}  // namespace kova::report
