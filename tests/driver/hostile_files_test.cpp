// Jobs fed paths a hand, a front end or a script may get wrong: folders, pipes and devices
// for files, files the job would write over, outputs in use, names that cannot be held.
// Whatever they name, the job fails with a message and destroys nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "io/file_access.h"
#include "support/job_folder.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

const std::string catchmentText = "Hostile test\n1\n1, 2.0, -99\n0\n3.0, -99\n0\n";
const std::string stormText = "Storm\nDESIGN\n1.0, 4, 1, 1, 0, -99\n0, 2\nPluvio\n10.0, 5.0, -99\n";
const std::string earlier = "results of an earlier job\n";

// A job folder with a sound catchment and storm file, and the results of an earlier run
// of the job (which a failed job must leave as they are).
struct HostileJob : JobFolder {
  HostileJob() {
    write("job.cat", catchmentText);
    write("job.stm", stormText);
    write("job_job.out", earlier);
  }
  void param(const std::string& name, const std::string& catchment, const std::string& storm,
             const std::string& sideLines = "") const {
    write(name, parameterText(catchment, storm, plainModelLines, sideLines));
  }
};

void makeFifo(const JobFolder& job, const std::string& name) {
  ASSERT_EQ(::mkfifo(job.file(name).c_str(), 0600), 0);
}

struct NotAFileCase {
  std::string name;
  std::function<void(const HostileJob&)> setUp;  // writes job.par and the odd file
  std::string log;                               // the whole log file
};

TEST(HostileFiles, InputThatIsNoFileFailsWithItsMessageAndTruncatesNothing) {
  const std::vector<NotAFileCase> cases = {
      {"parameter file is a folder", [](const HostileJob& j) { fs::create_directory(j.file("job.par")); },
       "\n Error opening/reading parameter file: job.par\n"},
      {"parameter file is a pipe", [](const HostileJob& j) { makeFifo(j, "job.par"); },
       "\n Error opening/reading parameter file: job.par\n"},
      {"catchment file is a folder",
       [](const HostileJob& j) {
         j.param("job.par", "cat.d/job.cat", "job.stm");
         fs::create_directories(j.file("cat.d/job.cat"));
       },
       "\n File not found: cat.d/job.cat\n"},
      {"storm file is a folder",
       [](const HostileJob& j) {
         j.param("job.par", "job.cat", "d/job.stm");
         fs::create_directories(j.file("d/job.stm"));
       },
       "\n File not found: d/job.stm\n"},
      {"storm file is a pipe without a writer",
       [](const HostileJob& j) {
         j.param("job.par", "job.cat", "p/job.stm");
         fs::create_directory(j.file("p"));
         makeFifo(j, "p/job.stm");
       },
       "\n File not found: p/job.stm\n"},
      {"catchment file is an endless device", [](const HostileJob& j) { j.param("job.par", "/dev/zero", "job.stm"); },
       "\n File not found: /dev/zero\n"},
  };
  for (const NotAFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostileJob job;
    c.setUp(job);
    const RunResult r = job.run({"job.par"});
    EXPECT_EQ(r.status, 1) << r.stdErr;
    EXPECT_EQ(job.read("job.log"), c.log);
    EXPECT_EQ(job.read("job_job.out"), earlier);
    EXPECT_EQ(job.strays(), std::vector<std::string>{});
  }
}

TEST(HostileFiles, OverrideFilesThatAreNoFiles) {
  HostileJob job;
  fs::create_directory(job.file("list.d"));
  job.param("job.par", "job.cat", "job.stm", "Matching : list.d\n");
  RunResult r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(job.read("job.log"), "\n Error reading hydrograph override files\n");

  // A recorded file that cannot be read is left unused; the job goes on.
  fs::create_directory(job.file("rec.d"));
  job.write("list.txt", "1\n0.0\n2\nrec.d\n");
  job.param("job.par", "job.cat", "job.stm", "Matching : list.txt\n");
  r = job.run({"job.par"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(job.read("job.log"), "\n Error reading recorded override hydrograph flow file: rec.d\n");
}

struct OverwriteCase {
  std::string name;
  std::function<void(const HostileJob&)> setUp;
  std::string paramName;
  std::string guarded;  // the input file that must survive
  std::string log;      // the whole log (beside the parameter file), or "-" when none may be written
  std::string stdErr;   // the screen's lines without a log (with one, the screen repeats it)
};

TEST(HostileFiles, AJobNeverWritesOverItsOwnInputFiles) {
  const std::vector<OverwriteCase> cases = {
      {"parameter file named like the output",
       [](const HostileJob& j) { j.param("job_job.out", "job.cat", "job.stm"); }, "job_job.out", "job_job.out",
       "\n Output file would overwrite input file: job_job.out\n", ""},
      {"catchment file named like the log",
       [](const HostileJob& j) {
         j.write("job.log", catchmentText);
         j.param("job.par", "job.log", "job.stm");
       },
       "job.par", "job.log", "-", " Log file would overwrite input file: job.log\n"},
      {"parameter file named like its log", [](const HostileJob& j) { j.param("job.log", "job.cat", "job.stm"); },
       "job.log", "job.log", "-", " Log file would overwrite input file: job.log\n"},
      {"storm file linked under the output's name",
       [](const HostileJob& j) {
         fs::remove(j.file("job_job.out"));
         fs::create_hard_link(j.file("job.stm"), j.file("job_job.out"));
         j.param("job.par", "job.cat", "job.stm");
       },
       "job.par", "job.stm", "\n Output file would overwrite input file: job.stm\n", ""},
      {"override list named like the output",
       [](const HostileJob& j) {
         j.write("job_job.out", "0\n0.0\n0\n");
         j.param("job.par", "job.cat", "job.stm", "Matching : job_job.out\n");
       },
       "job.par", "job_job.out", "\n Output file would overwrite input file: job_job.out\n", ""},
      {"recorded override file named like the output by another path",
       [](const HostileJob& j) {
         j.write("list.txt", "1\n0.0\n1\n./job_job.out\n");
         j.param("job.par", "job.cat", "job.stm", "Matching : list.txt\n");
       },
       "job.par", "job_job.out", "\n Output file would overwrite input file: ./job_job.out\n", ""},
      {"gate-operations data file named like the output",
       [](const HostileJob& j) {
         j.write("gates.ctl", "MULTIGATEOPS\n1\nDam\n./job_job.out\n0\n1\n0\n");
         j.param("job.par", "job.cat", "job.stm", "Gateops  :gates.ctl\n");
       },
       "job.par", "job_job.out", "\n Output file would overwrite input file: ./job_job.out\n", ""},
  };
  for (const OverwriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostileJob job;
    c.setUp(job);
    const std::string before = job.read(c.guarded);
    const RunResult r = job.run({c.paramName});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(job.read(c.guarded), before);
    if (c.log != "-") {
      EXPECT_EQ(job.read(c.paramName.substr(0, c.paramName.rfind('.')) + ".log"), c.log);
    }
    // With a log, the screen repeats it; without, the lines went to the screen alone.
    EXPECT_EQ(r.stdErr, c.log != "-" ? c.log.substr(1) : c.stdErr);
    EXPECT_EQ(job.strays(), std::vector<std::string>{});
  }
}

// Two jobs writing one output file at once would interleave their lines: the second fails
// at once and leaves the first one's file alone (waiting would only let it overwrite the
// first one's results afterwards, with a job that may never end holding it up).
TEST(HostileFiles, AnOutputInUseByAnotherJobIsLeftAlone) {
  HostileJob job;
  job.param("job.par", "job.cat", "job.stm");
  std::FILE* running = nullptr;
  ASSERT_EQ(io::createLockedOutput(job.file("job_job.out"), running), io::OutputOpen::ok);
  std::fputs("the other job's lines\n", running);
  std::fflush(running);

  const RunResult r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(job.read("job.log"), "\n Output file in use by another job: job_job.out\n");
  EXPECT_EQ(job.read("job_job.out"), "the other job's lines\n");

  // The same parameter file run twice at once: the second cannot take the log either.
  std::FILE* log = nullptr;
  ASSERT_EQ(io::createLockedOutput(job.file("job.log"), log), io::OutputOpen::ok);
  const RunResult second = job.run({"job.par"});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.stdErr, " Log file in use by another job: job.log\n");
  std::fclose(log);
  std::fclose(running);

  // Once the other job has finished, the output is the job's own again.
  EXPECT_EQ(job.run({"job.par"}).status, 0);
  EXPECT_EQ(job.read("job.log"), "\n");
}

TEST(HostileFiles, AnOutputFolderThatCannotBeWrittenSaysSo) {
  HostileJob job;
  fs::create_directory(job.file("out.d"));
  fs::copy_file(job.file("job.stm"), job.file("out.d/job.stm"));
  fs::create_directory(job.file("out.d/job_job.out"));  // the output's name is taken by a folder
  job.param("job.par", "job.cat", "out.d/job.stm");
  const RunResult r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(job.read("job.log"), "\n Cannot create output file: out.d/job_job.out\n");
}

TEST(HostileFiles, TheLogIsNamedFromTheFileNameOnly) {
  HostileJob job;
  job.param("a.b/job", "job.cat", "job.stm");
  const RunResult r = job.run({"a.b/job"});
  EXPECT_EQ(r.status, 0) << r.stdErr;
  EXPECT_EQ(job.read("a.b/job.log"), "\n");
  EXPECT_FALSE(exists(job.file("a.log")));
  EXPECT_TRUE(exists(job.file("a.b/job_job.out")));
  EXPECT_EQ(job.strays(), std::vector<std::string>{});
}

TEST(HostileFiles, PathsTooLongForTheirFieldAreRefusedNotCut) {
  HostileJob job;
  const std::string folder = std::string(150, 'a') + "/" + std::string(150, 'b');
  job.param(folder + "/job.par", "job.cat", "job.stm");
  const std::vector<std::string> before = job.files();
  RunResult r = job.run({folder + "/job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.stdErr, " Path longer than 300 characters: " + folder + "/job.par\n" +
                          " Error opening/reading parameter file: " + folder + "/job.par\n");
  EXPECT_EQ(job.files(), before);
  EXPECT_FALSE(exists(job.file(folder + "/job.log")));

  const std::string longName = folder + "/" + std::string(10, 'c') + ".cat";
  job.param("job.par", longName, "job.stm");
  r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(job.read("job.log"), "\n Path longer than 300 characters: " + longName +
                                     "\n Error opening/reading parameter file: job.par\n");
  EXPECT_EQ(job.read("job_job.out"), earlier);
}

TEST(HostileFiles, ANulInAPathNamesNoShorterFile) {
  HostileJob job;
  job.param("job.par", std::string("job.cat\0.x", 10), "job.stm");
  const RunResult r = job.run({"job.par"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(job.read("job.log"), std::string("\n File not found: job.cat\0.x\n", 29));
  EXPECT_EQ(job.read("job_job.out"), earlier);
}

TEST(HostileFiles, CarriageReturnLineEndsReadLikeAnyOther) {
  HostileJob job;
  std::string par = parameterText("job.cat", "job.stm", plainModelLines);
  std::string cat = catchmentText;
  std::string storm = stormText;
  for (std::string* text : {&par, &cat, &storm})
    for (char& c : *text)
      if (c == '\n') c = '\r';
  job.write("cr.par", par);
  job.write("job.cat", cat);
  job.write("job.stm", storm);
  job.write("lf.par", parameterText("job.cat", "job.stm", plainModelLines));
  ASSERT_EQ(job.run({"cr.par"}).status, 0) << job.read("cr.log");
  const std::string fromCr = job.read("job_job.out");
  job.write("job.cat", catchmentText);
  job.write("job.stm", stormText);
  ASSERT_EQ(job.run({"lf.par"}).status, 0);
  // Only the banner's date line may differ between the two runs.
  auto withoutDate = [](std::string text) { return text.erase(text.find(" Date run: "), 29); };
  EXPECT_EQ(withoutDate(fromCr), withoutDate(job.read("job_job.out")));
}

#if defined(__SANITIZE_ADDRESS__)
#define KOVA_ADDRESS_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVA_ADDRESS_CHECKS 1
#endif
#endif

TEST(HostileFiles, TooLittleMemoryEndsWithTheAllocationMessage) {
#ifdef KOVA_ADDRESS_CHECKS
  GTEST_SKIP() << "the address checks reserve far more address space than the limit leaves";
#else
  HostileJob job;
  job.param("job.par", "job.cat", "job.stm");
  // Too little for the job state itself: there is no log yet.
  RunResult r = runKova({"job.par"}, job.path(), "ulimit -v 15000 && ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.stdErr, " Unable to allocate required dynamic memory\n");
  EXPECT_FALSE(exists(job.file("job.log")));

  // Enough for the job state, not for a catchment file of a gigabyte (of nothing, so that
  // it takes no room on disk): the failure escapes the reader and ends in the log.
  ASSERT_EQ(::truncate(job.file("job.cat").c_str(), 1L << 30), 0);
  r = runKova({"job.par"}, job.path(), "ulimit -v 400000 && ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(job.read("job.log"), "\n Unable to allocate required dynamic memory\n");
  EXPECT_EQ(job.read("job_job.out"), earlier);
#endif
}

}  // namespace
}  // namespace kova::test
