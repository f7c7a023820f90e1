// Gate-operation files for the tests.
#include "gateops/gateops_files.h"

#include <sstream>

namespace kova::test {

namespace {

// Joins the values with single spaces using default stream formatting, so 1e6F prints as "1e+06".
// For example, {10000, 0, 8} gives "10000 0 8".
std::string row(const std::vector<float>& values) {
  std::ostringstream line;
  for (std::size_t k = 0; k < values.size(); ++k) line << (k ? " " : "") << values[k];
  return line.str() + "\n";
}

// A given count overrides the table's size, letting a test write a count that disagrees with the
// rows it writes.
int countOf(const std::optional<int>& given, std::size_t size) { return given.value_or(static_cast<int>(size)); }

}  // namespace

std::string GateDataFile::text() const {
  std::ostringstream f;
  f << "Rules of the test dam\n"
    << step << "      simulation step, minutes\n"
    << fullSupply << "    storage at full supply\n"
    << prerelease << "      prerelease\n"
    << transfer << "      transfer\n";
  // The optional lines are written only when set, each as its whole line.
  if (!transferLimitLine.empty()) f << transferLimitLine << "\n";
  if (!lowerLimitLine.empty()) f << lowerLimitLine << "\n";
  f << countOf(nStoDis, rating.size()) << "\n"
    << countOf(nGateOpen, openings.size()) << "\n"
    << countOf(nLevelOpen, levelOpening.size()) << "\n"
    << countOf(nStoElev, elevation.size()) << "\n";
  // The opening time, trigger and openings row are written only for two or more openings. A single
  // opening still gets its count line, 1, but no row.
  if (openings.size() > 1) f << openTime << "\n" << trigger << "\n" << row(openings);
  for (const auto& r : rating) f << row(r);
  for (const auto& r : levelOpening) f << row(r);
  for (const auto& r : elevation) f << row(r);
  return f.str();
}

// The recorded section with its count, step and times follows the flow paths only when recorded
// files are listed; otherwise the file ends after the flow paths.
std::string GateControlFile::text() const {
  std::ostringstream f;
  f << keyword << "\n" << storages.size() << "\n";
  for (const auto& [name, path] : storages) f << name << "\n" << path << "\n";
  f << flowFiles.size() << "\n" << flowStep << "\n" << flowTimes << "\n";
  for (const auto& path : flowFiles) f << path << "\n";
  if (!recorded.empty()) {
    f << recorded.size() << "\n" << recordedStep << "\n" << recordedTimes << "\n";
    for (const auto& path : recorded) f << path << "\n";
  }
  return f.str();
}

// Each flow value is written on its own line.
std::string flowFileText(const std::string& into, const std::string& from, const std::vector<float>& values) {
  std::ostringstream f;
  f << into << "\n" << from << "\n";
  for (float v : values) f << v << "\n";
  return f.str();
}

// Each row is written as recorded values separated by spaces.
std::string recordedFileText(const std::string& name, const std::vector<std::vector<float>>& rows) {
  std::string text = name + "\n";
  for (const auto& r : rows) text += row(r);
  return text;
}

}  // namespace kova::test
