// The failure sweep: one row per failure the engine reports, each a minimal job run through
// the executable in an empty folder of its own. A row names the job's files, where the
// message must appear and exactly how, the exit status and whether an output file is left.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/job_folder.h"

namespace kova::test::sweep {

// A DESIGN job of one sub-area over one reach, one burst on one pluviograph.
inline const std::string catchment = "Sweep catchment\n1\n1, 2.0, -99\n0\n3.0, -99\n0\n";
inline const std::string storm = "Sweep storm\nDESIGN\n1.0, 4, 1, 1, 0, -99\n0, 2\nPluvio\n10.0, 5.0, -99\n";
// The storm's header, burst and pluviograph, for storms built around them.
inline const std::string stormHeader = "1.0, 4, 1, 1, 0, -99\n";
inline const std::string burstAndPluvio = "0, 2\nPluvio\n10.0, 5.0, -99\n";
inline const std::string unreadableNumber =
    " Data error: possibly character data where numerical value expected,\n             or illegal number";
// What the log holds after a data error reported in the output file.
inline const std::string fatalLog = "\n Fatal error - see output file\n";

// A catchment file: name, reach-type flag 1, the control vector lines as given (ending
// with its end code), then the sub-area block as given.
inline std::string catchmentOf(const std::string& vector, const std::string& subAreas = "3.0, -99\n0\n") {
  return "Sweep catchment\n1\n" + vector + subAreas;
}
// A storm file of the sweep's DESIGN storm with another run type and header, burst times
// and rest.
inline std::string stormOf(const std::string& runType, const std::string& header, const std::string& rest) {
  return "Sweep storm\n" + runType + "\n" + header + rest;
}

inline std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Where a row's message goes: the end of the output file (the job stops there), lines
// within the output file (the job goes on), the log, or standard error (no log).
enum class Report { output, outputLines, log, stdErr };

struct Row {
  std::string name;  // letters, digits and underscores: the test's name
  std::string catchment = sweep::catchment;
  std::string storm = sweep::storm;
  std::string modelLines = plainModelLines;
  std::string sideLines;                                       // Gateops, Snowmelt, Matching lines
  std::vector<std::pair<std::string, std::string>> sideFiles;  // further input files of the job
  std::string parameterFile;  // its whole text when not made of the lines above; "-" for none
  Report where = Report::output;
  // Output: the output file's last lines, exactly. Log: the whole log after its first
  // (blank) line. Standard error: all of it.
  std::string message;
  std::string log = fatalLog;  // the whole log, for a message in the output file
  int status = 1;
  bool outputLeft = true;    // the output file exists after the job
  std::string shellPrefix;   // run before the program in its shell (a ulimit)
  bool needsFullAddressSpace = false;  // cannot run under the address checks
  std::vector<std::string> written;  // further files the job writes (diagnostic files)
};

// The row groups, one per subsystem of the engine; the sweep runs all of them.
std::vector<Row> runControlRows();
std::vector<Row> catchmentRows();
std::vector<Row> storageRows();
std::vector<Row> stormRows();
std::vector<Row> routingRows();
std::vector<Row> overrideRows();
std::vector<Row> refusalRows();
std::vector<Row> gateOpsRows();
std::vector<Row> snowmeltRows();

}  // namespace kova::test::sweep
