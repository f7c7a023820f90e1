// Runs every row of the failure sweep through the executable and checks the message, the
// exit status, the files left in the job folder and that nothing appeared outside it.
#include "sweep/failure_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

namespace kova::test::sweep {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressChecks = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressChecks = true;
#else
constexpr bool addressChecks = false;
#endif
#else
constexpr bool addressChecks = false;
#endif

// A group of rows per subsystem.
std::vector<Row> allRows() {
  std::vector<Row> rows;
  for (auto group : {runControlRows, catchmentRows, storageRows, stormRows, routingRows, overrideRows, refusalRows,
                     gateOpsRows, snowmeltRows}) {
    std::vector<Row> more = group();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

bool endsWithLines(const std::string& text, const std::string& lines) {
  const std::string tail = lines + "\n";
  if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0) return false;
  return text.size() == tail.size() || text[text.size() - tail.size() - 1] == '\n';
}

}  // namespace

// A row shows as its name in the test report.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

namespace {

class FailureSweep : public ::testing::TestWithParam<Row> {};

TEST_P(FailureSweep, ReportsAndLeavesWhatItShould) {
  const Row& row = GetParam();
  if (row.needsFullAddressSpace && addressChecks) GTEST_SKIP() << "the address checks need more address space";
  JobFolder job;
  std::set<std::string> expected{"job.cat", "job.stm", "job.par"};
  job.write("job.cat", row.catchment);
  job.write("job.stm", row.storm);
  if (row.parameterFile == "-") {
    expected.erase("job.par");
  } else {
    job.write("job.par", row.parameterFile.empty() ? parameterText("job.cat", "job.stm", row.modelLines, row.sideLines)
                                                   : row.parameterFile);
  }
  for (const auto& [name, text] : row.sideFiles) {
    job.write(name, text);
    const std::size_t slash = name.find('/');
    expected.insert(slash == std::string::npos ? name : name.substr(0, slash + 1));
  }
  const RunResult r = runKova({"job.par"}, job.path(), row.shellPrefix);
  EXPECT_EQ(r.status, row.status) << r.stdErr;

  const std::string log = exists(job.file("job.log")) ? job.read("job.log") : "";
  // A job stopped by a storage limit ends its screen lines with one naming the option for
  // larger work arrays; the rest of the screen is checked without it.
  const std::string limitLine = row.message.find("Limit on total") != std::string::npos
                                    ? " The job needs larger work arrays: run it with --work-arrays 2 or more\n"
                                    : "";
  EXPECT_TRUE(r.stdErr.ends_with(limitLine)) << r.stdErr;
  const std::string err = r.stdErr.substr(0, r.stdErr.size() - std::min(limitLine.size(), r.stdErr.size()));
  switch (row.where) {
    case Report::output:
      EXPECT_TRUE(endsWithLines(job.read("job_job.out"), row.message)) << job.read("job_job.out");
      EXPECT_EQ(log, row.log);
      if (row.status == 0) {
        EXPECT_EQ(err, "");
      } else {
        // The screen shows the log's lines, then a data error's lines, which end the output.
        ASSERT_EQ(err.substr(0, log.size() - 1), log.substr(1));
        const std::string diagnosis = err.substr(log.size() - 1);
        EXPECT_EQ(diagnosis.empty(), !log.ends_with(fatalLog)) << err;
        if (!diagnosis.empty()) {
          EXPECT_TRUE(endsWithLines(job.read("job_job.out"), diagnosis.substr(0, diagnosis.size() - 1))) << err;
          // The row's message and the diagnosis: one is the other's tail.
          EXPECT_TRUE(endsWithLines(diagnosis, row.message) ||
                      endsWithLines(row.message + "\n", diagnosis.substr(0, diagnosis.size() - 1)))
              << err;
        }
      }
      break;
    case Report::outputLines:
      EXPECT_NE(job.read("job_job.out").find("\n" + row.message + "\n"), std::string::npos) << job.read("job_job.out");
      EXPECT_EQ(log, row.log);
      break;
    case Report::log:
      EXPECT_EQ(log, "\n" + row.message + "\n");
      // A failed job's log lines are on the screen too.
      EXPECT_EQ(err, row.status == 0 ? "" : row.message + "\n");
      break;
    case Report::stdErr: EXPECT_EQ(r.stdErr, row.message + "\n"); break;
  }
  if (row.where != Report::stdErr) expected.insert("job.log");
  if (row.outputLeft) expected.insert("job_job.out");
  expected.insert(row.written.begin(), row.written.end());
  const std::vector<std::string> files = job.files();
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected);
  EXPECT_EQ(job.strays(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureSweep, ::testing::ValuesIn(allRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

TEST(FailureSweepRows, HaveDistinctNames) {
  std::set<std::string> names;
  for (const Row& row : allRows()) EXPECT_TRUE(names.insert(row.name).second) << row.name;
}

}  // namespace
}  // namespace kova::test::sweep
