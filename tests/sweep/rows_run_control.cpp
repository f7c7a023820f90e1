// Sweep rows of run control: the parameter file, the job's files, storage limits and memory.
#include <string>

#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {

// Shared by the rows whose parameter file cannot be opened or read to its end. Two rows expect it
// after the echoed line that broke the read, as in " Something else\n" followed by this text.
const std::string parameterFailure = " Error opening/reading parameter file: job.par";

}  // namespace

// Each row names one failure and the log or standard-error text it must produce. Here 99 sub-area
// lines, each with its 7.1 code, plus 1901 bare 7.1 lines give 99 + 1901 = 2000 stations. That is
// the 99 x 2002 = 198198 integers the comment counts, and the closing 0 ends the record.
std::vector<Row> runControlRows() {
  // 99 interstation areas ended by 2000 gauging stations: the interstation-area table
  // (99 x 2002 integers) leaves no room for a single burst row.
  const std::string crowded =
      repeated("1, 1.0, -99\n7.1\n", 99) + repeated("7.1\n", 1901) + "0\n";
  // Most rows set outputLeft to false, while the two storage-limit rows leave it at its default.
  // RealStorageLimit asks for 1000000000 time increments in the header's second value, the same
  // place where PluviographTooLong sets 20001. AllocationFails caps virtual memory with ulimit -v
  // before the run and expects its message on standard error, not in the log.
  return {
      {.name = "ParameterFileMissing", .parameterFile = "-", .where = Report::log, .message = parameterFailure,
       .outputLeft = false},
      {.name = "ParameterFileWithoutBegin", .parameterFile = "! comment\n#BEGIN\n", .where = Report::log,
       .message = " Error in parameter file job.par at or near line   2", .outputLeft = false},
      {.name = "ParameterFixedFormatLineUnreadable",
       .modelLines = "Single    T\nPrint     x\n",
       .where = Report::log,
       .message = parameterFailure,
       .outputLeft = false},
      {.name = "ParameterFileEndsEarly", .parameterFile = "# BEGIN\nCatchment job.cat\n", .where = Report::log,
       .message = parameterFailure, .outputLeft = false},
      {.name = "ParameterUnexpectedLineAfterLosses", .sideLines = "Something else\n", .where = Report::log,
       .message = " Something else\n" + parameterFailure, .outputLeft = false},
      {.name = "ParameterUnexpectedLineAfterMatching",
       .sideLines = "Matching : list.txt\nSnowmelt : s.txt\n",
       .where = Report::log,
       .message = " Snowmelt : s.txt\n" + parameterFailure,
       .outputLeft = false},
      {.name = "CatchmentFileNotFound",
       .parameterFile = parameterText("none.cat", "job.stm", plainModelLines),
       .where = Report::log,
       .message = " File not found: none.cat",
       .outputLeft = false},
      {.name = "StormFileNotFound",
       .parameterFile = parameterText("job.cat", "none.stm", plainModelLines),
       .where = Report::log,
       .message = " File not found: none.stm",
       .outputLeft = false},
      {.name = "OutputFileCannotBeCreated",
       .sideFiles = {{"job_job.out/folder", "a folder where the output belongs"}},
       .where = Report::log,
       .message = " Cannot create output file: job_job.out",
       .outputLeft = false},
      {.name = "RealStorageLimit",
       .storm = stormOf("DESIGN", "1.0, 1000000000, 1, 1, 0, -99\n", "0, 2\nPluvio\n10.0, 5.0, -99\n"),
       .where = Report::log,
       .message = " Limit on total real array storage exceeded"},
      {.name = "IntegerStorageLimit",
       .catchment = catchmentOf(crowded, repeated("1.0 ", 99) + "-99\n0\n"),
       .where = Report::log,
       .message = " Limit on total integer array storage exceeded"},
      {.name = "AllocationFails",
       .where = Report::stdErr,
       .message = " Unable to allocate required dynamic memory",
       .outputLeft = false,
       .shellPrefix = "ulimit -v 15000 && ",
       .needsFullAddressSpace = true},
  };
}

}  // namespace kova::test::sweep
