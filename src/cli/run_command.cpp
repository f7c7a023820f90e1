// The plain call: one job from its parameter file.
#include "cli/run_command.h"

#include <cstdio>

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
  const driver::FileJobOutcome outcome = driver::runFileJob(options.parameterFile, options.workArrays);
  if (outcome.storageLimit && options.workArrays < state::maxWorkArrayScale)
    std::fprintf(stderr, " The job needs larger work arrays: run it with --work-arrays %d or more\n",
                 options.workArrays + 1);
  return outcome.status;
}

}  // namespace kova::cli
