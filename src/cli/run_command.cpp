// The plain call: one job from its parameter file.
#include "cli/run_command.h"

#include <cstdio>

#include "cli/screen_report.h"
#include "driver/job_driver.h"

namespace kova::cli {

void addRunOptions(CLI::App& app, RunOptions& options) {
  app.add_option("JOB.par", options.parameterFile, "The job's parameter file");
  app.add_flag("-q,--quiet", options.quiet, "Print nothing on the screen when the job runs to its end");
}

int runCommand(const RunOptions& options) {
  return driver::runProgram(options.parameterFile, [&](const state::Job& job, int status) {
    const ScreenReport report = screenReport(job, status, options.quiet);
    std::fputs(report.err.c_str(), stderr);
    std::fputs(report.out.c_str(), stdout);
  });
}

}  // namespace kova::cli
