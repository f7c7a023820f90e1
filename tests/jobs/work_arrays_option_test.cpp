// A job past the standard work arrays: by default it stops on the storage limit with the
// messages as they always were (the command line adds a line on standard error naming the
// option); with larger work arrays, asked for on the command line or in the parameters
// value, it runs to its end; a size out of range is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/catchment_generator.h"
#include "driver/job_driver.h"
#include "driver/parameter_file.h"
#include "driver/parameters.h"
#include "state/job.h"
#include "support/test_support.h"

namespace kova::test {
namespace {

// 1000 sub-areas over 8400 time steps, 2520 of them with rain: the run tables alone (the
// rainfall and the rainfall-excess of every sub-area at every rainfall increment,
// 2 x 2520 x 1000 reals) need more than the 5,000,000 reals of the standard arrays, and
// fit in twice those.
bench::GeneratedJob largeJob(const ScratchDir& dir) {
  bench::CatchmentRecipe recipe;
  recipe.subAreas = 1000;
  recipe.timeSteps = 8400;
  return bench::writeCatchmentJob(dir.path(), "large", recipe);
}

TEST(WorkArraysOption, LargeJobStopsOnTheRealLimitAndRunsWithLargerArrays) {
  ScratchDir dir;
  const bench::GeneratedJob job = largeJob(dir);
  const std::string par = job.parameterFile.string();
  const std::string log = (dir.path() / "large.log").string();

  RunResult r = runKova({par}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(readFile(log), "\n Limit on total real array storage exceeded\n");
  // The screen shows the failed job's log line, then how to ask for larger arrays.
  EXPECT_EQ(r.stdErr,
            " Limit on total real array storage exceeded\n The job needs larger work arrays: run it with --work-arrays 2 "
            "or more\n");

  r = runKova({"--work-arrays", "2", par}, dir.path());
  EXPECT_EQ(r.status, 0) << r.stdErr;
  EXPECT_EQ(r.stdErr, "");
  EXPECT_EQ(readFile(log), "\n");
}

// The parameters value asks for the same: the arrays and the limits the layouts test
// against grow together, and a job that fits the standard arrays comes out as before.
TEST(WorkArraysOption, ParametersSizeTheArraysAndTheirLimits) {
  ScratchDir dir;
  const bench::GeneratedJob job = bench::writeCatchmentJob(dir.path(), "small", bench::CatchmentRecipe{});
  driver::Parameters p;
  std::vector<std::string> messages;
  ASSERT_TRUE(driver::loadParameters(job.parameterFile.string(), p, messages));
  auto standard = std::make_unique<state::Job>();
  ASSERT_EQ(driver::runJob(*standard, p), 0);
  const std::string output = readFile(job.outputFile.string());

  p.workArrayScale = 3;
  auto larger = std::make_unique<state::Job>();
  ASSERT_EQ(driver::runJob(*larger, p), 0);
  EXPECT_EQ(larger->work.realWork.size(), 15'000'000U);
  EXPECT_EQ(larger->work.intWork.size(), 600'000U);
  EXPECT_EQ(larger->work.charWork.size(), 4U * 60'000U);
  EXPECT_EQ(larger->kov.limReal, 15'000'000);
  EXPECT_EQ(larger->kov.limInt, 600'000);
  EXPECT_EQ(larger->kov.limChar, 60'000);
  EXPECT_EQ(readFile(job.outputFile.string()), output);
}

TEST(WorkArraysOption, SizeOutOfRangeIsRefused) {
  ScratchDir dir;
  bench::CatchmentRecipe small;
  const bench::GeneratedJob job = bench::writeCatchmentJob(dir.path(), "small", small);
  const std::string par = job.parameterFile.string();
  for (const char* size : {"0", "101", "two"}) {
    const RunResult r = runKova({"--work-arrays", size, par}, dir.path());
    EXPECT_NE(r.status, 0) << size;
    EXPECT_NE(r.stdErr.find("--work-arrays"), std::string::npos) << r.stdErr;
  }
  for (int scale : {0, 101}) {
    driver::Parameters p;
    std::vector<std::string> messages;
    ASSERT_TRUE(driver::loadParameters(par, p, messages));
    p.workArrayScale = scale;
    auto state = std::make_unique<state::Job>();
    EXPECT_EQ(driver::runJob(*state, p), 1);
    // The parameters are refused as a whole, as for any other value out of its range.
    EXPECT_EQ(readFile((dir.path() / "small.log").string()),
              "\n Work array scale " + std::to_string(scale) + " is not between 1 and 100\n Error opening/reading parameter file: " + par + "\n");
  }
}

}  // namespace
}  // namespace kova::test
