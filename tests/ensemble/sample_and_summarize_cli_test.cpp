// Sampling and summaries through the program: the drawn sets beside the results, the same
// seed giving the same files; a summary printed and written beside the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/test_support.h"
#include "tests/ensemble/ensemble_job.h"

namespace kova::test {
namespace {

// Seed 7 is sampled twice into a.csv and b.csv, and seed 8 into c.csv. The drawn sets go into
// "<out>_sets.csv". "normal:10:4:0:" gives a lower bound of 0 and no upper bound.
TEST(EnsembleSampling, TheSameSeedGivesTheSameSetsAndResultsFiles) {
  ScratchDir folder;
  copyGaugedJob(folder);
  auto sample = [&](const std::string& seed, const std::string& out) {
    return runKova({"ensemble", "gauged.par", "--sample", "12", "--seed", seed, "--lhs", "--vary",
                    "kc=uniform:0.5:3", "--vary", "il.1.1=normal:10:4:0:", "--out", out},
                   folder.path());
  };
  ASSERT_EQ(sample("7", "a.csv").status, 0);
  ASSERT_EQ(sample("7", "b.csv").status, 0);
  ASSERT_EQ(sample("8", "c.csv").status, 0);
  const std::string sets = readFile(folder.file("a_sets.csv"));
  EXPECT_EQ(sets.substr(0, sets.find('\n')), "kc,il.1.1");
  // Twelve sets plus the header make 13 lines.
  EXPECT_EQ(std::count(sets.begin(), sets.end(), '\n'), 13);
  EXPECT_EQ(readFile(folder.file("b_sets.csv")), sets);
  EXPECT_EQ(readFile(folder.file("b.csv")), readFile(folder.file("a.csv")));
  EXPECT_NE(readFile(folder.file("c_sets.csv")), sets);
  // The drawn sets run again from their file give the same results.
  ASSERT_EQ(runKova({"ensemble", "gauged.par", "--sets", "a_sets.csv", "--out", "d.csv"}, folder.path()).status, 0);
  EXPECT_EQ(readFile(folder.file("d.csv")), readFile(folder.file("a.csv")));

  // "normal:1" lacks its SD, so the run is refused with the full syntax of each distribution.
  const RunResult bad = runKova({"ensemble", "gauged.par", "--sample", "3", "--vary", "kc=normal:1"}, folder.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.stdErr,
            "kova ensemble: --vary \"kc=normal:1\": give uniform:LOW:HIGH (LOW < HIGH), normal:MEAN:SD[:LOW:HIGH] or "
            "lognormal:MU:SIGMA[:LOW:HIGH] (SD, SIGMA above 0)\n");
}

TEST(EnsembleSummary, IsPrintedAndWrittenBesideTheResults) {
  ScratchDir folder;
  folder.write("r.csv",
               "set,aep,duration_h,status,site,peak_m3s\n"
               "1,1,1,ok,Outlet,10\n2,1,2,ok,Outlet,12\n3,1,2,ok,Outlet,16\n");
  // The summary goes to "<input>_summary.csv". For aep 1, duration 2, the median is (12 + 16) / 2
  // = 14. Both runs lie 2 from it, and the first, set 2, is taken. Its median of 14 beats 10 at 1
  // h, so it is critical.
  const RunResult r = runKova({"summarize", "r.csv", "--by", "aep,duration_h", "--site", "Outlet"}, folder.path());
  EXPECT_EQ(r.status, 0) << r.stdErr;
  EXPECT_EQ(readFile(folder.file("r_summary.csv")),
            "aep,duration_h,count,mean_peak_m3s,median_peak_m3s,min_peak_m3s,max_peak_m3s,critical,"
            "representative_set,representative_peak_m3s\n"
            "1,1,1,10,10,10,10,,,\n"
            "1,2,2,14,14,12,16,yes,2,12\n");
  const RunResult missing = runKova({"summarize", "none.csv", "--by", "aep", "--site", "Outlet"}, folder.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.stdErr, "kova summarize: none.csv: cannot read none.csv\n");
}

}  // namespace
}  // namespace kova::test
