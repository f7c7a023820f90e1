// The gate-operations algorithm on the cases under cases/: the diagnostic file line by line
// and the hydrographs on the model step against the independent calculation (gatecalc.py;
// cases/README.md works the first steps of the main case by hand), and every failure.
#include "gateops/gateops_generic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gateops/gateops_reader.h"
#include "io/format.h"
#include "support/job_fixture.h"

namespace kova::gateops {
namespace {

// Runs in the scratch folder, where the diagnostic file is written, and returns.
struct InFolder {
  // Saves the working directory so the destructor can restore it after the gate operations have
  // written their diagnostic file into the scratch folder.
  std::filesystem::path before = std::filesystem::current_path();
  explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
  ~InFolder() { std::filesystem::current_path(before); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
};

std::string caseFolder(const std::string& name) { return test::testDataDir() + "/gateops/cases/" + name; }

// Prefixes each value with a space, so "outflow" + joined({1, 2}) reads "outflow 1 2".
std::string joined(const std::vector<float>& values) {
  std::string text;
  for (float v : values) text += " " + io::shortestReal(v);
  return text;
}

// A gated storage operated as basin hands it over, on the files of a case.
struct Operation {
  // f is declared before folder, so the scratch folder exists when folder changes into it. Members
  // are destroyed in reverse, so the working directory is restored before f goes.
  test::JobFixture f;
  InFolder folder{f.dir.path()};
  std::vector<float> inflow, outflow, transfer;
  float timeInc = 1.0F;
  float drawdown = 0.0F;
  // Starts at -1 and is handed to gateopsgeneric, whose final value is compared with the expected
  // model file.
  float largest = -1.0F;

  // Each "@DIR@" in the case's control file becomes the case folder, so the data paths it names
  // point into the case. run.txt gives the time step, then the drawdown, then inflows until a read
  // fails.
  explicit Operation(const std::string& folderOfCase) {
    f.open("", "", 1);
    std::string control = test::readFile(folderOfCase + "/gates.ctl");
    for (auto at = control.find("@DIR@"); at != std::string::npos; at = control.find("@DIR@"))
      control.replace(at, 5, folderOfCase);
    f.job->gateops.gateOpsFile = f.dir.write("gates.ctl", control);
    std::istringstream run(test::readFile(folderOfCase + "/run.txt"));
    run >> timeInc >> drawdown;
    for (float q = 0.0F; run >> q;) inflow.push_back(q);
  }
  // True when readgateopsdata does not fail the fixture.
  bool read() { return !f.fails(readgateopsdata); }
  void operate() {
    // The outflow starts as a copy of the inflow and the transfer as zeros, so a run that leaves
    // them untouched shows the inflow passed on.
    outflow = inflow;
    transfer.assign(inflow.size(), 0.0F);
    // The flag is cleared so it reflects only this run.
    f.job->genpar.errorFlag = 0;
    gateopsgeneric(*f.job, timeInc, drawdown, inflow, outflow, transfer, 1, largest);
  }
  // The diagnostic file is named after the first storage and is read from the scratch folder.
  std::string dataFile() const {
    return test::readFile(f.dir.file(gateOpsDataFileName(f.job->gateopsInputs.storages[0].GateOpsSSNames)));
  }
};

class GateOperationCase : public ::testing::TestWithParam<const char*> {};

TEST_P(GateOperationCase, MatchesTheIndependentCalculation) {
  const std::string folder = caseFolder(GetParam());
  Operation op(folder);
  ASSERT_TRUE(op.read()) << op.f.log();
  op.operate();
  EXPECT_EQ(op.f.job->genpar.errorFlag, 0) << op.f.log();
  EXPECT_EQ(op.dataFile(), test::readFile(folder + "/expected.csv"));

  std::ostringstream model;
  // The model-step results are rendered in the expected file's layout: outflow and transfer on one
  // line each, then the largest value and the maximum level.
  model << "outflow" << joined(op.outflow) << "\ntransfer" << joined(op.transfer) << "\nlargest "
        << io::shortestReal(op.largest) << "\nlevel " << io::shortestReal(op.f.job->gateopsInputs.maxLevel) << "\n";
  EXPECT_EQ(model.str(), test::readFile(folder + "/expected_model.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GateOperationCase,
                         ::testing::Values("gated_rules", "zero_transfer_limit", "level_rule", "ungated", "recorded",
                                           "availability"));

// When the step is refused, the read still succeeds but sets gateOpsReadError. The run then passes
// the inflow on, leaves errorFlag at 0, and creates the diagnostic file empty.
TEST(GateOperationStep, AStepThatDoesNotDivideTheModelStepPassesTheInflowOnAndLeavesTheFileEmpty) {
  Operation op(caseFolder("step_refused"));
  ASSERT_TRUE(op.read());
  op.operate();
  EXPECT_EQ(op.outflow, op.inflow);
  EXPECT_EQ(op.transfer, std::vector<float>(op.inflow.size(), 0.0F));
  EXPECT_EQ(op.f.job->genpar.errorFlag, 0);
  EXPECT_EQ(op.f.job->gateopsInputs.gateOpsReadError, 1);
  EXPECT_TRUE(test::exists(op.f.dir.file("Gated_dam_Dam_Data.csv")));
  EXPECT_EQ(op.dataFile(), "");
  EXPECT_EQ(op.f.log(),
            " Change simulation time step so that KOVA time step/Simulation time step will be an integer\n");
}

// The failures that stop the job, each with the last lines of the log.
struct Failure {
  // The title also names the test instance.
  const char* title;
  // Spoils the storage after a successful read and before the run.
  void (*spoil)(Operation&);
  // Only the tail of the log is compared, since earlier lines may vary.
  std::string logEnd;
};

class GateOperationFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(GateOperationFailure, StopsTheJobWithItsMessage) {
  Operation op(caseFolder("gated_rules"));
  ASSERT_TRUE(op.read());
  GetParam().spoil(op);
  op.operate();
  EXPECT_EQ(op.f.job->genpar.errorFlag, 1);
  const std::string log = op.f.log();
  const std::string& end = GetParam().logEnd;
  // Guards the substr below against a log shorter than the expected end.
  ASSERT_GE(log.size(), end.size()) << log;
  EXPECT_EQ(log.substr(log.size() - end.size()), end) << log;
}

state::GatedStorage& storageOf(Operation& op) { return op.f.job->gateopsInputs.storages[0]; }

INSTANTIATE_TEST_SUITE_P(
    EveryMessage, GateOperationFailure,
    ::testing::Values(
        Failure{"RatingTableOfOneStorage",
                [](Operation& op) {
                  // The count and the table are shrunk together to a single row.
                  storageOf(op).nStoDis = 1;
                  storageOf(op).gateStorage.resize(1);
                },
                " LinTerp_2d: one or more dimensions smaller than 2\n"},
        Failure{"LevelAtTheLargestStorage",
                [](Operation& op) {
                  // One elevation pair: every level look-up warns, and so does the last one.
                  storageOf(op).nStoElev = 1;
                  // Both elevation vectors shrink along with the count.
                  storageOf(op).gateElevation.resize(1);
                  storageOf(op).gateElevStorage.resize(1);
                },
                " LinTerp: Number of array elements specified as zero or one\n"
                " Problem encountered converting max vol to level\n"},
        Failure{"SimulationTimesShortOfTheModelTimes",
                // 0.6 minutes counts as a 1-minute step, but the times run on 0.6 minutes.
                [](Operation& op) { storageOf(op).gateTimeStep = 0.6F; },
                " Time-Outflow          120.00 above the high value:          108.60\n"},
        Failure{"TooManySimulationSteps",
                [](Operation& op) {
                  // A 1-minute simulation step under 1500 long model steps drives the step count
                  // past the stated limit.
                  storageOf(op).gateTimeStep = 1.0F;
                  op.timeInc = 24.0F;
                  op.inflow.assign(1500, 1.0F);
                },
                " GATE OPS: Number of simulation steps of Dam should be at most 2000000; lengthen its simulation time "
                "step\n"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace kova::gateops
