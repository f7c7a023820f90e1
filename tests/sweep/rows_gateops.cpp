// Sweep rows of the gate-operation files and the gate-operations algorithm.
#include <string>

#include "gateops/gateops_files.h"
#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {

// The sweep's sub-area over its reach into a storage named Dam, which the control file names.
const std::string damCatchment = catchmentOf("1, 2.0, -99\n6\nDam\n0, 0., 1.0, 1.0, -99\n0, -99\n0\n");
const std::string gateLine = "Gateops  :gates.ctl\n";
const std::string readError = "Error reading gate ops files";
const std::string dataFile = "Gated_dam_Dam_Data.csv";

GateControlFile control() {
  GateControlFile c;
  c.storages = {{"Dam", "dam.gat"}};
  return c;
}

// A job whose files fail to read: the log says which, and the job ends.
Row readFailure(const std::string& name, const GateControlFile& c, const GateDataFile& d, const std::string& message) {
  return {.name = name,
          .catchment = damCatchment,
          .sideLines = gateLine,
          .sideFiles = {{"gates.ctl", c.text()}, {"dam.gat", d.text()}},
          .where = Report::log,
          .message = message};
}

// A job whose operation of the dam fails, or is refused, during the run.
Row runFailure(const std::string& name, const GateDataFile& d, const std::string& message, int status = 1) {
  return {.name = name,
          .catchment = damCatchment,
          .sideLines = gateLine,
          .sideFiles = {{"gates.ctl", control().text()}, {"dam.gat", d.text()}},
          .where = Report::log,
          .message = message,
          .status = status,
          .written = {dataFile}};
}

}  // namespace

std::vector<Row> gateOpsRows() {
  GateControlFile badKeyword = control();
  badKeyword.keyword = "MULTIGATEOPS1";
  GateControlFile missingData = control();
  missingData.storages[0].second = "none.gat";
  GateDataFile overLimit;
  overLimit.nStoDis = 501;
  GateControlFile missingFlow = control();
  missingFlow.flowTimes = 2;
  missingFlow.flowFiles = {"none.flw"};
  GateControlFile missingRecorded = control();
  missingRecorded.recordedTimes = 2;
  missingRecorded.recorded = {"none.rec"};
  GateControlFile tooMany = control();
  tooMany.storages.assign(11, tooMany.storages[0]);

  GateDataFile sevenMinutes;
  sevenMinutes.step = 7.0F;
  GateDataFile oneRow;
  oneRow.rating = {{0, 0, 0}};
  GateDataFile oneElevation;
  oneElevation.elevation = {{99, 0}};
  GateDataFile shortTimes;  // 0.6 minutes counts as a 1-minute step, but the times run on 0.6
  shortTimes.step = 0.6F;

  return {
      {.name = "GateOpsControlFileMissing",
       .catchment = damCatchment,
       .sideLines = gateLine,
       .where = Report::log,
       .message = " gates.ctl gate ops file does not exist!"},
      readFailure("GateOpsKeywordWrong", badKeyword, GateDataFile{}, " " + readError),
      readFailure("GateOpsDataFileUnreadable", missingData, GateDataFile{},
                  " Error reading gate ops file: none.gat\n " + readError),
      readFailure("GateOpsTableOverItsLimit", control(), overLimit,
                  " GATE OPS: Number storage-discharge pairs should be less than   500\n " + readError),
      readFailure("GateOpsMoreThanTenStorages", tooMany, GateDataFile{},
                  " GATE OPS: Number of gated storages should be at most    10\n " + readError),
      readFailure("GateOpsFlowFileUnreadable", missingFlow, GateDataFile{},
                  " Error reading gate ops flow file: none.flw\n " + readError),
      readFailure("GateOpsRecordedFileUnreadable", missingRecorded, GateDataFile{},
                  " Error reading recorded gate ops flow file: none.rec\n " + readError),
      // The storage passes its inflow on, the job goes on and its diagnostic file stays empty.
      runFailure("GateOpsStepNotDividingTheModelStep", sevenMinutes,
                 " Change simulation time step so that KOVA time step/Simulation time step will be an integer", 0),
      runFailure("GateOpsRatingTableOfOneStorage", oneRow, " LinTerp_2d: one or more dimensions smaller than 2"),
      // 4 increments on 15-minute steps: 17 steps, each warning, then the largest storage.
      runFailure("GateOpsLevelAtTheLargestStorage", oneElevation,
                 repeated(" LinTerp: Number of array elements specified as zero or one\n", 18) +
                     " Problem encountered converting max vol to level"),
      // 241 steps of 0.6 minutes end at 144.6 minutes, short of the model's 180.
      runFailure("GateOpsTimesShortOfTheModelTimes", shortTimes,
                 " Time-Outflow          180.00 above the high value:          144.60"),
  };
}

}  // namespace kova::test::sweep
