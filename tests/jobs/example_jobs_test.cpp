// The bundled examples run as a user runs them, and say what the README quotes from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

// Copies an example folder's files into a scratch folder and runs the job there.
struct ExampleRun {
  ScratchDir dir;
  RunResult run;
  ExampleRun(const std::string& folder, const std::string& par) {
    for (const auto& e : fs::directory_iterator(fs::path(testDataDir()) / ".." / "examples" / folder))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
    run = runKova({par}, dir.path());
  }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GatedExample, OperatesBothStoragesAndWritesTheirDiagnosticFiles) {
  ExampleRun example("gated", "gated.par");
  ASSERT_EQ(example.run.status, 0) << example.run.stdErr;
  const std::string out = readFile(example.dir.file("Bellbird_Design.out"));
  EXPECT_TRUE(contains(out, "*** NOTE: User gate operations used: Bellbird Dam\n"
                            "    Max level (m) reached is:    115.352\n"));
  EXPECT_TRUE(contains(out, "*** NOTE: User gate operations used: Mill Pond\n"));
  EXPECT_TRUE(contains(out, " Peak discharge,m\xB3/s     29.53    53.25\n"));
  // The level falls below the opening rule's table once after the storm: the gates close.
  EXPECT_EQ(readFile(example.dir.file("gated.log")),
            "\n Gate Opening          113.98 below the low value:          114.00\n");
  // A line per simulation step after the header: 24 hours on 10- and 20-minute steps.
  EXPECT_EQ(readLines(example.dir.file("Gated_dam_Bellbird Dam_Data.csv")).size(), 1U + 6U * 24U + 1U);
  EXPECT_EQ(readLines(example.dir.file("Gated_dam_Mill Pond_Data.csv")).size(), 1U + 3U * 24U + 1U);
}

}  // namespace
}  // namespace kova::test
