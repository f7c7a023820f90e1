// Sweep rows of the snowmelt data file: the file's failures end the job before the sub-areas
// are read, with their line in the log.
#include <string>

#include "snowmelt/snowmelt_files.h"
#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {

Row snowFileError(const std::string& name, const std::string& file, const std::string& message) {
  Row row{.name = name, .sideLines = "Snowmelt : snow.txt\n", .where = Report::log, .message = message};
  if (!file.empty()) row.sideFiles = {{"snow.txt", file}};
  return row;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

}  // namespace

std::vector<Row> snowmeltRows() {
  const std::string in = " in snowmelt data file snow.txt";
  return {
      snowFileError("SnowmeltFileMissing", "", " Error opening specified snowmelt data file snow.txt"),
      snowFileError("SnowmeltRunTypeSectionMissing", replaced(fitSnowmeltFile, ">>> TYPE", ">>> KIND"),
                    " Cannot find run type information" + in),
      snowFileError("SnowmeltForestationFlagOutOfRange",
                    replaced(fitSnowmeltFile, ">>> DEGREE FORESTATION\n1 2", ">>> DEGREE FORESTATION\n3 2"),
                    " Error reading forestation flags" + in),
      snowFileError("SnowmeltDesignFileWithoutSeries", designSnowmeltFile,
                    " No temperature series or initial water contents for a DESIGN run type" + in),
  };
}

}  // namespace kova::test::sweep
