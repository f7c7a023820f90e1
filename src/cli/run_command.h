// The plain call: one job from its parameter file, with the options that go with it.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace kova::cli {

struct RunOptions {
  std::string parameterFile;
  bool quiet = false;
  int workArrays = 1;  // times the standard work arrays
  bool csv = false;     // the CSV files beside the output file
  bool report = false;  // the HTML report beside the output file
};

// Adds the parameter file and the options of a plain run to the command line.
void addRunOptions(CLI::App& app, RunOptions& options);

// Runs the job; returns the exit status.
int runCommand(const RunOptions& options);

}  // namespace kova::cli
