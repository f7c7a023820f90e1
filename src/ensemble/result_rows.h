// The rows a run gives the results file: one per reported site (the set number and
// labels, the status, the site, its peak, time to peak and volume), or one row holding the
// failure of a run that did not reach its end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "driver/results.h"
#include "ensemble/csv.h"

namespace kova::ensemble {

// The results file's columns after the set number and the label columns.
const CsvRow& resultColumnsAfterLabels();

// The header: "set", the labels, then resultColumnsAfterLabels().
CsvRow resultHeader(const std::vector<std::string>& labels);

// The rows of set number `set` (from 1).
std::vector<CsvRow> resultRows(std::size_t set, const std::vector<std::string>& labels, const driver::Results& results);

// A value as the shortest text that reads back as the same single-precision number.
std::string numberText(double value);
std::string numberText(float value);

}  // namespace kova::ensemble
