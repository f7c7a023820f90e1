// Calibration of a small job end to end through the program: a recorded hydrograph made by
// a run with known kc and m is fitted from a start well away from them, and bad command
// lines are refused before anything runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "driver/parameter_file.h"
#include "driver/results.h"
#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

// Three sub-areas, a branch, and a gauging station at the outlet; routing with m below 1
// makes kc and m shape the hydrograph in different ways.
const char* const catchment =
    "Calibration test creek\n"
    "0\n"
    "1, 1, 2.0, -99\n"
    "3\n"
    "1, 1, 1.0, -99\n"
    "4\n"
    "1, 1, 1.5, -99\n"
    "7.1\n"
    "0\n"
    "2.3, 1.7, 1.1, -99\n"
    "0\n";

// A design storm of two peaks over 30 h, with `recorded` (31 ordinates) at the gauge.
std::string storm(const std::vector<float>& recorded) {
  std::string text =
      "Storm for the calibration test\n"
      "DESIGN\n"
      "1.0, 30, 1, 1, 0, -99\n"
      "0, 8\n"
      "Test pattern\n"
      "6.0, 18.0, 9.0, 3.0, 1.0, 12.0, 25.0, 5.0, -99\n"
      "0, 30, -99\n"
      "Outlet gauge\n";
  for (float q : recorded) {
    char value[32];
    std::snprintf(value, sizeof value, "%.7g,\n", static_cast<double>(q));
    text += value;
  }
  return text + "-99\n";
}

std::string parameters(double kc, double m) {
  char line[64];
  std::snprintf(line, sizeof line, "kc, m     %.3f %.3f\n", kc, m);
  return std::string("# BEGIN\nCatchment Creek.cat\nStorm     Flood.stm\nSingle    T\nPrint     1\nLoss      1\n"
                     "NumISA     1\n") +
         line + "NumBurst   1\nIL, CL    10.0 2.0\n# END\n";
}

constexpr double trueKc = 1.5;
constexpr double trueM = 0.75;

// The job in a scratch folder: its recorded hydrograph is the calculated one of a run with
// the true kc and m; its parameter file starts from kc and m well away from them.
void writeJob(const ScratchDir& dir, double startKc, double startM) {
  dir.write("Creek.cat", catchment);
  dir.write("Flood.stm", storm(std::vector<float>(31, 1.0F)));
  dir.write("truth.par", parameters(trueKc, trueM));
  std::vector<std::string> messages;
  driver::Parameters p;
  ASSERT_TRUE(driver::loadParameters(dir.file("truth.par"), p, messages));
  p.catchmentFile = dir.file("Creek.cat");
  p.stormFile = dir.file("Flood.stm");
  p.writeFiles = false;
  const driver::Results truth = driver::run(p);
  ASSERT_EQ(truth.status, 0);
  ASSERT_EQ(truth.sites.size(), 1U);
  ASSERT_EQ(truth.sites[0].hydrograph1.size(), 31U);
  fs::remove(dir.file("truth.par"));
  fs::remove(dir.file("truth.log"));
  dir.write("Flood.stm", storm(truth.sites[0].hydrograph1));
  dir.write("job.par", parameters(startKc, startM));
}

// The kc and m of a parameter file.
std::pair<double, double> kcAndM(const std::string& path) {
  std::vector<std::string> messages;
  driver::Parameters p;
  EXPECT_TRUE(driver::loadParameters(path, p, messages));
  return {p.kc[0], p.m[0]};
}

RunResult calibrate(const ScratchDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"calibrate", "job.par"});
  return runKova(args, dir.path(), "exec >.stdout; ");
}

TEST(CalibrateJob, RecoversKnownKcAndMFromAFarStartByEveryMethod) {
  for (const char* method : {"neldermead", "subplex", "bobyqa", "global"}) {
    SCOPED_TRACE(method);
    ScratchDir dir;
    writeJob(dir, 6.0, 0.95);
    const RunResult r = calibrate(dir, {"--vary", "kc=0.3:10", "--vary", "m=0.6:1.0", "--method", method});
    ASSERT_EQ(r.status, 0) << r.stdErr;
    EXPECT_EQ(r.stdErr, "");
    const auto [kc, m] = kcAndM(dir.file("job_fitted.par"));
    EXPECT_NEAR(kc, trueKc, 0.01 * trueKc);
    EXPECT_NEAR(m, trueM, 0.01 * trueM);

    // The path: a header, the start first, one row per evaluation within the budget.
    const std::vector<std::string> path = readLines(dir.file("job_calibration.csv"));
    ASSERT_GT(path.size(), 10U);
    EXPECT_LE(path.size(), 501U);
    EXPECT_EQ(path[0], "evaluation,stage,kc,m,nse,status,message");
    EXPECT_EQ(path[1].rfind("1,start,6,0.95,", 0), 0U) << path[1];
    EXPECT_EQ(path.back().rfind(std::to_string(path.size() - 1) + ",", 0), 0U);

    // The fitted job's output file and log are those of the program run on the fitted file.
    EXPECT_TRUE(exists(dir.file("Creek_Flood.out")));
    EXPECT_EQ(readFile(dir.file("job_fitted.log")), "\n");
    const std::string& out = r.stdOut;
    EXPECT_NE(out.find("Objective: nse 1.000000"), std::string::npos) << out;
    EXPECT_NE(out.find("Outlet gauge"), std::string::npos) << out;
  }
}

// The output file of a calibration is the fitted parameter file's, as the program writes it.
TEST(CalibrateJob, TheOutputFileIsTheFittedJobsOwn) {
  ScratchDir dir;
  writeJob(dir, 6.0, 0.95);
  ASSERT_EQ(calibrate(dir, {"--vary", "kc=0.3:10", "--vary", "m=0.6:1.0", "--max-evaluations", "40"}).status, 0);
  auto masked = [&](const std::string& name) {
    std::string text;
    for (const std::string& line : readLines(dir.file(name)))
      text += (line.rfind(" Date run: ", 0) == 0 ? std::string(" Date run:") : line) + "\n";
    return text;
  };
  const std::string calibrated = masked("Creek_Flood.out");
  ASSERT_EQ(runKova({"job_fitted.par"}, dir.path()).status, 0);
  EXPECT_EQ(masked("Creek_Flood.out"), calibrated);
  EXPECT_EQ(readLines(dir.file("job_calibration.csv")).size(), 41U);  // the header and 40 runs
}

// The volume does not depend on routing: a loss value is what it fits. The recorded flood
// came from an initial loss of 10 mm; the search starts from 30 mm.
TEST(CalibrateJob, FitsAnInitialLossToTheVolume) {
  ScratchDir dir;
  writeJob(dir, trueKc, trueM);
  std::string par = readFile(dir.file("job.par"));
  par.replace(par.find("10.0 2.0"), 8, "30.0 2.0");
  dir.write("job.par", par);
  const RunResult r = calibrate(dir, {"--vary", "il.1.1=0:40", "--objective", "volume", "--path", "il.csv"});
  ASSERT_EQ(r.status, 0) << r.stdErr;
  std::vector<std::string> messages;
  driver::Parameters p;
  ASSERT_TRUE(driver::loadParameters(dir.file("job_fitted.par"), p, messages));
  EXPECT_NEAR(p.initialLoss[0][0], 10.0, 0.1);
  EXPECT_EQ(readLines(dir.file("il.csv"))[0], "evaluation,stage,il.1.1,volume_error_pct,status,message");
}

// Every fault of the command line: its message, exit status 1, and not a file written.
TEST(CalibrateJob, RefusesABadCommandLineBeforeRunningAnything) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--vary", "zz=1:2"}, " \"zz\" names no parameter"},
      {{"--vary", "kc=3:1"}, " Range low bound not below its high bound: kc=3:1\n"},
      {{"--vary", "kc=a:2"}, " Range bounds not numbers: kc=a:2\n"},
      {{"--vary", "kc=1"}, " Range not NAME=LOW:HIGH: kc=1\n"},
      {{"--vary", "kc=0:2"}, " \"kc\": \"0\" must be above 0\n"},
      {{"--vary", "m=-1:1"}, " \"m\": \"-1\" must be above 0\n"},
      {{"--vary", "il.1.1=-5:10"}, " \"il.1.1\": \"-5\" must not be negative\n"},
      {{"--vary", "kc.2=1:2"}, " \"kc.2\": the job gives one kc and m for the whole catchment"},
      {{"--vary", "il.3.1=0:10"}, " \"il.3.1\": burst 3 is not one of the job's 1 bursts"},
      {{"--vary", "storm=1:2"}, " \"storm\": only kc, m and loss values are calibrated\n"},
      {{"--vary", "kc=1:2", "--vary", "kc=1:3"}, " Name varied twice: kc\n"},
      {{"--vary", "kc=1:2", "--objective", "best"}, "--objective"},
      {{"--vary", "kc=1:2", "--method", "random"}, "--method"},
      {{"--vary", "kc=1:2", "--max-evaluations", "0"}, "--max-evaluations"},
      {{"--vary", "kc=1:2", "--fitted", "Flood.stm"}, " Calibration file would overwrite input file: Flood.stm\n"},
      {{"--vary", "kc=1:2", "--path", "job.par"}, " Calibration file would overwrite input file: job.par\n"},
      {{"--vary", "kc=1:2", "--path", "pipe"}, " Calibration file is not a regular file: pipe\n"},
      {{}, "--vary"},
  };
  ScratchDir dir;
  writeJob(dir, 6.0, 0.95);
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);  // opening it to write would wait for a reader
  std::set<std::string> before;
  for (const auto& entry : fs::directory_iterator(dir.path())) before.insert(entry.path().filename().string());
  const std::string stormBefore = readFile(dir.file("Flood.stm"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult r = calibrate(dir, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.stdErr.find(c.message), std::string::npos) << r.stdErr;
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      after.insert(entry.path().filename().string());
    EXPECT_EQ(after, before);
    EXPECT_EQ(readFile(dir.file("Flood.stm")), stormBefore);
  }
}

// A job without a gauge has nothing to fit: said, and no search.
TEST(CalibrateJob, AJobWithoutARecordedHydrographIsNotSearched) {
  ScratchDir dir;
  writeJob(dir, 6.0, 0.95);
  std::string cat = catchment;
  cat.replace(cat.find("7.1\n"), 4, "7\nOutlet\n");
  dir.write("Creek.cat", cat);
  dir.write("Flood.stm", storm({}).substr(0, storm({}).find("0, 30, -99")));
  const RunResult r = calibrate(dir, {"--vary", "kc=0.3:10"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.stdErr, " Nothing to fit at the starting values: no gauging station with a recorded hydrograph\n");
  EXPECT_EQ(readLines(dir.file("job_calibration.csv")).size(), 2U);
  EXPECT_FALSE(exists(dir.file("job_fitted.par")));
}

}  // namespace
}  // namespace kova::test
