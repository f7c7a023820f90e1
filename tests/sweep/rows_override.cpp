// Sweep rows of the hydrograph-override files.
#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

std::vector<Row> overrideRows() {
  // Both rows name list.txt through a Matching side line, and their messages go to the log. The
  // recorded file's failure still lets the job finish with status 0, leaving its output file.
  return {
      {.name = "OverrideListUnreadable",
       .sideLines = "Matching : list.txt\n",
       .sideFiles = {{"list.txt", "one\n"}},
       .where = Report::log,
       .message = " Error reading hydrograph override files"},
      {.name = "OverrideRecordedFileShort",
       .sideLines = "Matching : list.txt\n",
       .sideFiles = {{"list.txt", "1\n0.0\n2\nrec.txt\n"}, {"rec.txt", "Recorded\n1\n5.0\n"}},
       .where = Report::log,
       .message = " Error reading recorded override hydrograph flow file: rec.txt",
       .status = 0},
  };
}

}  // namespace kova::test::sweep
