// The gate-operation files read into the job: the control file and what it names, the
// optional lines and sections, the lines the output file gets, and every refusal.
#include "gateops/gateops_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateops/gateops_files.h"
#include "support/job_fixture.h"

namespace kova::gateops {
namespace {

using test::GateControlFile;
using test::GateDataFile;

// Opens a fresh job fixture for each test.
class GateOpsReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { f.open("", "", 1); }

  // Writes the control file and reads it as the parameter file's "Gateops" line names it.
  bool read(const GateControlFile& control) {
    // The site has trailing spaces, and the output file repeats them as given.
    f.job->gateops.gateOpsFile = f.dir.write("gates.ctl", control.text());
    f.job->gateops.gateOpsSite = "Kelvarro  ";
    // True when readgateopsdata succeeds.
    return !f.fails(readgateopsdata);
  }
  // Writes the data file as name + ".gat" and lists it as the only storage.
  GateControlFile oneStorage(const GateDataFile& data, const std::string& name = "Big Dam") {
    GateControlFile control;
    control.storages = {{name, f.dir.write(name + ".gat", data.text())}};
    return control;
  }
  const state::Gateopsgenericinputs& inputs() const { return f.job->gateopsInputs; }

  test::JobFixture f;
};

TEST_F(GateOpsReaderTest, ReadsAGatedStorageWithBothOptionalLines) {
  GateDataFile data;
  data.step = 20;
  data.fullSupply = 5e6F;
  data.prerelease = 2500;
  data.transfer = 3.5F;
  // A transfer limit line carries two values: the limit, 40, and the reduced transfer, 1.25.
  data.transferLimitLine = "TRANSFER LIMIT: 40.0, 1.25";
  data.lowerLimitLine = "STORAGE LOWER LIMIT: 2.0E6";
  // Three openings, so each rating row holds a storage and three discharges.
  data.openings = {0, 1.5F, 3};
  data.openTime = 90;
  data.trigger = 212.5F;
  data.rating = {{0, 0, 0, 0}, {1e6F, 0, 10, 20}, {4e6F, 1, 30, 60}};
  data.levelOpening = {{210, 0}, {215, 3}};
  data.elevation = {{200, 0}, {210, 1e6F}, {220, 4e6F}};
  // The storage name is written with trailing spaces, and the read name is expected to be trimmed
  // to "Big Dam".
  ASSERT_TRUE(read(oneStorage(data, "Big Dam  ")));

  ASSERT_EQ(inputs().nGateOps, 1);
  const state::GatedStorage& s = inputs().storages[0];
  EXPECT_EQ(s.GateOpsSSNames, "Big Dam");
  EXPECT_EQ(s.gateTimeStep, 20.0F);
  EXPECT_EQ(s.SFSL, 5e6F);
  EXPECT_EQ(s.prerelease, 2500.0F);
  EXPECT_EQ(s.transfers, 3.5F);
  EXPECT_EQ(s.transfer_limits, 40.0F);
  EXPECT_EQ(s.reduced_transfers, 1.25F);
  EXPECT_EQ(s.drawdown_limit, 2e6F);
  EXPECT_EQ(s.nStoDis, 3);
  EXPECT_EQ(s.nGateOpen, 3);
  EXPECT_EQ(s.nLevelOpen, 2);
  EXPECT_EQ(s.nStoElev, 3);
  EXPECT_EQ(s.opentime, 90.0F);
  EXPECT_EQ(s.trigger, 212.5F);
  EXPECT_EQ(s.GateOpenings, (std::vector<float>{0, 1.5F, 3}));
  // The first value of each rating row gives the storages 0, 1e6 and 4e6. The remaining three
  // values per row give the discharges; the column for opening 1.5 is 0, 10, 30.
  EXPECT_EQ(s.gateStorage, (std::vector<float>{0, 1e6F, 4e6F}));
  // Storages run down each opening's column.
  EXPECT_EQ(s.gateDischarge, (std::vector<float>{0, 0, 1, 0, 10, 30, 0, 20, 60}));
  // Each level-opening row splits into a level and an opening.
  EXPECT_EQ(s.levelOpenX, (std::vector<float>{210, 215}));
  EXPECT_EQ(s.levelOpenY, (std::vector<float>{0, 3}));
  EXPECT_EQ(s.gateElevation, (std::vector<float>{200, 210, 220}));
  EXPECT_EQ(s.gateElevStorage, (std::vector<float>{0, 1e6F, 4e6F}));
  EXPECT_EQ(inputs().nFlowFiles, 0);
  EXPECT_EQ(inputs().hasRecordedGates, 0);
}

// The default data file has two rating rows and neither optional line, so the limits take -99 and
// the reduced transfer 0.
TEST_F(GateOpsReaderTest, WithoutTheOptionalLinesThereIsNoLimitAndNoLowerBound) {
  ASSERT_TRUE(read(oneStorage(GateDataFile{})));
  const state::GatedStorage& s = inputs().storages[0];
  EXPECT_EQ(s.transfer_limits, -99.0F);
  EXPECT_EQ(s.reduced_transfers, 0.0F);
  EXPECT_EQ(s.drawdown_limit, -99.0F);
  EXPECT_EQ(s.nStoDis, 2);
}

// With one opening there is no openings row, and each rating row is a storage and a single
// discharge.
TEST_F(GateOpsReaderTest, AnUngatedOutletReadsStorageAndDischargePairsOnly) {
  GateDataFile data;
  data.openings = {1};
  data.rating = {{0, 0}, {500, 2}, {2000, 9}};
  data.elevation = {{10, 0}, {12, 2000}};
  ASSERT_TRUE(read(oneStorage(data)));
  const state::GatedStorage& s = inputs().storages[0];
  EXPECT_EQ(s.nGateOpen, 1);
  EXPECT_TRUE(s.GateOpenings.empty());
  EXPECT_EQ(s.gateStorage, (std::vector<float>{0, 500, 2000}));
  EXPECT_EQ(s.gateDischarge, (std::vector<float>{0, 2, 9}));
  EXPECT_EQ(s.gateElevation, (std::vector<float>{10, 12}));
}

// A flow file's first line is where the flow goes and its second where it comes from. Recorded
// rows split into an outflow series and an opening series.
TEST_F(GateOpsReaderTest, ReadsFlowFilesAndTheRecordedSection) {
  GateControlFile control = oneStorage(GateDataFile{});
  control.flowStep = 0.5F;
  control.flowTimes = 3;
  control.flowFiles = {f.dir.write("in.flw", test::flowFileText("Big Dam", "Downstream", {1, 2, 3})),
                       f.dir.write("out.flw", test::flowFileText("Weir Pool", "Big Dam", {4, 5, 6}))};
  control.recordedStep = 0.25F;
  control.recordedTimes = 2;
  control.recorded = {f.dir.write("dam.rec", test::recordedFileText("Big Dam", {{7, 0.5F}, {8, 1}}))};
  ASSERT_TRUE(read(control));
  const state::Gateopsgenericinputs& in = inputs();
  EXPECT_EQ(in.nFlowFiles, 2);
  EXPECT_EQ(in.flowTimeStep, 0.5F);
  EXPECT_EQ(in.nFlowTimes, 3);
  // FlowInputs comes from each file's first line and FlowOutputs from its second.
  EXPECT_EQ(in.FlowInputs, (std::vector<std::string>{"Big Dam", "Weir Pool"}));
  EXPECT_EQ(in.FlowOutputs, (std::vector<std::string>{"Downstream", "Big Dam"}));
  EXPECT_EQ(in.FlowSeries[1], (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(in.hasRecordedGates, 1);
  EXPECT_EQ(in.nRecGateFiles, 1);
  EXPECT_EQ(in.recGateTimeStep, 0.25F);
  EXPECT_EQ(in.RecordedGateInputs, (std::vector<std::string>{"Big Dam"}));
  EXPECT_EQ(in.RecordedGateSeries[0], (std::vector<float>{7, 8}));
  EXPECT_EQ(in.RecordedGateOpening[0], (std::vector<float>{0.5F, 1}));
}

// There are no flow files, so the spaces-only line follows the flow times. It ends the file's
// reading, and the 7 after it is not taken as a recorded count.
TEST_F(GateOpsReaderTest, ABlankLineAfterTheFlowPathsMeansNoRecordedSection) {
  GateControlFile control = oneStorage(GateDataFile{});
  f.job->gateops.gateOpsFile = f.dir.write("gates.ctl", control.text() + "   \n7\n");
  ASSERT_FALSE(f.fails(readgateopsdata));
  EXPECT_EQ(inputs().hasRecordedGates, 0);
}

// Both storages share one data file. The output names the site exactly as given and indents each
// storage name, and the log stays empty.
TEST_F(GateOpsReaderTest, TheOutputFileNamesTheSiteAndEveryGatedStorage) {
  GateControlFile control = oneStorage(GateDataFile{}, "Upper Dam");
  control.storages.push_back({"Lower Dam", control.storages[0].second});
  ASSERT_TRUE(read(control));
  EXPECT_EQ(f.output(),
            "\n"
            ">>> User-specified gate operations data read in for: Kelvarro  \n"
            "    Gate operations used for special storages: \n"
            "        Upper Dam\n"
            "        Lower Dam\n");
  EXPECT_EQ(f.log(), "");
}

// Every refusal: what the log says and that the job ends.
struct Refusal {
  const char* title;
  void (*arrange)(GateControlFile&, GateDataFile&);
  // Each entry becomes one log line with a leading space.
  std::vector<std::string> log;  // the log's lines, "<dir>" standing for the scratch folder
};

// Reuses the fixture's read helper with a refusal as the parameter.
class GateOpsRefusalTest : public GateOpsReaderTest, public ::testing::WithParamInterface<Refusal> {};

// The storage points at dam.gat in the scratch folder. Each arrange step changes the control or
// data first, and only then is the data file written. A two-value dam.gat.flw is written for the
// case that needs a flow file.
TEST_P(GateOpsRefusalTest, IsReportedInTheLogAndEndsTheJob) {
  GateControlFile control;
  GateDataFile data;
  control.storages = {{"Big Dam", f.dir.file("dam.gat")}};
  GetParam().arrange(control, data);
  f.dir.write("dam.gat", data.text());
  f.dir.write("dam.gat.flw", test::flowFileText("Big Dam", "Downstream", {1, 2}));
  EXPECT_FALSE(read(control));
  EXPECT_EQ(f.job->genpar.errorFlag, 1);
  std::string expected;
  for (std::string line : GetParam().log) {
    // Only the first "<dir>" in a line is replaced.
    if (const auto at = line.find("<dir>"); at != std::string::npos) line.replace(at, 5, f.dir.path().string());
    expected += " " + line + "\n";
  }
  EXPECT_EQ(f.log(), expected);
  // Nothing reaches the output file when the read is refused.
  EXPECT_EQ(f.output(), "");
}

// The general message that closes every refusal's log.
const std::string fileError = "Error reading gate ops files";

INSTANTIATE_TEST_SUITE_P(
    EveryMessage, GateOpsRefusalTest,
    ::testing::Values(
        Refusal{"KeywordFollowedByADigit", [](GateControlFile& c, GateDataFile&) { c.keyword = "MULTIGATEOPS1"; },
                {fileError}},
        Refusal{"DataFileMissing",
                [](GateControlFile& c, GateDataFile&) { c.storages[0].second += ".none"; },
                {"Error reading gate ops file: <dir>/dam.gat.none", fileError}},
        Refusal{"DataFileCutShort", [](GateControlFile&, GateDataFile& d) { d.nStoElev = 3; },
                {"Error reading gate ops file: <dir>/dam.gat", fileError}},
        Refusal{"TransferLimitWithOneValue",
                [](GateControlFile&, GateDataFile& d) { d.transferLimitLine = "TRANSFER LIMIT: 40"; },
                {"Error reading gate ops file: <dir>/dam.gat", fileError}},
        Refusal{"StorageDischargeRowsOverTheLimit", [](GateControlFile&, GateDataFile& d) { d.nStoDis = 501; },
                {"GATE OPS: Number storage-discharge pairs should be less than   500", fileError}},
        Refusal{"GateOpeningsOverTheLimit", [](GateControlFile&, GateDataFile& d) { d.nGateOpen = 51; },
                {"GATE OPS: Number gate opening pairs should be less than    50", fileError}},
        Refusal{"StorageElevationPairsOverTheLimit", [](GateControlFile&, GateDataFile& d) { d.nStoElev = 501; },
                {"GATE OPS: Number storage-elevation pairs should be less than   500", fileError}},
        Refusal{"LevelOpeningPairsOverTheLimit", [](GateControlFile&, GateDataFile& d) { d.nLevelOpen = 501; },
                {"GATE OPS: Number level-opening pairs should be less than   500", fileError}},
        Refusal{"NoStorageDischargeRows", [](GateControlFile&, GateDataFile& d) { d.nStoDis = 0; },
                {"GATE OPS: Number storage-discharge pairs should be at least     1", fileError}},
        Refusal{"NoGateOpening", [](GateControlFile&, GateDataFile& d) { d.nGateOpen = 0; },
                {"GATE OPS: Number gate opening pairs should be at least     1", fileError}},
        Refusal{"NoStorageElevationPairs", [](GateControlFile&, GateDataFile& d) { d.nStoElev = -2; },
                {"GATE OPS: Number storage-elevation pairs should be at least     1", fileError}},
        Refusal{"NegativeLevelOpeningPairs", [](GateControlFile&, GateDataFile& d) { d.nLevelOpen = -1; },
                {"GATE OPS: Number level-opening pairs should be at least     0", fileError}},
        Refusal{"MoreThanTenGatedStorages",
                [](GateControlFile& c, GateDataFile&) { c.storages.assign(11, c.storages[0]); },
                {"GATE OPS: Number of gated storages should be at most    10", fileError}},
        Refusal{"FlowFileMissing",
                [](GateControlFile& c, GateDataFile&) {
                  // A flow count with a path in a folder that does not exist.
                  c.flowTimes = 2;
                  c.flowFiles = {"/nonexistent/kova/in.flw"};
                },
                {"Error reading gate ops flow file: /nonexistent/kova/in.flw", fileError}},
        Refusal{"RecordedFileMissing",
                [](GateControlFile& c, GateDataFile&) {
                  c.recordedTimes = 2;
                  c.recorded = {"/nonexistent/kova/dam.rec"};
                },
                {"Error reading recorded gate ops flow file: /nonexistent/kova/dam.rec", fileError}},
        Refusal{"ControlFileListsMoreStoragesThanItHolds",
                [](GateControlFile& c, GateDataFile&) { c.keyword = "MULTIGATEOPS\n9"; },
                {fileError}},
        Refusal{"FlowFileShorterThanItsCount",
                [](GateControlFile& c, GateDataFile&) {
                  // The count asks for a billion values from the flow file written in the test
                  // body, which holds only two.
                  c.flowTimes = 1000000000;
                  c.flowFiles = {c.storages[0].second + ".flw"};
                },
                {"Error reading gate ops flow file: <dir>/dam.gat.flw", fileError}}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.title); });

// A missing control file is reported by its full path.
TEST_F(GateOpsReaderTest, AMissingControlFileIsNamed) {
  f.job->gateops.gateOpsFile = f.dir.file("none.ctl");
  EXPECT_TRUE(f.fails(readgateopsdata));
  EXPECT_EQ(f.log(), " " + f.dir.file("none.ctl") + " gate ops file does not exist!\n");
}

// Reads two storages, then one; only the second read's storage remains.
TEST_F(GateOpsReaderTest, ASecondReadReplacesTheFirst) {
  GateControlFile control = oneStorage(GateDataFile{}, "Upper Dam");
  control.storages.push_back({"Lower Dam", control.storages[0].second});
  ASSERT_TRUE(read(control));
  ASSERT_TRUE(read(oneStorage(GateDataFile{}, "Only Dam")));
  ASSERT_EQ(inputs().storages.size(), 1U);
  EXPECT_EQ(inputs().storages[0].GateOpsSSNames, "Only Dam");
}

}  // namespace
}  // namespace kova::gateops
