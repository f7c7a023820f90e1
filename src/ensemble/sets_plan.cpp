// A sets file checked against a job before any run starts.
#include "ensemble/sets_plan.h"

#include <algorithm>
#include <array>
#include <set>

#include "ensemble/result_rows.h"

namespace kova::ensemble {

namespace {

// True only for a non-empty name made of ASCII letters, digits, '_', '-' and '.'; for example
// "run-1.b" passes, while "run 1" fails on its space.
bool isLabelName(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// The value's message names its column first.
std::string where(const std::string& setsName, int line) { return setsName + " line " + std::to_string(line) + ", column "; }

// Each header column becomes either a parameter change or a label, never both, and it stops at the
// first bad column. The change and label lists are filled in step with their column indexes, so
// entry i of changes belongs to changeColumns[i].
bool planColumns(const CsvTable& table, const std::string& setsName, const JobShape& shape, SetsPlan& plan,
                 std::string& message) {
  std::set<std::string> seen;
  for (std::size_t c = 0; c < table.header.size(); ++c) {
    const std::string& name = table.header[c];
    const std::string head = setsName + " line 1, column " + std::to_string(c + 1) + ": ";
    // The repeat check runs before the name is classified, so a parameter named twice is refused
    // as well as a label named twice.
    if (!seen.insert(name).second) {
      message = head + "\"" + name + "\" is named twice";
      return false;
    }
    // Parameters are tried first, so a name that namesParameter accepts is never taken as a label,
    // even when it is label-shaped.
    if (namesParameter(name)) {
      auto change = parseChange(name, shape, message);
      if (!change) {
        message = head + message;
        return false;
      }
      plan.changes.push_back(std::move(*change));
      plan.changeColumns.push_back(c);
    } else if (isLabelName(name) && !isReservedColumn(name)) {
      plan.labels.push_back(name);
      plan.labelColumns.push_back(c);
    } else {
      message = head + "\"" + name + "\" is neither a parameter nor a label (letters, digits, _ - .; not a "
                "column of the results)";
      return false;
    }
  }
  return true;
}

}  // namespace

// Reserved names are "set" and every name that resultColumnsAfterLabels lists.
bool isReservedColumn(const std::string& name) {
  const CsvRow& columns = resultColumnsAfterLabels();
  return name == "set" || std::find(columns.begin(), columns.end(), name) != columns.end();
}

// The header is checked before the rows, so a bad column is reported even when the file has no
// sets.
std::optional<SetsPlan> planSets(const CsvTable& table, const std::string& setsName, const driver::Parameters& base,
                                 const JobShape& shape, std::string& message) {
  SetsPlan plan;
  if (!planColumns(table, setsName, shape, plan, message)) return std::nullopt;
  if (table.rows.empty()) {
    message = setsName + ": no sets below the header";
    return std::nullopt;
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const CsvRow& row = table.rows[r];
    const int line = table.lines[r];
    // Indexing the row by changeColumns below depends on this width check.
    if (row.size() != table.header.size()) {
      message = setsName + " line " + std::to_string(line) + ": " + std::to_string(row.size()) + " values for " +
                std::to_string(table.header.size()) + " columns";
      return std::nullopt;
    }
    // Each row gets a fresh copy of base, so one row's changes never carry into the next. These
    // copies only test the values and are then thrown away.
    driver::Parameters p = base;
    for (std::size_t i = 0; i < plan.changes.size(); ++i) {
      if (!applyChange(p, plan.changes[i], row[plan.changeColumns[i]], message)) {
        // The result reads "<setsName> line <n>, column " followed by the message applyChange
        // left.
        message = where(setsName, line) + message;
        return std::nullopt;
      }
    }
  }
  // Rows are stored only after every row has passed, so a returned plan holds only checked rows.
  plan.rows = table.rows;
  return plan;
}

// The same changes are applied again to a copy of base, and any failure message is dropped. index
// must be below plan.rows.size(), because nothing here checks it.
driver::Parameters setParameters(const SetsPlan& plan, std::size_t index, const driver::Parameters& base) {
  driver::Parameters p = base;
  std::string unused;
  for (std::size_t i = 0; i < plan.changes.size(); ++i)
    applyChange(p, plan.changes[i], plan.rows[index][plan.changeColumns[i]], unused);
  return p;
}

std::vector<std::string> setLabels(const SetsPlan& plan, std::size_t index) {
  std::vector<std::string> labels;
  // Values come out in labelColumns order, so value i matches plan.labels[i].
  for (std::size_t c : plan.labelColumns) labels.push_back(plan.rows[index][c]);
  return labels;
}

}  // namespace kova::ensemble
