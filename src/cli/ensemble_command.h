// kova ensemble: one job run once per set of parameter changes (from a sets file or drawn
// from distributions), on threads, into one results file; shards of it, and their merge.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/subcommand.h"

namespace kova::cli {

// Adds the ensemble subcommand; when it is given, `action` runs it.
void addEnsembleCommand(CLI::App& app, CommandAction& action);

}  // namespace kova::cli
