// kova summarize: design-storm summaries of an ensemble's results at one site.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/subcommand.h"

namespace kova::cli {

// Adds the summarize subcommand; when it is given, `action` runs it.
void addSummarizeCommand(CLI::App& app, CommandAction& action);

}  // namespace kova::cli
