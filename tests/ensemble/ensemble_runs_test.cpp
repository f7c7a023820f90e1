// An ensemble through the program gives, row for row, what separate runs of the same
// edited parameter files give, on any number of threads; bad sets are refused before any
// run; a run that fails keeps its row; nothing is written but the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/job_driver.h"
#include "driver/results.h"
#include "ensemble/csv.h"
#include "ensemble/result_rows.h"
#include "state/job.h"
#include "support/test_support.h"
#include "tests/ensemble/ensemble_job.h"

namespace kova::ensemble {
namespace {

namespace fs = std::filesystem;

// The gauged job's parameter file with kc, m and the first initial loss replaced.
std::string editedParameters(const std::string& kc, const std::string& m, const std::string& il) {
  // kc and m share one line because the job has a single parameter set (Single T, one interstation
  // area); il goes into the first burst's line and the second burst keeps IL 0.0, RC 0.50. The
  // values are spliced in as the same strings written to sets.csv, so both routes see the same
  // digits.
  return "# BEGIN\n"
         "Catchment Wattle.cat\n"
         "Storm     March24.stm\n"
         "Single    T\n"
         "Print     2\n"
         "Loss      2\n"
         "NumISA     1\n"
         "kc, m     " + kc + " " + m + "\n"
         "NumBurst   2\n"
         "IL, RC    " + il + " 0.50\n"
         "IL, RC     0.0 0.50\n"
         "# END\n";
}

// Names only, sorted, so comparisons do not depend on the order the directory iterator returns
// entries in.
std::vector<std::string> folderFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The ensemble runs twice, on two threads and on one, and both files must equal, byte for byte,
// the rows built from 200 separate runs of edited parameter files.
TEST(EnsembleRuns, GiveTheValuesOfSeparateRunsOfEditedParameterFilesOnOneOrTwoThreads) {
  test::ScratchDir folder;
  test::copyGaugedJob(folder);
  // 200 sets: kc 0.6 to 2.59, m over four values, the initial loss over five, and a label.
  std::string sets = "kc,pattern,m,il.1.1\n";
  // Each set is kept as the exact text written to sets.csv, so the separate runs below get the
  // same values without reformatting.
  struct Set {
    std::string kc, m, il, pattern;
  };
  std::vector<Set> all;
  for (int i = 0; i < 200; ++i) {
    // kc is 0.6 + 0.01 i cut to four characters: i = 0 gives "0.600000" -> "0.60", i = 199 gives
    // "2.590000" -> "2.59". m repeats every 4 rows, il every 5 and the label every 3, and kc
    // differs on every row. The label column sits between parameters in the header.
    Set s{std::to_string(0.6 + 0.01 * i).substr(0, 4), std::vector<std::string>{"0.6", "0.7", "0.8", "0.95"}[i % 4],
          std::vector<std::string>{"0", "5", "10.5", "20", "35"}[i % 5], "p" + std::to_string(i % 3)};
    sets += s.kc + "," + s.pattern + "," + s.m + "," + s.il + "\n";
    all.push_back(s);
  }
  folder.write("sets.csv", sets);
  // Listed before any run, so the later check shows that the two results files are the only files
  // added.
  const auto files = folderFiles(folder.path());
  ASSERT_EQ(test::runKova({"ensemble", "gauged.par", "--sets", "sets.csv", "--threads", "2", "--out", "two.csv"},
                          folder.path()).status, 0);
  ASSERT_EQ(test::runKova({"ensemble", "gauged.par", "--sets", "sets.csv", "--threads", "1", "--out", "one.csv"},
                          folder.path()).status, 0);
  const std::string two = test::readFile(folder.file("two.csv"));
  // The rows come out in set order whatever the thread count, so the file does not depend on which
  // run finishes first.
  EXPECT_EQ(test::readFile(folder.file("one.csv")), two);
  // Nothing written but the results: no log, no output file.
  std::vector<std::string> expectedFiles = files;
  for (const char* name : {"one.csv", "two.csv"}) expectedFiles.emplace_back(name);
  std::sort(expectedFiles.begin(), expectedFiles.end());
  EXPECT_EQ(folderFiles(folder.path()), expectedFiles);

  // Each set as its own parameter file, run as the program runs it (output file and log
  // written), in a folder of its own.
  std::string expected = csvLine(resultHeader({"pattern"}));
  // Sets are numbered from 1, so row i of all is set i + 1.
  for (std::size_t i = 0; i < all.size(); ++i) {
    test::ScratchDir separate;
    test::copyGaugedJob(separate);
    separate.write("edited.par", editedParameters(all[i].kc, all[i].m, all[i].il));
    // runJob is given a relative file name, so the working directory is switched to this set's
    // folder and switched back straight after the run, before any check.
    const fs::path here = fs::current_path();
    fs::current_path(separate.path());
    auto job = std::make_unique<state::Job>();
    const int status = driver::runJob(*job, "edited.par");
    fs::current_path(here);
    // The separate run writes its log, unlike the ensemble, which left no log in its folder.
    EXPECT_TRUE(test::exists(separate.file("edited.log")));
    for (const CsvRow& row : resultRows(i + 1, {all[i].pattern}, driver::collectResults(*job, status)))
      expected += csvLine(row);
  }
  EXPECT_EQ(two, expected);
  // The gauge has its fit statistics: an NSE in the row of the gauge.
  EXPECT_NE(two.find(",ok,"), std::string::npos);
}

// Each case writes a sets file and runs the ensemble. A refused file must exit with status 1,
// print exactly the given message and leave no results file behind.
TEST(EnsembleRuns, BadSetsAreRefusedNamingRowAndColumnAndNothingRuns) {
  test::ScratchDir folder;
  test::copyGaugedJob(folder);
  struct Case {
    const char* sets;
    const char* message;
  };
  const Case cases[] = {
      {"kc,m\n1.2,0.8\n", ""},
      {"kc,kc.2\n1,1\n",
       "kova ensemble: sets.csv line 1, column 2: \"kc.2\": the job gives one kc and m for the whole catchment (use kc)\n"},
      {"kc,il.3.1\n1,1\n",
       "kova ensemble: sets.csv line 1, column 2: \"il.3.1\": burst 3 is not one of the job's 2 bursts with loss "
       "parameters\n"},
      {"kc,level.Dam\n1,100\n",
       "kova ensemble: sets.csv line 1, column 2: \"level.Dam\": the catchment has no special storage named \"Dam\"\n"},
      {"kc,aep\n1.2,1\n1,5%\nabc,1\n", "kova ensemble: sets.csv line 4, column \"kc\": \"abc\" is not a number\n"},
      {"kc,aep\n1.2,1\n\n1.3\n", "kova ensemble: sets.csv line 4: 1 values for 2 columns\n"},
      {"kc,peak_m3s\n1,1\n",
       "kova ensemble: sets.csv line 1, column 2: \"peak_m3s\" is neither a parameter nor a label (letters, digits, "
       "_ - .; not a column of the results)\n"},
      {"kc,kc\n1,1\n", "kova ensemble: sets.csv line 1, column 2: \"kc\" is named twice\n"},
      {"kc\n", "kova ensemble: sets.csv: no sets below the header\n"},
      {"kc,m\n\"1.2,0.8\n", "kova ensemble: sets.csv: a quote opened on line 2 is never closed\n"},
      {"m,kc\n0.8,-1\n", "kova ensemble: sets.csv line 2, column \"kc\": \"-1\" must be above 0\n"},
  };
  for (const Case& c : cases) {
    folder.write("sets.csv", c.sets);
    // Cleared before each case, so the existence check sees only what this run wrote.
    fs::remove(folder.file("results.csv"));
    const test::RunResult r = test::runKova({"ensemble", "gauged.par", "--sets", "sets.csv", "--out", "results.csv"},
                                            folder.path());
    if (std::string(c.message).empty()) {
      EXPECT_EQ(r.status, 0) << r.stdErr;
      continue;
    }
    EXPECT_EQ(r.status, 1) << c.sets;
    EXPECT_EQ(r.stdErr, c.message);
    EXPECT_FALSE(test::exists(folder.file("results.csv"))) << c.sets;
  }
}

// The storm column swaps the storm file per set. Set 2 names none.stm, which is not in the folder,
// so only that run fails. The program still exits 0 and reports the count.
TEST(EnsembleRuns, ARunThatFailsKeepsItsRowAndTheOthersGoOn) {
  test::ScratchDir folder;
  test::copyGaugedJob(folder);
  folder.write("sets.csv", "storm,kc\nMarch24.stm,1.2\nnone.stm,1.2\nMarch24.stm,1.5\n");
  const test::RunResult r = test::runKova({"ensemble", "gauged.par", "--sets", "sets.csv", "--out", "r.csv",
                                           "--threads", "2"}, folder.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.stdErr.find("kova ensemble: 1 of 3 runs failed; their rows say why\n"), std::string::npos) << r.stdErr;
  std::string message;
  const auto table = readCsv(folder.file("r.csv"), message);
  ASSERT_TRUE(table) << message;
  // The first two columns of each row are the set number and its status.
  std::vector<std::string> sets, statuses;
  for (const CsvRow& row : table->rows) {
    sets.push_back(row[0]);
    statuses.push_back(row[1]);
  }
  EXPECT_EQ(sets, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(statuses, (std::vector<std::string>{"ok", "failed", "ok"}));
  // The last column of the failed row gives the reason, which names the missing storm file.
  EXPECT_NE(table->rows[1].back().find("none.stm"), std::string::npos) << table->rows[1].back();
}

// A gated-dam job copied whole must add only r.csv to its folder, with no run failing.
TEST(EnsembleRuns, GatedDamsWriteNoDiagnosticFiles) {
  test::ScratchDir folder;
  const std::string from = test::testDataDir() + "/../examples/gated/";
  for (const auto& entry : fs::directory_iterator(from))
    folder.write(entry.path().filename().string(), test::readFile(entry.path().string()));
  folder.write("sets.csv", "kc\n1.5\n1.8\n2.1\n");
  const auto before = folderFiles(folder.path());
  const test::RunResult r =
      test::runKova({"ensemble", "gated.par", "--sets", "sets.csv", "--out", "r.csv", "--threads", "2"}, folder.path());
  EXPECT_EQ(r.status, 0) << r.stdErr;
  std::vector<std::string> after = before;
  after.emplace_back("r.csv");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(folderFiles(folder.path()), after);
  EXPECT_EQ(test::readFile(folder.file("r.csv")).find(",failed,"), std::string::npos);
}

}  // namespace
}  // namespace kova::ensemble
