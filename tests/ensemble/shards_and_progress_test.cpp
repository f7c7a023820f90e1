// Beyond one process: shards run through GNU parallel and merged give the unsharded file
// byte for byte; a stopped ensemble keeps the rows it finished; progress lines per tenth.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "driver/parameter_file.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/progress.h"
#include "ensemble/sets_plan.h"
#include "support/test_support.h"
#include "tests/ensemble/ensemble_job.h"

namespace kova::ensemble {
namespace {

// Builds a sets table whose header is "aep,kc,il.1.1", followed by n rows. The aep column cycles
// 1, 2, 3. The kc column is 0.8 + 0.1·i written by std::to_string with six decimals. The il column
// is i % 4 · 5, giving 0, 5, 10, 15. For example, i = 5 gives the row "3,1.300000,5".
std::string sampledRuns(std::size_t n) {
  std::string sets = "aep,kc,il.1.1\n";
  for (std::size_t i = 0; i < n; ++i)
    sets += std::to_string(i % 3 + 1) + "," + std::to_string(0.8 + 0.1 * static_cast<double>(i)) + "," +
            std::to_string(i % 4 * 5) + "\n";
  return sets;
}

TEST(EnsembleShards, ThreeShardsThroughGnuParallelMergeIntoTheUnshardedFile) {
  test::ScratchDir folder;
  test::copyGaugedJob(folder);
  folder.write("sets.csv", sampledRuns(11));
  // The unsharded reference run; its all.csv is what the merged shards must equal byte for byte.
  ASSERT_EQ(test::runKova({"ensemble", "gauged.par", "--sets", "sets.csv", "--out", "all.csv"}, folder.path()).status, 0);
  // GNU parallel starts three single-threaded runs with {} set to 0, 1 and 2, writing shard0.csv
  // to shard2.csv. Its stderr is discarded, and the command needs parallel at /usr/bin.
  const std::string command = "cd '" + folder.path().string() + "' && /usr/bin/parallel --will-cite '" KOVA_EXE
                              "' ensemble gauged.par --sets sets.csv --threads 1 --shard {}/3 --out shard{}.csv "
                              "::: 0 1 2 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The shards are given out of order. The merge still matching all.csv shows that the merged rows
  // follow the sets, not the order of the arguments.
  const test::RunResult merged = test::runKova(
      {"ensemble", "--merge", "--out", "merged.csv", "shard2.csv", "shard0.csv", "shard1.csv"}, folder.path());
  ASSERT_EQ(merged.status, 0) << merged.stdErr;
  EXPECT_EQ(test::readFile(folder.file("merged.csv")), test::readFile(folder.file("all.csv")));
  // Shard 1 of 3 holds sets 2, 5, 8 and 11.
  const std::string shard = test::readFile(folder.file("shard1.csv"));
  // Set 1 belongs to shard 0. Sets 2, 5, 8 and 11 have zero-based indexes 1, 4, 7 and 10, each
  // leaving 1 when divided by 3.
  EXPECT_EQ(shard.find("\n1,"), std::string::npos);
  for (const char* set : {"\n2,", "\n5,", "\n8,", "\n11,"}) EXPECT_NE(shard.find(set), std::string::npos) << set;

  // A shard given twice, or sets in two files, are refused.
  const test::RunResult twice =
      test::runKova({"ensemble", "--merge", "--out", "m2.csv", "shard0.csv", "shard0.csv"}, folder.path());
  // A duplicate is refused with status 1, and the message names the later file and the first file
  // that already held the set.
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.stdErr, "kova ensemble: shard0.csv: set 1 is in shard0.csv too\n");
  const test::RunResult clash =
      test::runKova({"ensemble", "--merge", "--out", "m3.csv", "shard0.csv", "all.csv"}, folder.path());
  EXPECT_EQ(clash.status, 1);
  // all.csv holds every set, so set 1 is the first clash, and the message names all.csv as the
  // later file.
  EXPECT_EQ(clash.stdErr, "kova ensemble: all.csv: set 1 is in shard0.csv too\n");
  const test::RunResult badShard =
      test::runKova({"ensemble", "gauged.par", "--sets", "sets.csv", "--shard", "3/3"}, folder.path());
  EXPECT_EQ(badShard.status, 1);
  // K must be below N, so 3/3 is refused before any run starts.
  EXPECT_EQ(badShard.stdErr, "kova ensemble: --shard 3/3: give K/N with 0 <= K < N\n");
}

TEST(EnsembleShards, AStoppedEnsembleKeepsTheRowsItFinished) {
  test::ScratchDir folder;
  test::copyGaugedJob(folder);
  driver::Parameters base;
  std::vector<std::string> messages;
  // Loads the parameter file in-process; problems go to messages.
  ASSERT_TRUE(driver::loadParameters(folder.file("gauged.par"), base, messages));
  // The catchment and storm paths are joined to the scratch folder so the in-process run finds
  // them.
  base.catchmentFile = folder.file(base.catchmentFile);
  base.stormFile = folder.file(base.stormFile);
  // Nothing is written to disk; the results stay in the returned outcome.
  base.writeFiles = false;
  base.writeLog = false;
  std::string message;
  const auto table = parseCsv(sampledRuns(6), message);
  ASSERT_TRUE(table);
  const auto plan = planSets(*table, "sets", base, probeShape(base), message);
  ASSERT_TRUE(plan) << message;
  std::atomic<bool> stop{false};
  EnsembleOptions options;
  options.stop = &stop;
  // The progress callback gets the done and total counts; it raises the stop flag after the second
  // finished run. The expected done count of 2 means no further run is counted once the flag is
  // set.
  options.progress = [&stop](std::size_t done, std::size_t) {
    if (done == 2) stop.store(true);
  };
  const EnsembleOutcome outcome = runEnsemble(*plan, base, options);
  EXPECT_EQ(outcome.done, 2U);
  EXPECT_EQ(outcome.total, 6U);
  // resultsText writes rows only for finished sets: set 2 is there and set 3 is not.
  const std::string text = resultsText(*plan, outcome);
  EXPECT_NE(text.find("\n2,"), std::string::npos);
  EXPECT_EQ(text.find("\n3,"), std::string::npos);
}

TEST(EnsembleProgress, ALinePerTenthWhenNotATerminal) {
  test::ScratchDir folder;
  test::copyGaugedJob(folder);
  // With 20 runs, each tenth is exactly two runs.
  folder.write("sets.csv", sampledRuns(20));
  const test::RunResult r =
      test::runKova({"ensemble", "gauged.par", "--sets", "sets.csv", "--threads", "1", "--out", "r.csv"}, folder.path());
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> percents;
  std::size_t at = 0;
  while (at < r.stdErr.size()) {
    const auto end = r.stdErr.find('\n', at);
    const std::string line = r.stdErr.substr(at, end - at);
    // The percent is the text before " % " on each line.
    percents.push_back(line.substr(0, line.find(" % ")));
    EXPECT_NE(line.find("/20 runs, "), std::string::npos) << line;
    at = end + 1;
  }
  // Exactly ten lines are expected, one per tenth.
  EXPECT_EQ(percents, (std::vector<std::string>{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
  // 5 of 20 is 25 %. Taking 2.0 as the seconds elapsed, 5 runs give 2.5 runs/s, and the 15 runs
  // left take 15 / 2.5 = 6 s, shown as 0:00:06.
  EXPECT_EQ(progressText(5, 20, 2.0, false), "25 % 5/20 runs, 2.5 runs/s, 0:00:06 left");
  // The terminal form adds a 30-wide bar. At 25 %, 7 cells are filled, which is 7.5 rounded down,
  // leaving 23 blanks.
  EXPECT_EQ(progressText(5, 20, 2.0, true),
            "[#######                       ] 25 % 5/20 runs, 2.5 runs/s, 0:00:06 left");
}

}  // namespace
}  // namespace kova::ensemble
