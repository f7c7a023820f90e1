// The layers read top to bottom: the command line and the tools (report, ensembles) sit on
// the job driver, the driver on the engine, and no file includes a header of a layer above
// its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

// The layer of each top folder under src/ that is not the engine's (layer 0).
const std::map<std::string, int> layers = {{"driver", 1}, {"report", 2}, {"ensemble", 2}, {"cli", 3}};

int layerOf(const std::string& folder) {
  auto it = layers.find(folder);
  return it == layers.end() ? 0 : it->second;
}

TEST(Layering, NoFileIncludesALayerAboveItsOwn) {
  const fs::path src = fs::path(testDataDir()) / ".." / "src";
  std::vector<std::string> offenders;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const int own = layerOf(relative.begin()->string());
    ++files;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#include \"", 0) != 0) continue;
      const std::string included = line.substr(10);
      const std::string folder = included.substr(0, included.find('/'));
      if (layerOf(folder) > own) offenders.push_back(relative.string() + ": " + line);
    }
  }
  EXPECT_GT(files, 0) << "no sources found under " << src;
  EXPECT_EQ(offenders, std::vector<std::string>{});
}

}  // namespace
}  // namespace kova::test
