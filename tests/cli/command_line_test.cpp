// The command line through the executable: the options answer and exit without touching the
// disk, a wrong command line fails the same way, and a parameter file runs whatever its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/job_driver.h"
#include "support/job_folder.h"
#include "sweep/failure_sweep.h"

namespace kova::test {
namespace {

// The failure sweep's sound job: one sub-area, one reach, one burst.
using sweep::catchment;
using sweep::storm;

struct OptionCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> outHas;  // texts standard output must hold
  std::vector<std::string> errHas;  // texts standard error must hold
};

// Every call that is not a job: its exit status, what it says, and not a file written (in
// the folder it runs in, nor beside it), even with a parameter file there to be taken.
TEST(CommandLine, OptionsAndWrongCallsWriteNothing) {
  const std::string version = std::string("kova engine ") + driver::versionTag + " (" + driver::versionDate + ")";
  const std::vector<OptionCase> cases = {
      {"help", {"--help"}, 0, {"Usage:", "JOB.par", "--quiet", "--version", "JOB.log", "docs/README.md"}, {}},
      {"short help", {"-h"}, 0, {"Usage:"}, {}},
      {"help with a parameter file", {"job.par", "--help"}, 0, {"Usage:"}, {}},
      {"version", {"--version"}, 0, {version + "\nbuild: "}, {}},
      {"unknown option", {"--bogus"}, 1, {}, {"--bogus"}},
      {"unknown option with a parameter file", {"job.par", "--bogus"}, 1, {}, {"--bogus"}},
      {"unknown short option", {"-x"}, 1, {}, {"-x"}},
      {"option-like parameter file", {"-job.par"}, 1, {}, {"-job.par"}},
      {"two parameter files", {"job.par", "other.par"}, 1, {}, {"other.par"}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    JobFolder job;
    job.write("job.par", parameterText("job.cat", "job.stm", plainModelLines));
    job.write("job.cat", catchment);
    job.write("job.stm", storm);
    const std::vector<std::string> before = job.files();
    const RunResult r = job.run(c.args);
    EXPECT_EQ(r.status, c.status) << r.stdErr;
    for (const std::string& text : c.outHas) EXPECT_NE(r.stdOut.find(text), std::string::npos) << r.stdOut;
    for (const std::string& text : c.errHas) EXPECT_NE(r.stdErr.find(text), std::string::npos) << r.stdErr;
    if (c.status == 0) {
      EXPECT_EQ(r.stdErr, "");
    } else {
      EXPECT_EQ(r.stdOut.find("Output file"), std::string::npos);
    }
    EXPECT_EQ(job.files(), before);
    EXPECT_EQ(job.strays(), std::vector<std::string>{});
  }
}

TEST(CommandLine, HelpAndVersionInAnEmptyFolderLeaveItEmpty) {
  for (const std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    JobFolder empty;
    const RunResult r = empty.run({option});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.stdOut, "");
    EXPECT_EQ(empty.files(), std::vector<std::string>{});
    EXPECT_EQ(empty.strays(), std::vector<std::string>{});
  }
}

// A parameter file whose name starts with "-" is a parameter file after "--"; its log and
// output are named from it as from any other.
TEST(CommandLine, AParameterFileNamedLikeAnOptionRunsAfterTheSeparator) {
  JobFolder job;
  job.write("-job.par", parameterText("job.cat", "job.stm", plainModelLines));
  job.write("job.cat", catchment);
  job.write("job.stm", storm);
  const RunResult r = job.run({"--", "-job.par"});
  EXPECT_EQ(r.status, 0) << r.stdErr;
  EXPECT_EQ(job.read("-job.log"), "\n");
  EXPECT_EQ(job.files(), (std::vector<std::string>{"-job.log", "-job.par", "job.cat", "job.stm", "job_job.out"}));
  EXPECT_EQ(r.stdOut, " Output file: job_job.out\n");
}

// The one-argument call runs the job exactly as the options' parser-free program did: the
// same log and the same output file, with the quiet option or without.
TEST(CommandLine, QuietRunsTheSameJob) {
  JobFolder job;
  job.write("job.par", parameterText("job.cat", "job.stm", plainModelLines));
  job.write("job.cat", catchment);
  job.write("job.stm", storm);
  const RunResult loud = job.run({"job.par"});
  ASSERT_EQ(loud.status, 0);
  auto withoutDate = [](std::string text) { return text.erase(text.find(" Date run: "), 29); };
  const std::string output = withoutDate(job.read("job_job.out"));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-q", "job.par"},
                                               std::vector<std::string>{"job.par", "--quiet"}}) {
    const RunResult quiet = job.run(args);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.stdOut, "");
    EXPECT_EQ(quiet.stdErr, "");
    EXPECT_EQ(withoutDate(job.read("job_job.out")), output);
    EXPECT_EQ(job.read("job.log"), "\n");
  }
}

}  // namespace
}  // namespace kova::test
