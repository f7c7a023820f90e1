// Comma-separated tables: the reader (quotes, doubled quotes, CR LF line ends) and the writer.
#include "ensemble/csv.h"

#include <fstream>
#include <sstream>

namespace kova::ensemble {

// A character-by-character state machine: the first row that yields anything becomes the header,
// and each later row is stored with the line it began on.
std::optional<CsvTable> parseCsv(std::string_view text, std::string& message) {
  CsvTable table;
  CsvRow row;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  int line = 1;
  int rowLine = 1;
  auto endRow = [&] {
    // A row is kept only if something in it started, so an empty line gives no row, while a line
    // holding just "" gives a row with one empty field.
    if (fieldStarted || !field.empty() || !row.empty()) {
      row.push_back(field);
      if (table.header.empty() && table.rows.empty()) {
        table.header = std::move(row);
      } else {
        table.rows.push_back(std::move(row));
        table.lines.push_back(rowLine);
      }
    }
    row.clear();
    field.clear();
    fieldStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Line breaks inside quotes stay in the field but are still counted, so later rows report
        // their true file lines.
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
      // Marking the next field started makes "a," read as two fields, "a" and an empty one.
      fieldStarted = true;
    } else if (c == '\n') {
      endRow();
      rowLine = ++line;
    } else if (c != '\r') {
      if (!fieldStarted && row.empty() && field.empty()) rowLine = line;
      field += c;
    }
  }
  if (quoted) {
    // The line reported is where the row holding the open quote began.
    message = "a quote opened on line " + std::to_string(rowLine) + " is never closed";
    return std::nullopt;
  }
  // Ends a last row that has no final line break.
  endRow();
  if (table.header.empty()) {
    message = "no header line";
    return std::nullopt;
  }
  return table;
}

std::optional<CsvTable> readCsv(const std::string& path, std::string& message) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    message = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  // The file is read whole and in binary, leaving any '\r' for the parser to drop.
  text << in.rdbuf();
  auto table = parseCsv(text.str(), message);
  if (!table) message = path + ": " + message;
  return table;
}

std::string csvLine(const CsvRow& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = fields[i];
    // A field without a comma, quote, CR or LF is written bare; otherwise it is quoted with its
    // quotes doubled, so a"b becomes "a""b".
    if (f.find_first_of(",\"\n\r") == std::string::npos) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\n";
}

std::string besideFile(const std::string& path, const std::string& suffix) {
  // Only '/' counts as a folder separator: "run.v2/job" has no extension and gives "run.v2/job"
  // plus the suffix.
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (extension ? path.substr(0, dot) : path) + suffix;
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << text;
  // Closing before the test reports a failure of the final flush as well.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace kova::ensemble
