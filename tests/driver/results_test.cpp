// A job's results as values agree with what its output file prints: the hydrographs of the
// final table, the storages' peaks, the failure of a job that stops.
#include "driver/results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/job_driver.h"
#include "driver/parameter_file.h"
#include "io/format.h"
#include "support/test_support.h"

namespace kova::driver {
namespace {

namespace fs = std::filesystem;

// Runs a fixture job from its files in a scratch copy and collects its results.
struct FixtureRun {
  test::ScratchDir dir;
  Results results;
  explicit FixtureRun(const std::string& name) {
    for (const auto& e : fs::directory_iterator(fs::path(test::testDataDir()) / "jobs" / name))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
    const fs::path home = fs::current_path();
    fs::current_path(dir.path());
    auto job = std::make_unique<state::Job>();
    const int status = runJob(*job, "job.par");
    fs::current_path(home);
    results = collectResults(*job, status);
  }
};

// The columns of the final hydrograph table of an output file, as printed.
std::vector<std::vector<float>> tableColumns(const std::string& path) {
  std::vector<std::vector<float>> columns;
  bool inTable = false;
  for (const std::string& line : test::readLines(path)) {
    if (line.find("    Inc    Time") == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    std::istringstream fields(line);
    float inc = 0.0F, time = 0.0F, value = 0.0F;
    if (!(fields >> inc >> time)) continue;
    for (std::size_t c = 0; fields >> value; ++c) {
      if (columns.size() <= c) columns.emplace_back();
      columns[c].push_back(value);
    }
  }
  return columns;
}

TEST(Results, AgreeWithTheFinalTableAndTheStorageReports) {
  FixtureRun run("dam_design");
  const Results& r = run.results;
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.failure.empty());
  EXPECT_FLOAT_EQ(r.timeIncrement, 1.0F);
  ASSERT_EQ(r.sites.size(), 4U);
  EXPECT_EQ(r.sites[0].title, "Special storage :               Retarding basin");
  EXPECT_EQ(r.sites[0].label1, "Outflow");
  EXPECT_EQ(r.sites[0].label2, "Inflow");
  EXPECT_EQ(r.sites[3].title, "Calculated hydrograph,          Dam outlet");
  EXPECT_TRUE(r.sites[3].hydrograph2.empty());

  // Every hydrograph, site by site, is a column of the printed table.
  const auto columns = tableColumns(test::testDataDir() + "/jobs/dam_design/expected/Dam_Design.out");
  std::vector<const std::vector<float>*> hydrographs;
  for (const SiteResult& s : r.sites) {
    hydrographs.push_back(&s.hydrograph1);
    if (!s.hydrograph2.empty()) hydrographs.push_back(&s.hydrograph2);
  }
  ASSERT_EQ(hydrographs.size(), columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    ASSERT_EQ(hydrographs[c]->size(), columns[c].size()) << c;
    for (std::size_t t = 0; t < columns[c].size(); ++t) EXPECT_NEAR((*hydrographs[c])[t], columns[c][t], 5e-5) << c;
  }

  // The storages routed, with the peaks their results blocks print.
  ASSERT_EQ(r.storages.size(), 4U);
  EXPECT_EQ(r.storages[0].name, "Retarding basin");
  EXPECT_EQ(io::formatF(8, 2, r.storages[0].peakOutflow), "    7.36");
  ASSERT_TRUE(r.storages[0].peakElevation.has_value());
  EXPECT_EQ(io::formatF(7, 2, *r.storages[0].peakElevation), "  51.99");
  EXPECT_EQ(r.storages[3].name, "Detention dam");
  EXPECT_EQ(io::formatF(8, 2, r.storages[3].peakOutflow), "    6.42");

  ASSERT_EQ(r.initialLoss.size(), 1U);
  EXPECT_EQ(r.initialLoss[0], std::vector<float>{10.0F});
  EXPECT_EQ(r.lossRate[0], std::vector<float>{2.0F});
}

// The same fixture from a copy in a scratch folder, run from its parameters with the text
// files written or not.
Results runCopy(const test::ScratchDir& dir, const std::string& name, bool writeFiles) {
  for (const auto& e : fs::directory_iterator(fs::path(test::testDataDir()) / "jobs" / name))
    if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
  const fs::path home = fs::current_path();
  fs::current_path(dir.path());
  Parameters p;
  std::vector<std::string> messages;
  EXPECT_TRUE(loadParameters("job.par", p, messages));
  p.writeFiles = writeFiles;
  Results r = run(p);
  fs::current_path(home);
  return r;
}

TEST(Results, AreTheSameWhenTheJobWritesNoFiles) {
  test::ScratchDir written, bare;
  const Results withFiles = runCopy(written, "gated_dam", true);
  const Results valuesOnly = runCopy(bare, "gated_dam", false);
  ASSERT_EQ(withFiles.status, 0);
  ASSERT_EQ(valuesOnly.status, 0);
  ASSERT_EQ(valuesOnly.sites.size(), withFiles.sites.size());
  for (std::size_t i = 0; i < withFiles.sites.size(); ++i) {
    EXPECT_EQ(valuesOnly.sites[i].title, withFiles.sites[i].title);
    EXPECT_EQ(valuesOnly.sites[i].hydrograph1, withFiles.sites[i].hydrograph1);
    EXPECT_EQ(valuesOnly.sites[i].hydrograph2, withFiles.sites[i].hydrograph2);
  }
  EXPECT_TRUE(test::exists(written.file("Gated_Design.out")));
  EXPECT_TRUE(test::exists(written.file("Gated_dam_Main dam_Data.csv")));
  // Only the log joins the job's own files.
  for (const auto& e : fs::directory_iterator(bare.path())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "job.log" || fs::exists(fs::path(test::testDataDir()) / "jobs" / "gated_dam" / name)) << name;
  }
}

TEST(Results, DiagnosticFilesGoToTheFolderTheCallerNames) {
  test::ScratchDir dir;
  for (const auto& e : fs::directory_iterator(fs::path(test::testDataDir()) / "jobs" / "gated_dam"))
    if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
  fs::create_directory(dir.path() / "dams");
  const fs::path home = fs::current_path();
  fs::current_path(dir.path());
  Parameters p;
  std::vector<std::string> messages;
  EXPECT_TRUE(loadParameters("job.par", p, messages));
  p.diagnosticFolder = "dams";
  const Results r = run(p);
  fs::current_path(home);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(test::exists(dir.file("dams/Gated_dam_Main dam_Data.csv")));
  EXPECT_FALSE(test::exists(dir.file("Gated_dam_Main dam_Data.csv")));
}

TEST(Results, OfAJobThatStopsSayWhy) {
  Parameters p;
  test::ScratchDir dir;
  p.parameterFile = dir.file("job.par");
  p.catchmentFile = "Bad.cat";
  p.stormFile = "Bad.stm";
  p.catchmentText = "Bad catchment\n1\n1, 2.0, -99\n0\n0.0, -99\n0\n";
  p.stormText = "Storm\nDESIGN\n1.0, 4, 1, 1, 0, -99\n0, 2\nPluvio\n10.0, 5.0, -99\n";
  p.kc[0] = 1.0F;
  const Results r = run(p);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.failure, std::vector<std::string>{"Data error: area of sub-area  1 <= 0.--read as    0.00"});
  EXPECT_EQ(r.log, std::vector<std::string>{" Fatal error - see output file"});
}

// Each line of the log once, also those held while the parameters were checked (before the
// log could be created), and a warning among them for a job that runs.
TEST(Results, LogEachLineOnce) {
  Parameters p;
  test::ScratchDir dir;
  p.parameterFile = dir.file("job.par");
  p.catchmentFile = "Job.cat";
  p.stormFile = "Job.stm";
  p.catchmentText = "Catchment\n1\n1, 2.0, -99\n0\n3.0, -99\n0\n";
  p.stormText = "Storm\nDESIGN\n1.0, 4, 1, 1, 0, -99\n0, 2\nPluvio\n10.0, 5.0, -99\n";
  p.kc[0] = 1.0F;
  p.m[0] = -0.8F;
  Results r = run(p);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.log, (std::vector<std::string>{" Routing exponent m <= 0 for interstation area  1--read as  -0.800",
                                             " Error opening/reading parameter file: " + p.parameterFile}));
  EXPECT_EQ(test::readFile(dir.file("job.log")), "\n" + r.log[0] + "\n" + r.log[1] + "\n");

  p.m[0] = 0.8F;
  r = run(p);
  EXPECT_EQ(r.status, 0);
  // Parameters built in code give no losses unless told: the job says so.
  EXPECT_EQ(r.log, (std::vector<std::string>{
                       " Warning: the parameter file gives losses for 0 bursts, the storm has 1: burst 1 takes zero losses",
                       " Warning: the parameter file gives parameters for 0 interstation areas, the catchment has 1: "
                       "area 1 takes zero losses"}));
}

}  // namespace
}  // namespace kova::driver
