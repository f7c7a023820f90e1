// Shard results joined: rows sorted by set number (a stable sort keeps a set's sites in
// the order its run reported them).
#include "ensemble/shard_merge.h"

#include <algorithm>
#include <map>

#include "ensemble/csv.h"
#include "ensemble/parameter_changes.h"

namespace kova::ensemble {

// A set number may repeat within one file, for its several rows, but it may not appear in two
// files. owner keeps the first file each number was seen in.
std::optional<std::string> mergeResults(const std::vector<std::string>& paths, std::string& message) {
  CsvRow header;
  std::vector<std::pair<long long, CsvRow>> rows;
  std::map<long long, std::size_t> owner;  // the file each set came from
  for (std::size_t f = 0; f < paths.size(); ++f) {
    const std::string& path = paths[f];
    std::optional<CsvTable> table = readCsv(path, message);
    if (!table) return std::nullopt;
    // The first file's header becomes the one every file must match, and it must begin with "set".
    if (header.empty()) header = table->header;
    if (table->header != header || header.empty() || header[0] != "set") {
      message = path + ": its columns are not those of " + paths.front();
      return std::nullopt;
    }
    for (std::size_t r = 0; r < table->rows.size(); ++r) {
      CsvRow& row = table->rows[r];
      const std::optional<float> set = parseNumber(row.empty() ? std::string() : row[0]);
      if (!set || row.size() != header.size()) {
        message = path + " line " + std::to_string(table->lines[r]) + ": not a row of an ensemble's results";
        return std::nullopt;
      }
      // The float is truncated, so "3", "3.0" and "3.9" all give set 3.
      const auto number = static_cast<long long>(*set);
      const auto [at, fresh] = owner.emplace(number, f);
      // A repeat from the same file is allowed; only a different file is refused.
      if (!fresh && at->second != f) {
        message = path + ": set " + row[0] + " is in " + paths[at->second] + " too";
        return std::nullopt;
      }
      rows.emplace_back(number, std::move(row));
    }
  }
  // Rows are ordered by set number only. Because the sort is stable, rows with equal numbers keep
  // the order they were read in.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text = csvLine(header);
  for (const auto& row : rows) text += csvLine(row.second);
  return text;
}

}  // namespace kova::ensemble
