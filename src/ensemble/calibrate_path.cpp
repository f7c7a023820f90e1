// Writes the evaluation path row by row, flushed, so that a stopped search leaves its rows.
#include "ensemble/calibrate_path.h"

#include <cstdio>
#include <utility>

#include "driver/parameter_file_writer.h"
#include "ensemble/csv.h"

namespace kova::ensemble {

EvaluationPath::EvaluationPath(std::string file, const std::vector<CalibrationRange>& ranges, Objective objective)
    : file_(std::move(file)) {
  // The columns are evaluation, stage, one per range in the ranges' order, then the score, status
  // and message; the values passed to add must follow the same order.
  CsvRow header = {"evaluation", "stage"};
  for (const CalibrationRange& range : ranges) header.push_back(range.name);
  for (const char* column : {scoreName(objective), "status", "message"}) header.emplace_back(column);
  header_ = csvLine(header);
}

bool EvaluationPath::open() {
  // trunc replaces the rows of an earlier search, and binary mode keeps each row's "\n" unchanged.
  out_.open(file_, std::ios::binary | std::ios::trunc);
  out_ << header_ << std::flush;
  return static_cast<bool>(out_);
}

void EvaluationPath::add(const std::string& stage, const std::vector<double>& values,
                         const std::optional<double>& score, const std::string& problem) {
  // Evaluations are numbered from 1 in the order they are added.
  CsvRow row = {std::to_string(++rows_), stage};
  for (double v : values) row.push_back(driver::shortestText(static_cast<float>(v)));
  // With no score the field stays empty; otherwise it holds up to nine significant digits.
  char number[32] = "";
  if (score) std::snprintf(number, sizeof number, "%.9g", *score);
  row.insert(row.end(), {number, score ? "ok" : "failed", problem});
  out_ << csvLine(row) << std::flush;
}

}  // namespace kova::ensemble
