// What the screen shows of a job run from the command line: the job reports in its log and
// output file; the screen repeats what the user must see at once.
#pragma once

#include <string>

#include "state/job.h"

namespace kova::cli {

struct ScreenReport {
  std::string out;  // standard output
  std::string err;  // standard error
};

// For a job that ran to its end: a line naming the output file on standard output and the
// job's warnings on standard error, nothing when quiet. For a failed job, on standard error
// whatever the screen has not shown yet: the log's lines (unless they went there already,
// the log never created) and the lines of a data error that end the output file.
ScreenReport screenReport(const state::Job& job, int status, bool quiet);

}  // namespace kova::cli
