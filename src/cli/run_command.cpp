// The plain call: one job from its parameter file.
#include "cli/run_command.h"

#include <cstdio>

#include "cli/screen_report.h"
#include "driver/job_driver.h"
#include "state/work_arrays.h"

namespace kova::cli {

void addRunOptions(CLI::App& app, RunOptions& options) {
  app.add_option("JOB.par", options.parameterFile, "The job's parameter file");
  app.add_flag("-q,--quiet", options.quiet, "Print nothing on the screen when the job runs to its end");
  app.add_option("--work-arrays", options.workArrays,
                 "Work arrays N times the standard size, for jobs past the storage limits")
      ->check(CLI::Range(1, state::maxWorkArrayScale));
}

int runCommand(const RunOptions& options) {
  return driver::runProgram(options.parameterFile, options.workArrays, [&](const state::Job& job, int status) {
    const ScreenReport report = screenReport(job, status, options.quiet);
    std::fputs(report.err.c_str(), stderr);
    if (status != 0 && driver::endedOnStorageLimit(job) && options.workArrays < state::maxWorkArrayScale)
      std::fprintf(stderr, " The job needs larger work arrays: run it with --work-arrays %d or more\n",
                   options.workArrays + 1);
    std::fputs(report.out.c_str(), stdout);
  });
}

}  // namespace kova::cli
