// The job with its CSV files and report page.
#include "report/job_reports.h"

#include <cstdio>
#include <memory>
#include <new>

#include "driver/job_driver.h"
#include "driver/results.h"
#include "report/csv_files.h"
#include "report/html_report.h"
#include "report/text_encoding.h"

namespace kova::report {

namespace {

void cannotWrite(const std::filesystem::path& path) {
  std::fprintf(stderr, " Error opening file for writing: %s\n", path.string().c_str());
}

}  // namespace

int runJobWithReports(const std::string& parameterFile, const ReportRequest& request) {
  std::unique_ptr<state::Job> job;
  try {
    job = std::make_unique<state::Job>();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, " Not enough memory for the job\n");
    return 1;
  }
  job->keepExcessDepths = true;
  const int status = driver::runJob(*job, parameterFile);
  if (status != 0) return status;
  const driver::Results results = driver::collectResults(*job, status);
  const std::filesystem::path output = job->genpar.outputFile;
  int result = 0;
  if (request.csv) {
    for (const auto& path : writeCsvFiles(results, output)) {
      cannotWrite(path);
      result = 1;
    }
  }
  if (request.report && !writeUtf8File(reportPath(output), htmlReport(results))) {
    cannotWrite(reportPath(output));
    result = 1;
  }
  return result;
}

}  // namespace kova::report
