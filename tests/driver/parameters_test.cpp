// A job described in code: parameters read from a file into a value, changed, and run with
// the catchment and storm text in memory, give what the same job gives from files.
#include "driver/parameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/job_driver.h"
#include "driver/parameter_file.h"
#include "state/job.h"
#include "support/test_support.h"

namespace kova::driver {
namespace {

std::string jobFile(const std::string& name) { return test::testDataDir() + "/jobs/linear_design/" + name; }

// The output file with the banner's date line masked.
std::string masked(const std::string& path) {
  std::string text;
  for (const std::string& line : test::readLines(path))
    text += (line.rfind(" Date run: ", 0) == 0 ? std::string(" Date run:") : line) + "\n";
  return text;
}

TEST(Parameters, AreReadIntoAValueWithoutWritingAnything) {
  Parameters p;
  std::vector<std::string> messages;
  ASSERT_TRUE(loadParameters(jobFile("job.par"), p, messages));
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(p.catchmentFile, "Creek.cat");
  EXPECT_EQ(p.stormFile, "Design.stm");
  EXPECT_TRUE(p.singleParamSet);
  EXPECT_EQ(p.printOption, 1);
  EXPECT_EQ(p.lossModelOption, 1);
  EXPECT_EQ(p.nIsaParams, 1);
  EXPECT_FLOAT_EQ(p.kc[0], 2.2F);
  EXPECT_FLOAT_EQ(p.m[0], 1.0F);
  EXPECT_EQ(p.nBurstParams, 1);
  EXPECT_FLOAT_EQ(p.initialLoss[0][0], 15.0F);
  EXPECT_FLOAT_EQ(p.lossRate[0][0], 2.4F);
  EXPECT_FALSE(p.gateOpsFile || p.snowmeltFile || p.overrideFile);
  EXPECT_FALSE(test::exists(jobFile("job.log")));

  EXPECT_FALSE(loadParameters(jobFile("none.par"), p, messages));
  EXPECT_EQ(messages, std::vector<std::string>{" Error opening/reading parameter file: " + jobFile("none.par")});
}

TEST(Parameters, AJobInMemoryWithAChangedKcRunsAsTheSameJobFromFiles) {
  Parameters p;
  std::vector<std::string> messages;
  ASSERT_TRUE(loadParameters(jobFile("job.par"), p, messages));
  p.kc[0] = 3.1F;

  // From files, through the program: the job's parameter file with kc changed.
  test::ScratchDir files;
  files.write("Creek.cat", test::readFile(jobFile("Creek.cat")));
  files.write("Design.stm", test::readFile(jobFile("Design.stm")));
  std::string par = test::readFile(jobFile("job.par"));
  par.replace(par.find("kc, m     2.20"), 14, "kc, m     3.10");
  files.write("job.par", par);
  ASSERT_EQ(test::runKova({"job.par"}, files.path()).status, 0);

  // In memory: the same names, the text given, nothing read from disk but the names.
  test::ScratchDir memory;
  p.parameterFile = memory.file("job.par");
  p.catchmentText = test::readFile(jobFile("Creek.cat"));
  p.stormText = test::readFile(jobFile("Design.stm"));
  auto job = std::make_unique<state::Job>();
  ASSERT_EQ(runJob(*job, p), 0) << test::readFile(memory.file("job.log"));
  EXPECT_EQ(masked(memory.file("Creek_Design.out")), masked(files.file("Creek_Design.out")));
  // The change took: the job's own kc gives other flows.
  EXPECT_NE(masked(memory.file("Creek_Design.out")), masked(jobFile("expected/Creek_Design.out")));
  EXPECT_EQ(test::readFile(memory.file("job.log")), "\n");
  EXPECT_FALSE(test::exists(memory.file("Creek.cat")));
}

TEST(Parameters, BuiltInCodeAreCheckedAsAFileIs) {
  Parameters p;
  test::ScratchDir dir;
  p.parameterFile = dir.file("job.par");
  p.catchmentFile = "Creek.cat";
  p.stormFile = "Design.stm";
  p.catchmentText = test::readFile(jobFile("Creek.cat"));
  p.stormText = test::readFile(jobFile("Design.stm"));
  p.kc[0] = 2.0F;
  p.m[0] = 0.0F;
  auto job = std::make_unique<state::Job>();
  EXPECT_EQ(runJob(*job, p), 1);
  EXPECT_EQ(test::readFile(dir.file("job.log")),
            "\n Routing exponent m <= 0 for interstation area  1--read as   0.000\n"
            " Error opening/reading parameter file: " + dir.file("job.par") + "\n");
  EXPECT_FALSE(test::exists(dir.file("Creek_Design.out")));
}

}  // namespace
}  // namespace kova::driver
