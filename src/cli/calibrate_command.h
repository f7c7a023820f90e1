// kova calibrate JOB.par --vary NAME=LOW:HIGH ...: the job's varied values fitted to the
// recorded hydrographs at its gauges.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/subcommand.h"

namespace kova::cli {

// Adds the calibrate command; when the command line asks for it, `action` runs it.
void addCalibrateCommand(CLI::App& app, CommandAction& action);

}  // namespace kova::cli
