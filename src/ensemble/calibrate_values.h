// The values a calibration varies: named parameter changes of the routing and loss values.
#pragma once

#include <optional>
#include <string>

#include "driver/parameters.h"
#include "ensemble/calibrate_settings.h"

namespace kova::ensemble {

// Why the range cannot be calibrated in the job (a name that matches nothing, one that is
// not a routing or loss value, a bound the value may not take); nullopt when it can.
std::optional<std::string> rangeFault(const driver::Parameters& p, const CalibrationRange& range);
// The named value as the job's parameters have it (of the first area, for kc or m of a job
// with a pair per area).
double currentValue(const driver::Parameters& p, const std::string& name);
// Sets the named value, one within a range that rangeFault accepts.
void setValue(driver::Parameters& p, const std::string& name, double value);

}  // namespace kova::ensemble
