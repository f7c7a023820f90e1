// The layers read top to bottom: the driver sits on the engine, and nothing below it
// includes a driver header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

TEST(Layering, NothingBelowTheDriverIncludesIt) {
  const fs::path src = fs::path(testDataDir()) / ".." / "src";
  std::vector<std::string> offenders;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    if (*relative.begin() == "driver") continue;
    ++files;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (line.rfind("#include \"driver/", 0) == 0) offenders.push_back(relative.string() + ": " + line);
  }
  EXPECT_GT(files, 0) << "no sources found under " << src;
  EXPECT_EQ(offenders, std::vector<std::string>{});
}

}  // namespace
}  // namespace kova::test
