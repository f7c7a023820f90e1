// A job run for its text files and, beside its output file, the CSV files and the report
// page the command line asks for.
#pragma once

#include <string>

#include "state/job.h"

namespace kova::report {

struct ReportRequest {
  bool csv = false;     // <stem>_hydrographs.csv, <stem>_sites.csv, <stem>_rainfall.csv
  bool report = false;  // <stem>.html
};

// Sets a fresh job state up to keep what the files need beyond what the job prints.
void prepareJob(state::Job& job);

// Writes the files asked for beside the output file of a job that ran to its end (on a
// state set up by prepareJob). Returns 0, or 1 when a file could not be written or would
// have overwritten one of the job's input files (said on standard error).
int writeJobReports(const state::Job& job, const ReportRequest& request);

}  // namespace kova::report
