// What a parameter file says, as a value: read from a file, or built and changed in code,
// apart from the state of the run it starts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "state/blocks.h"
#include "state/limits.h"

namespace kova::driver {

struct Parameters {
  // The parameter file: the log goes beside it under its name, and an output file whose
  // storm file names no folder goes into its folder. A job built in code names one too.
  std::string parameterFile;
  std::string catchmentFile;
  std::string stormFile;
  // The catchment and storm files' text, read in place of the files when given; the file
  // names still name the output file and stand in its file lines.
  std::optional<std::string> catchmentText;
  std::optional<std::string> stormText;
  bool singleParamSet = true;  // one kc, m pair for every interstation area
  int printOption = 3;         // 1 flows, 2 flows and rainfall, 3 flows and all input data
  int lossModelOption = 1;     // 1 initial/continuing loss, 2 initial loss/runoff coefficient
  int nIsaParams = 0;          // interstation areas with loss parameters
  std::array<float, state::NISAMAX> kc{};
  std::array<float, state::NISAMAX> m{};
  int nBurstParams = 0;        // bursts with loss parameters
  // Loss table: [burst - 1][area - 1], mm and mm/h (or the runoff coefficient).
  std::array<std::array<float, state::NISAMAX>, state::maxLossBursts> initialLoss{};
  std::array<std::array<float, state::NISAMAX>, state::maxLossBursts> lossRate{};
  // The side files; none when not given.
  std::optional<std::string> gateOpsFile;
  std::optional<std::string> snowmeltFile;
  std::optional<std::string> overrideFile;
  // The output file and the gated dams' diagnostic files are written; a caller that wants
  // only the results as values may leave them out (the log is written all the same).
  bool writeFiles = true;
  // The folder the gated dams' diagnostic files go into; empty: the working folder, as for
  // a job read from a parameter file. Jobs that run side by side in one process give each
  // its own folder.
  std::string diagnosticFolder;
  // The log is written beside the parameter file; a caller running many jobs at once may
  // keep it in memory only (Results::log), so that no two jobs share one log file.
  bool writeLog = true;
  // Starting water levels (m) of existing special storages, by name, in place of the
  // initial drawdown of their records in the catchment file.
  std::vector<state::StartingLevel> startingLevels;
  // The work arrays: this many times the standard ones, for jobs too large for those
  // (1 to state::maxWorkArrayScale). The storage limits grow with them.
  int workArrayScale = 1;

  Parameters() { m.fill(defaultExponent); }
  static constexpr float defaultExponent = 0.8F;
};

}  // namespace kova::driver
