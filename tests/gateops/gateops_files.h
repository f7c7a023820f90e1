// Gate-operation files for the tests, written the way a user lays them out: one value per
// line with a note after it, the tables in rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace kova::test {

// The data file of one gated storage. Rows of the rating table are a storage followed by
// one discharge per opening (one discharge for an ungated outlet).
struct GateDataFile {
  float step = 15.0F;
  float fullSupply = 1000.0F;
  float prerelease = 0.0F;
  float transfer = 0.0F;
  std::string transferLimitLine;  // the whole line, empty when absent
  std::string lowerLimitLine;
  std::vector<float> openings{0.0F, 4.0F};  // one value: an ungated outlet
  float openTime = 60.0F;
  float trigger = 100.0F;
  std::vector<std::vector<float>> rating{{0, 0, 0}, {10000, 0, 8}};
  std::vector<std::vector<float>> levelOpening;
  std::vector<std::vector<float>> elevation{{99, 0}, {101, 10000}};
  // Counts written in place of the tables' own sizes.
  std::optional<int> nStoDis, nGateOpen, nLevelOpen, nStoElev;

  [[nodiscard]] std::string text() const;
};

// The control file: storages with their data-file paths, flow files, and the recorded
// section when `recorded` is not empty.
struct GateControlFile {
  std::string keyword = "MULTIGATEOPS";
  std::vector<std::pair<std::string, std::string>> storages;  // name, data file path
  float flowStep = 1.0F;
  int flowTimes = 0;
  std::vector<std::string> flowFiles;
  float recordedStep = 1.0F;
  int recordedTimes = 0;
  std::vector<std::string> recorded;

  [[nodiscard]] std::string text() const;
};

// A flow file: the storage it goes into, the storage it comes from or "Downstream", values.
std::string flowFileText(const std::string& into, const std::string& from, const std::vector<float>& values);
// A recorded-gate file: the storage name, then (outflow, opening) per line.
std::string recordedFileText(const std::string& name, const std::vector<std::vector<float>>& rows);

}  // namespace kova::test
