// The rainfall CSV: one row per burst, sub-area and increment of the burst, with the loss
// table the run used beside each row.
#include "report/csv_files.h"
#include "report/number_text.h"
#include "report/text_encoding.h"

namespace kova::report {

namespace {

// Looks up a 1-based (burst, interstation area) entry of a loss table; any index outside the table
// gives 0, so does area 0. Example: burst 2, area 3 reads table[1][2].
float tableValue(const std::vector<std::vector<float>>& table, int burst, int area) {
  if (burst < 1 || static_cast<std::size_t>(burst) > table.size()) return 0.0F;
  const std::vector<float>& row = table[static_cast<std::size_t>(burst - 1)];
  return area >= 1 && static_cast<std::size_t>(area) <= row.size() ? row[static_cast<std::size_t>(area - 1)] : 0.0F;
}

// Takes sub-area numbers modulo 26: 1 gives A, 26 gives Z, 27 gives A again.
std::string subAreaLetter(int n) { return std::string(1, static_cast<char>('A' + (n - 1) % 26)); }

}  // namespace

std::string rainfallCsv(const driver::Results& results) {
  // The heading of the last column follows which loss parameter the run used.
  const char* lossParameter = results.runoffCoefficient ? "runoff coefficient" : "continuing loss (mm/h)";
  std::string text = std::string("burst,sub-area,sub-area number,interstation area,increment,end time (h),") +
                     "rainfall (mm),rainfall-excess (mm),initial loss (mm)," + lossParameter + "\n";
  for (const driver::BurstRainfall& b : results.rainfall) {
    for (std::size_t s = 0; s < b.rainfall.size(); ++s) {
      const int n = static_cast<int>(s) + 1;
      // Sub-areas beyond subAreaIsa get interstation area 0, so tableValue gives 0 for both of
      // their loss columns.
      const int area = s < results.subAreaIsa.size() ? results.subAreaIsa[s] : 0;
      // Built once per sub-area, because every increment row of that sub-area repeats it.
      const std::string fixed = std::to_string(b.burst) + "," + subAreaLetter(n) + "," + std::to_string(n) + "," +
                                std::to_string(area) + ",";
      const std::string losses = shortestText(tableValue(results.initialLoss, b.burst, area)) + "," +
                                 shortestText(tableValue(results.lossRate, b.burst, area));
      for (std::size_t j = 0; j < b.rainfall[s].size(); ++j) {
        // The increment ends at ordinate b.start + j + 1 times the time increment. With start 4, j
        // 0 and 0.5 h increments, that is 2.5 h.
        const float end = static_cast<float>(b.start + static_cast<int>(j) + 1) * results.timeIncrement;
        // An increment that has no excess value is written as 0.
        const float excess = s < b.excess.size() && j < b.excess[s].size() ? b.excess[s][j] : 0.0F;
        text += fixed + std::to_string(j + 1) + "," + shortestText(end) + "," + shortestText(b.rainfall[s][j]) + "," +
                shortestText(excess) + "," + losses + "\n";
      }
    }
  }
  return text;
}

}  // namespace kova::report
