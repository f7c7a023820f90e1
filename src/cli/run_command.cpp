// The plain call: one job from its parameter file, with what the screen shows of it and the
// results files asked for beside its output file.
#include "cli/run_command.h"

#include <cstdio>

#include "cli/screen_report.h"
#include "driver/job_driver.h"
#include "report/job_reports.h"
#include "state/work_arrays.h"

namespace kova::cli {

// The parameter file is not marked required, so a subcommand can be given without one.
void addRunOptions(CLI::App& app, RunOptions& options) {
  app.add_option("JOB.par", options.parameterFile, "The job's parameter file");
  app.add_flag("-q,--quiet", options.quiet, "Print nothing on the screen when the job runs to its end");
  app.add_flag("--csv", options.csv, "Also write the hydrographs, site statistics and rainfall as CSV files");
  app.add_flag("--report", options.report, "Also write an HTML report with a plot of every site");
  app.add_option("--work-arrays", options.workArrays,
                 "Work arrays N times the standard size, for jobs past the storage limits")
      ->check(CLI::Range(1, state::maxWorkArrayScale));
}

// Runs the job through driver::runProgram, which calls the first lambda before the job and the
// second with its status after it. The screen report, any retry hint and the report files are all
// handled in the second lambda.
int runCommand(const RunOptions& options) {
  const report::ReportRequest request{options.csv, options.report};
  const bool reports = request.csv || request.report;
  int reportsStatus = 0;
  const int status = driver::runProgram(
      options.parameterFile, options.workArrays,
      [&](state::Job& job) {
        // The job is prepared for the reports before it runs, and only when CSV or HTML output was
        // asked for.
        if (reports) report::prepareJob(job);
      },
      [&](const state::Job& job, int jobStatus) {
        const ScreenReport screen = screenReport(job, jobStatus, options.quiet);
        std::fputs(screen.err.c_str(), stderr);
        // Suggests one more than the current scale, for example --work-arrays 2 after a run at 1,
        // and only when a storage-limit line ended the job.
        if (jobStatus != 0 && driver::endedOnStorageLimit(job) && options.workArrays < state::maxWorkArrayScale)
          std::fprintf(stderr, " The job needs larger work arrays: run it with --work-arrays %d or more\n",
                       options.workArrays + 1);
        std::fputs(screen.out.c_str(), stdout);
        // Reports are written only for a job that ran to its end; their status becomes the exit
        // status only when the job itself returned 0.
        if (jobStatus == 0 && reports) reportsStatus = report::writeJobReports(job, request);
      });
  return status != 0 ? status : reportsStatus;
}

}  // namespace kova::cli
