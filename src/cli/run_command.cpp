// The plain call: one job from its parameter file.
#include "cli/run_command.h"

#include "driver/job_driver.h"
#include "report/job_reports.h"

namespace kova::cli {

void addRunOptions(CLI::App& app, RunOptions& options) {
  app.add_option("JOB.par", options.parameterFile, "The job's parameter file");
  app.add_flag("-q,--quiet", options.quiet, "Print nothing on the screen when the job runs to its end");
  app.add_flag("--csv", options.csv, "Also write the hydrographs, site statistics and rainfall as CSV files");
  app.add_flag("--report", options.report, "Also write an HTML report with a plot of every site");
}

int runCommand(const RunOptions& options) {
  if (options.csv || options.report) return report::runJobWithReports(options.parameterFile, {options.csv, options.report});
  const char* const argv[] = {"kova", options.parameterFile.c_str()};
  return driver::MAIN(2, argv);
}

}  // namespace kova::cli
