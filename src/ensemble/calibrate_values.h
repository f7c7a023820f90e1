// The values a calibration varies, found in a job's parameters by their names.
#pragma once

#include <optional>
#include <string>

#include "driver/parameters.h"

namespace kova::ensemble {

// Why the name matches nothing in the job's parameters; nullopt when it does.
std::optional<std::string> unknownValue(const driver::Parameters& p, const std::string& name);
// The named value as the job's parameters have it (a name that unknownValue accepts).
double currentValue(const driver::Parameters& p, const std::string& name);
// Sets the named value.
void setValue(driver::Parameters& p, const std::string& name, double value);

}  // namespace kova::ensemble
