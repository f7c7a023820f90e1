// Comma-separated tables as the ensemble reads and writes them: a header and rows of
// text fields; a field holding a comma, a quote or a line break is quoted, with its
// quotes doubled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::ensemble {

using CsvRow = std::vector<std::string>;

struct CsvTable {
  CsvRow header;
  std::vector<CsvRow> rows;
  std::vector<int> lines;  // the file line each row starts on
};

// Reads a table; nothing when the file cannot be read or a quote is never closed, with the
// reason in `message`. Blank lines are skipped; fields are kept as written (quotes removed).
std::optional<CsvTable> readCsv(const std::string& path, std::string& message);
std::optional<CsvTable> parseCsv(std::string_view text, std::string& message);

// One line of fields, quoted where needed, ended by "\n".
std::string csvLine(const CsvRow& fields);

// A file beside `path`: its name without the extension, then `suffix` (runs.csv with
// "_sets.csv" gives runs_sets.csv; a "." in a folder name is no extension).
std::string besideFile(const std::string& path, const std::string& suffix);

// Writes text to a file in one go; false when it cannot be written.
bool writeText(const std::string& path, const std::string& text);

}  // namespace kova::ensemble
