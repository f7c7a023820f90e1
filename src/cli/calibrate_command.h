// kova calibrate JOB.par --vary NAME=LOW:HIGH ...: the job's varied values fitted to the
// recorded hydrographs at its gauges.
#pragma once

#include <CLI/CLI.hpp>

namespace kova::cli {

// Adds the calibrate command; when the command line asks for it, it runs while the line is
// parsed and leaves its exit status in `status`.
void addCalibrateCommand(CLI::App& app, int& status);

}  // namespace kova::cli
