// What the gate-operation files hold: the rules and rating tables of each gated storage,
// the flow series that the rules use and the recorded gate operations.
#pragma once

#include <string>
#include <vector>

namespace kova::state {

// Sizes of the rating tables of one gated storage, and the number of gated storages.
inline constexpr int maxGatedStorages = 10;
inline constexpr int maxStorageDischargeRows = 500;
inline constexpr int maxGateOpenings = 50;
inline constexpr int maxLevelOpeningPairs = 500;
inline constexpr int maxStorageElevationPairs = 500;

// A limit or a drawdown bound that the data file leaves out.
inline constexpr float notGiven = -99.0F;

// One gated storage: the values of its data file.
struct GatedStorage {
  std::string GateOpsSSNames;  // the special storage the rules apply to (trailing blanks removed)
  float gateTimeStep = 0.0F;   // simulation step, minutes
  float SFSL = 0.0F;           // storage at full supply, m³
  float prerelease = 0.0F;     // volume released before the run, m³
  float transfers = 0.0F;      // transfer rate once operations are triggered, m³/s
  float transfer_limits = notGiven;  // limit on outflow plus transfer, m³/s (negative: none)
  float reduced_transfers = 0.0F;    // transfer rate once that limit has been met, m³/s
  float drawdown_limit = notGiven;   // lower bound of the starting storage, m³
  int nStoDis = 0;
  int nGateOpen = 0;  // 1: an ungated outlet (one discharge column)
  int nLevelOpen = 0;
  int nStoElev = 0;
  float opentime = 0.0F;  // minutes from closed to the largest opening
  float trigger = 0.0F;   // level (m) above which gated operations start
  std::vector<float> GateOpenings;   // nGateOpen openings (gated outlets only)
  std::vector<float> gateStorage;    // nStoDis storages of the rating table
  // Discharge of row r at opening j in [(r - 1) + (j - 1)·nStoDis]: a grid with the
  // storages as its first direction and the openings as its second.
  std::vector<float> gateDischarge;
  std::vector<float> levelOpenX, levelOpenY;            // level-opening rule: level -> opening
  std::vector<float> gateElevation, gateElevStorage;    // elevation and storage pairs
};

// The gate-operations inputs of a job.
struct Gateopsgenericinputs {
  int nGateOps = 0;
  std::vector<GatedStorage> storages;  // entry g at [g - 1]

  int nFlowFiles = 0;
  float flowTimeStep = 0.0F;  // hours
  int nFlowTimes = 0;
  std::vector<std::string> FlowInputs, FlowOutputs;  // 50 characters each, trailing blanks removed
  std::vector<std::vector<float>> FlowSeries;        // nFlowTimes values per flow file

  int hasRecordedGates = 0;
  int nRecGateFiles = 0;
  float recGateTimeStep = 0.0F;  // hours
  int nRecGateTimes = 0;
  std::vector<std::string> RecordedGateInputs;  // 50 characters each, trailing blanks removed
  std::vector<std::vector<float>> RecordedGateSeries, RecordedGateOpening;

  int gateOpsReadError = 0;  // 1 once a reader, look-up or step check has failed
  int nGatedRouted = 0;      // gated storages operated in this run
  float maxLevel = 0.0F;     // level (m) at the largest storage of the last operation
};

}  // namespace kova::state
