// What the screen says of a job, through the executable: the output file's name when the
// job ran to its end, and for a failed job the log's lines and a data error's lines, each
// once, whether or not the log could be written.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/job_folder.h"
#include "sweep/failure_sweep.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

// The failure sweep's sound job: one sub-area, one reach, one burst.
using sweep::catchment;
using sweep::storm;

struct ScreenJob : JobFolder {
  ScreenJob() {
    write("job.cat", catchment);
    write("job.stm", storm);
  }
  void param(const std::string& name, const std::string& cat, const std::string& stm) const {
    write(name, parameterText(cat, stm, plainModelLines));
  }
};

TEST(Screen, AJobThatRanNamesItsOutputFile) {
  ScreenJob job;
  job.write("runs/job.par", parameterText("job.cat", "job.stm", plainModelLines));
  const RunResult r = job.run({"runs/job.par"});
  ASSERT_EQ(r.status, 0) << r.stdErr;
  // A storm file named without a folder: the output goes into the parameter file's.
  EXPECT_EQ(r.stdOut, " Output file: runs/job_job.out\n");
  EXPECT_EQ(r.stdErr, "");
  EXPECT_TRUE(exists(job.file("runs/job_job.out")));
}

struct FailureCase {
  std::string name;
  std::string setUp;  // what is wrong with the job
  std::string screen;
};

TEST(Screen, AFailedJobSaysWhyOnStandardError) {
  // A catchment whose reach length is no number: a data error, told in the output file.
  const std::string badCatchment = "Screen\n1\n1, x, -99\n0\n3.0, -99\n0\n";
  const std::vector<FailureCase> cases = {
      {"storm file missing", "nostorm", " File not found: gone.stm\n"},
      {"data error", "data", ""},
      {"parameter file missing", "nopar", " Error opening/reading parameter file: nothing.par\n"},
      {"parameter file malformed", "malformed", " Error in parameter file job.par at or near line   1\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenJob job;
    std::string par = "job.par";
    if (c.setUp == "nostorm") job.param("job.par", "job.cat", "gone.stm");
    if (c.setUp == "data") {
      job.write("bad.cat", badCatchment);
      job.param("job.par", "bad.cat", "job.stm");
    }
    if (c.setUp == "nopar") par = "nothing.par";
    if (c.setUp == "malformed") job.write("job.par", "#BEGIN\n");
    const RunResult r = job.run({par});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.stdOut, "");
    const std::string log = job.read(par.substr(0, par.find('.')) + ".log");
    if (c.setUp == "data") {
      // The log's line, then the output file's lines from the diagnosis on.
      ASSERT_EQ(log, "\n Fatal error - see output file\n");
      const std::string output = job.read("bad_job.out");
      const std::size_t diagnosis = output.find(" Data error");
      ASSERT_NE(diagnosis, std::string::npos) << output;
      EXPECT_EQ(r.stdErr, " Fatal error - see output file\n" + output.substr(diagnosis));
    } else {
      EXPECT_EQ(r.stdErr, c.screen);
      EXPECT_EQ(log, "\n" + c.screen);
    }
  }
}

// Without a log the lines go to the screen as they are reported, once.
TEST(Screen, LinesWithoutALogAreShownOnce) {
  ScreenJob job;
  RunResult r = job.run({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.stdErr, " Error opening/reading parameter file:\n");

  job.write("job.par", "#BEGIN\n");
  fs::create_directory(job.file("job.log"));
  r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.stdErr,
            " Cannot create log file: job.log\n"
            " Error in parameter file job.par at or near line   1\n");
}

// A log that cannot be written says so, not that the parameter file could not be read,
// and the job writes nothing.
TEST(Screen, ALogThatCannotBeWrittenSaysSo) {
  ScreenJob job;
  job.param("job.par", "job.cat", "job.stm");
  fs::create_directory(job.file("job.log"));  // the log's name is taken by a folder
  const std::vector<std::string> before = job.files();
  RunResult r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.stdErr, " Cannot create log file: job.log\n");
  EXPECT_EQ(job.files(), before);

  // A folder the job may not write into (which its owner may, so it is tried only by
  // another user).
  if (::geteuid() != 0) {
    ScreenJob locked;
    locked.param("ro/job.par", "../job.cat", "../job.stm");
    fs::permissions(locked.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    r = locked.run({"ro/job.par"});
    fs::permissions(locked.file("ro"), fs::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.stdErr, " Cannot create log file: ro/job.log\n");
  }
}

// An output folder that cannot be written into: the process's own folder under /proc,
// which holds readable files and takes no new ones, whoever runs the job.
TEST(Screen, AnOutputFolderThatCannotBeWrittenIsNotAFileNotFound) {
  if (!exists("/proc/self/cmdline")) GTEST_SKIP() << "no /proc";
  ScreenJob job;
  job.param("job.par", "job.cat", "/proc/self/cmdline");
  const RunResult r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(job.read("job.log"), "\n Cannot create output file: /proc/self/job_cmdline.out\n");
  EXPECT_EQ(r.stdErr, " Cannot create output file: /proc/self/job_cmdline.out\n");
  EXPECT_EQ(job.strays(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kova::test
