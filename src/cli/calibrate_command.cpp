// The calibrate command: its options read and checked, then the calibration run.
#include "cli/calibrate_command.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ensemble/calibrate.h"

namespace kova::cli {

namespace {

// Filled by CLI11 while the command line is parsed and read only afterwards by runCalibration; the
// defaults set here are the ones the help prints, because the options below use
// capture_default_str.
struct CalibrateOptions {
  std::string parameterFile;
  std::vector<std::string> vary;
  std::string objective = "nse";
  std::string method = "subplex";
  // The search counts the run at the job's own starting values as one of these;
  // addCalibrateCommand keeps the value between 2 and 1000000.
  int maxEvaluations = 500;
  double tolerance = 1e-6;
  std::string pathFile;
  std::string fittedFile;
  bool quiet = false;
};

constexpr const char* description = "Fit kc, m or losses to the recorded hydrographs at the job's gauges";

constexpr const char* footer =
    "Runs the job once per evaluation of an NLopt search; writes every evaluation to the path file,\n"
    "the fitted values to a parameter file, and the fitted job's output file and log.\n"
    "Names: kc, m (every interstation area), kc.<area>, m.<area> (a job with a kc, m pair per\n"
    "area), il.<burst>.<area> (initial loss, mm), loss.<burst>.<area> (continuing-loss rate or\n"
    "runoff coefficient; in FIT and TEST runs the engine works it out itself). kc is searched on\n"
    "its logarithm. The search starts from the job's own values, taken into the ranges.\n"
    "Objective: the mean over the gauges with a recorded hydrograph, each weighing alike, of NSE or\n"
    "KGE (maximised) or of the size of the peak or volume error in percent (minimised).\n"
    "Manual: docs/calibration.md.";

// Turns the parsed options into CalibrationSettings and hands them to ensemble::calibrate, whose
// status becomes the exit status. A --vary that does not parse stops the command with status 1
// before any run of the job, and the ranges after it are not read.
int runCalibration(const CalibrateOptions& o) {
  ensemble::CalibrationSettings settings;
  for (const std::string& item : o.vary) {
    std::string message;
    const auto range = ensemble::parseRange(item, message);
    if (!range) {
      std::cerr << ' ' << message << '\n';
      return 1;
    }
    settings.ranges.push_back(*range);
  }
  // The optionals are dereferenced without a check, so this relies on the IsMember checks in
  // addCalibrateCommand letting through only the names listed there.
  settings.objective = *ensemble::parseObjective(o.objective);
  settings.method = *ensemble::parseMethod(o.method);
  settings.maxEvaluations = o.maxEvaluations;
  settings.tolerance = o.tolerance;
  // An empty name means the option was not given, so both files are named from the parameter file
  // instead.
  settings.pathFile = o.pathFile.empty() ? ensemble::defaultPathFile(o.parameterFile) : o.pathFile;
  settings.fittedFile = o.fittedFile.empty() ? ensemble::defaultFittedFile(o.parameterFile) : o.fittedFile;
  // With --quiet the progress goes into this stream and is dropped, while faults still reach
  // standard error.
  std::ostringstream quiet;
  return ensemble::calibrate(o.parameterFile, settings, o.quiet ? quiet : std::cout, std::cerr);
}

}  // namespace

void addCalibrateCommand(CLI::App& app, CommandAction& action) {
  // The options are shared so that they outlive this function: CLI11 writes into their fields
  // during parsing, and the action built by the callback keeps them alive until it runs.
  auto options = std::make_shared<CalibrateOptions>();
  CLI::App* command = app.add_subcommand("calibrate", description);
  command->footer(footer);
  command->add_option("JOB.par", options->parameterFile, "The job's parameter file")->required();
  // With allow_extra_args(false) each --vary takes exactly one NAME=LOW:HIGH, so more values are
  // given by repeating the option.
  command->add_option("--vary", options->vary, "A value to fit and its range, NAME=LOW:HIGH (repeat for more)")
      ->required()
      ->allow_extra_args(false);
  command->add_option("--objective", options->objective, "What is fitted: nse, kge, peak or volume")
      ->check(CLI::IsMember({"nse", "kge", "peak", "volume"}))
      ->capture_default_str();
  command->add_option("--method", options->method, "The search: neldermead, subplex, bobyqa or global")
      ->check(CLI::IsMember({"neldermead", "subplex", "bobyqa", "global"}))
      ->capture_default_str();
  command->add_option("--max-evaluations", options->maxEvaluations, "Runs of the job at most, the start included")
      ->check(CLI::Range(2, 1000000))
      ->capture_default_str();
  command->add_option("--tolerance", options->tolerance,
                      "Stop when a step moves every value by less than this part of its range")
      ->check(CLI::Range(0.0, 0.5))
      ->capture_default_str();
  command->add_option("--path", options->pathFile, "The evaluation path (CSV); default JOB_calibration.csv");
  command->add_option("--fitted", options->fittedFile, "The fitted parameter file; default JOB_fitted.par");
  command->add_flag("-q,--quiet", options->quiet, "Print only faults");
  // CLI11 calls this only when the calibrate command is on the command line, once parsing is done.
  // It stores the run rather than starting it, so main runs it after a successful parse; `action`
  // is captured by reference and must outlive the parse.
  command->callback([options, &action] { action = [options] { return runCalibration(*options); }; });
}

}  // namespace kova::cli
