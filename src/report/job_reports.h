// A job run for its text files and, beside its output file, the CSV files and the report
// page the command line asks for.
#pragma once

#include <string>

namespace kova::report {

struct ReportRequest {
  bool csv = false;     // <stem>_hydrographs.csv, <stem>_sites.csv, <stem>_rainfall.csv
  bool report = false;  // <stem>.html
};

// Runs the job of the parameter file as the plain call does, then writes the files asked
// for when the job ran to its end. Returns the job's exit status, or 1 when a file could
// not be written (said on standard error).
int runJobWithReports(const std::string& parameterFile, const ReportRequest& request);

}  // namespace kova::report
