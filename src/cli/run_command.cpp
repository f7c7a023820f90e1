// The plain call: one job from its parameter file.
#include "cli/run_command.h"

#include "driver/job_driver.h"

namespace kova::cli {

void addRunOptions(CLI::App& app, RunOptions& options) {
  app.add_option("JOB.par", options.parameterFile, "The job's parameter file");
  app.add_flag("-q,--quiet", options.quiet, "Print nothing on the screen when the job runs to its end");
}

int runCommand(const RunOptions& options) {
  const char* const argv[] = {"kova", options.parameterFile.c_str()};
  return driver::MAIN(2, argv);
}

}  // namespace kova::cli
