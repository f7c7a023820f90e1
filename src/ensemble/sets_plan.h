// A sets file against a job: which columns change which parameters, which are labels
// carried through, and every row's values checked before any run starts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "driver/parameters.h"
#include "ensemble/csv.h"
#include "ensemble/parameter_changes.h"

namespace kova::ensemble {

struct SetsPlan {
  std::vector<ParameterChange> changes;
  std::vector<std::size_t> changeColumns;
  std::vector<std::string> labels;  // label column names, in the file's order
  std::vector<std::size_t> labelColumns;
  std::vector<CsvRow> rows;         // set i is row i (from 0); set number i + 1
};

// The column names the results file uses itself, which no label may take.
bool isReservedColumn(const std::string& name);

// Checks the table against the job: every column a change the job has or a label, every
// value of every row taken by a copy of `base`. Nothing on the first fault, with a message
// naming `setsName`, the row (counted as the file's lines) and the column.
std::optional<SetsPlan> planSets(const CsvTable& table, const std::string& setsName, const driver::Parameters& base,
                                 const JobShape& shape, std::string& message);

// The parameters of set `index` (from 0); its values were checked by planSets.
driver::Parameters setParameters(const SetsPlan& plan, std::size_t index, const driver::Parameters& base);

// The label values of set `index`.
std::vector<std::string> setLabels(const SetsPlan& plan, std::size_t index);

}  // namespace kova::ensemble
