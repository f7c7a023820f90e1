// The job with its CSV files and report page.
#include "report/job_reports.h"

#include <cstdio>
#include <vector>

#include "driver/results.h"
#include "io/file_access.h"
#include "report/csv_files.h"
#include "report/html_report.h"
#include "report/text_encoding.h"

namespace kova::report {

namespace {

// Reports one file that could not be opened or written, on standard error. Callers carry on with
// the remaining files and set their result to 1.
void cannotWrite(const std::filesystem::path& path) {
  std::fprintf(stderr, " Error opening file for writing: %s\n", path.string().c_str());
}

}  // namespace

// Must be called on the state before the job runs, so that the kept depths are there when
// collectResults gathers the results afterwards.
void prepareJob(state::Job& job) { job.keepExcessDepths = true; }

int writeJobReports(const state::Job& job, const ReportRequest& request) {
  const driver::Results results = driver::collectResults(job, 0);
  const std::filesystem::path output = job.genpar.outputFile;
  // Every path this request would write is gathered first, so the overwrite check below runs
  // before any file is created.
  std::vector<std::filesystem::path> targets;
  if (request.csv) targets = csvPaths(output);
  if (request.report) targets.push_back(reportPath(output));
  // A results file never takes the place of one of the job's own files.
  for (const std::filesystem::path& target : targets) {
    // Stops at the first clash and returns 1 before anything has been written.
    if (const auto input = io::sameFileAmong(target.string(), job.genwin.protectedFiles)) {
      std::fprintf(stderr, " Results file would overwrite input file: %s\n", input->c_str());
      return 1;
    }
  }
  int result = 0;
  if (request.csv) {
    // Each path that writeCsvFiles returns is reported and makes the result 1. An empty list
    // leaves the result at 0.
    for (const auto& path : writeCsvFiles(results, output)) {
      cannotWrite(path);
      result = 1;
    }
  }
  // The report is still attempted after a CSV failure, and it is built from the same collected
  // results.
  if (request.report && !writeUtf8File(reportPath(output), htmlReport(results))) {
    cannotWrite(reportPath(output));
    result = 1;
  }
  return result;
}

}  // namespace kova::report
