// The command line: one parameter file runs one job, as it always has; options and commands
// around it are parsed by CLI11 and never taken for a parameter file.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "cli/calibrate_command.h"
#include "cli/ensemble_command.h"
#include "cli/run_command.h"
#include "cli/subcommand.h"
#include "cli/summarize_command.h"

namespace kova::cli {

namespace {

constexpr const char* description =
    "kova: catchment rainfall-runoff routing for flood hydrology.\n"
    "Runs the job that the parameter file JOB.par describes.\n";

constexpr const char* footer =
    "Files: the output file is named from the catchment and storm files (Main.cat with\n"
    "Jan74.stm gives Main_Jan74.out) and goes into the storm file's folder, or the parameter\n"
    "file's folder when the storm file names none; the log goes beside the parameter file\n"
    "(JOB.par gives JOB.log). Screen: a job that ran prints its output file's name and its\n"
    "warnings; a failed job prints why on standard error. A parameter file whose name starts\n"
    "with \"-\" goes after \"--\". Exit status: 0 when the job ran to its end, 1 when it failed.\n"
    "Manual: docs/README.md in the source tree (start with docs/tutorial.md).";

}  // namespace

int main(int argc, const char* const* argv) {
  CLI::App app{description, "kova"};
  app.footer(footer);
  // CLI11 answers --version through a ParseError that app.exit prints with status 0, so the catch
  // below handles it like --help.
  app.set_version_flag("--version", versionText(), "Print the version and build, then exit");
  RunOptions run;
  // These top-level options are bound to `run`, and they are used only when no subcommand has set
  // `command`.
  addRunOptions(app, run);
  CommandAction command;
  addEnsembleCommand(app, command);
  addSummarizeCommand(app, command);
  addCalibrateCommand(app, command);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, the version or the parse error; any nonzero status from CLI11 is
    // folded into 1, so the program exits only with 0 or 1 here.
    return app.exit(e) == 0 ? 0 : 1;
  }
  // A subcommand's callback filled `command`, so the plain-run options are ignored and the
  // subcommand's status is returned.
  if (command) return command();
  return runCommand(run);
}

}  // namespace kova::cli
