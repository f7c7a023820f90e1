// Automatic calibration: the varied values of a job searched for the best fit of its
// calculated hydrographs to the recorded ones at its gauges.
#pragma once

#include <iosfwd>
#include <string>

#include "ensemble/calibrate_settings.h"

namespace kova::ensemble {

// Calibrates the job of the parameter file: refuses a name that matches nothing in the job
// or files that would overwrite its inputs before any run; then writes the evaluation path
// as it goes, the fitted parameter file, and the output file and log of a run of the fitted
// file; reports the best values with their statistics per gauge on `out`, faults on `err`.
// Returns 0 when the fitted job ran to its end, 1 otherwise.
int calibrate(const std::string& parameterFile, const CalibrationSettings& settings, std::ostream& out,
              std::ostream& err);

}  // namespace kova::ensemble
